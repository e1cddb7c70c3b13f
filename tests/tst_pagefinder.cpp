// The page finder: Ctrl+K or the button beside the language combo box opens
// a field listing every page of every page control by its caption in both
// languages; typing filters; Enter goes to the page, switching the page
// controls around it too.
#include "support/AppFixture.h"

#include "app/TPageFinder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The page controls from the outermost in, each with the page it shows.
QStringList shownPath(QWidget *page)
{
    QStringList out;
    for (QWidget *w = page; w; w = w->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(w) >= 0)
            out.prepend(tabs->objectName() + u'=' + tabs->currentWidget()->objectName());
    }
    return out;
}

QStringList listed()
{
    QStringList out;
    for (int i = 0; i < frmMain->pageFinder->lstFindPage->count(); ++i)
        out.append(frmMain->pageFinder->lstFindPage->item(i)->text());
    return out;
}

} // namespace

class TestPageFinder : public QObject {
    Q_OBJECT
private slots:
    void reachesPageOfEachControl_data();
    void reachesPageOfEachControl();
    void listsBothLanguagesAndOnlyReachablePages();
    void keysAndButton();
};

void TestPageFinder::reachesPageOfEachControl_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("path");
    // Chinese pack active, English typed, and the reverse; one row per page control.
    QTest::newRow("outer, English") << false << "Keypads" << "tsKeypadManage" << QStringList{"pgcMain=tsKeypadManage"};
    QTest::newRow("activities, English") << false << "vote" << "tsVote"
                                         << QStringList{"pgcMain=tsAppDemo", "pgcAppDemo=tsVote"};
    QTest::newRow("activities, Chinese") << true << "批次评分" << "tsBatchScore"
                                         << QStringList{"pgcMain=tsAppDemo", "pgcAppDemo=tsBatchScore"};
    QTest::newRow("base stations, Chinese") << false << "基站设置" << "tsBaseSet"
                                            << QStringList{"pgcMain=tsBaseManage", "pgcBaseManager=tsBaseSet"};
    QTest::newRow("keypads, English") << false << "Name" << "tsKeyStudentName"
                                      << QStringList{"pgcMain=tsKeypadManage", "pgcKey=tsKeyStudentName"};
    QTest::newRow("desk plates, Chinese") << true << "灯光控制 - 分组" << "tsLampGroup"
                                          << QStringList{"pgcMain=tsAppDemo", "pgcAppDemo=tsDeskBrand", "pgcLamp=tsLampGroup"};
    QTest::newRow("outer, Chinese") << true << "基础连接" << "tsConnectBase" << QStringList{"pgcMain=tsConnectBase"};
}

void TestPageFinder::reachesPageOfEachControl()
{
    QFETCH(bool, english);
    QFETCH(QString, typed);
    QFETCH(QString, page);
    QFETCH(QStringList, path);
    AppFixture app;
    app.create();
    if (english)
        AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    frmMain->activateWindow();

    AppFixture::key(frmMain, Qt::Key_K, Qt::ControlModifier);
    TPageFinder *finder = frmMain->pageFinder;
    QVERIFY(finder->isVisible());
    QVERIFY(finder->edtFindPage->hasFocus());
    AppFixture::type(finder->edtFindPage, typed);
    AppFixture::key(finder->edtFindPage, Qt::Key_Return);
    QVERIFY(!finder->isVisible());
    QWidget *target = frmMain->findChild<QWidget *>(page);
    QVERIFY(target);
    QCOMPARE(shownPath(target), path);
    QVERIFY(target->isVisible());
}

void TestPageFinder::listsBothLanguagesAndOnlyReachablePages()
{
    AppFixture app;
    app.create();
    AppFixture::click(frmMain->btnFindPage);
    TPageFinder *finder = frmMain->pageFinder;
    QVERIFY(finder->isVisible());
    AppFixture::type(finder->edtFindPage, QStringLiteral("表决"));
    // Each caption in both languages, and where the page lies; captions that
    // begin with the text come before those that only contain it.
    QCOMPARE(listed(), (QStringList{"表决系统特性  ·  Voting system features    (基站管理)",
                                    "简易表决  ·  Vote    (应用业务)", "批次表决  ·  Batch vote    (应用业务)"}));
    // Hidden pages are not offered: the simple evaluation, and EVM outside advanced mode.
    AppFixture::key(finder->edtFindPage, Qt::Key_A, Qt::ControlModifier);
    AppFixture::type(finder->edtFindPage, QStringLiteral("评议"));
    QCOMPARE(listed(), (QStringList{"评议规则说明  ·  Evaluation rules text    (应用业务)",
                                    "批次评议  ·  Batch evaluation    (应用业务)"}));
    AppFixture::key(finder->edtFindPage, Qt::Key_A, Qt::ControlModifier);
    AppFixture::type(finder->edtFindPage, QStringLiteral("EVM"));
    QVERIFY(listed().isEmpty());
    AppFixture::key(finder->edtFindPage, Qt::Key_Return); // nothing to go to
    QVERIFY(finder->isVisible());
}

void TestPageFinder::keysAndButton()
{
    AppFixture app;
    app.create();
    frmMain->activateWindow();
    AppFixture::key(frmMain, Qt::Key_K, Qt::ControlModifier);
    TPageFinder *finder = frmMain->pageFinder;
    AppFixture::type(finder->edtFindPage, QStringLiteral("batch"));
    // Down picks the next match; Enter goes there.
    AppFixture::key(finder->edtFindPage, Qt::Key_Down);
    AppFixture::key(finder->edtFindPage, Qt::Key_Return);
    QCOMPARE(frmMain->pgcAppDemo->currentWidget()->objectName(), QStringLiteral("tsBatchEvaluation"));
    // Escape closes without going anywhere.
    AppFixture::key(frmMain, Qt::Key_K, Qt::ControlModifier);
    AppFixture::type(finder->edtFindPage, QStringLiteral("Keypads"));
    AppFixture::key(finder->edtFindPage, Qt::Key_Escape);
    QVERIFY(!finder->isVisible());
    QCOMPARE(frmMain->pgcMain->currentWidget(), frmMain->tsAppDemo);
    // The finder lies inside the window, under its button.
    AppFixture::click(frmMain->btnFindPage);
    const QRect button(frmMain->btnFindPage->mapTo(frmMain, QPoint()), frmMain->btnFindPage->size());
    QVERIFY(frmMain->rect().contains(finder->geometry()));
    QVERIFY(finder->geometry().top() >= button.bottom());
    QVERIFY(app.takeMessages().isEmpty());
}

QTEST_MAIN(TestPageFinder)
#include "tst_pagefinder.moc"
