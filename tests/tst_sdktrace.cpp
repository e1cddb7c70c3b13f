// The SDK call trace dock: calls with their arguments and results, property
// writes and events in the order they happened; filters by object and text;
// the bounded trace with its counted drop; copying, saving, and the dock
// shown or hidden across runs.
#include "support/AppFixture.h"

#include "app/LogListView.h"
#include "app/TSdkTraceDock.h"
#include "app/TSdkTraceModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kVotePage = 16;

// The rows shown, as "object|member|arguments|result".
QStringList rows(int from = 0)
{
    const TSdkTraceModel *m = frmMain->SdkTrace();
    QStringList out;
    for (int r = from; r < m->rowCount(); ++r) {
        out.append(m->cellText(r, TSdkTraceModel::ColObject) + u'|' + m->cellText(r, TSdkTraceModel::ColMember) + u'|'
                   + m->cellText(r, TSdkTraceModel::ColArguments) + u'|' + m->cellText(r, TSdkTraceModel::ColResult));
    }
    return out;
}

void showTrace()
{
    AppFixture::click(frmMain->btnSdkTrace);
    QVERIFY(frmMain->dockSdkTrace->isVisible());
    QVERIFY(frmMain->btnSdkTrace->isChecked());
}

// The windows after start-up, the trace shown and emptied.
TSdkTraceDock *emptyTrace(AppFixture &app)
{
    app.create();
    app.settle();
    showTrace();
    AppFixture::click(frmMain->dockSdkTrace->btnTraceClear);
    return frmMain->dockSdkTrace;
}

// Clicks row `row` of the trace's table (with `modifiers`, e.g. Shift to extend).
void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    LogListView *view = frmMain->dockSdkTrace->lvSdkTrace;
    view->scrollTo(view->model()->index(row, 0));
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QWidget *window = view->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, modifiers,
                      view->viewport()->mapTo(window, QPoint(20, r.center().y())));
}

} // namespace

class TestSdkTrace : public QObject {
    Q_OBJECT
private slots:
    void callResultAndEventInOrder();
    void filtersByObjectAndText();
    void boundedWithCountedDrop();
    void copyAndSave();
    void shownAcrossRuns();
};

void TestSdkTrace::callResultAndEventInOrder()
{
    AppFixture app;
    app.create();
    app.settle();
    showTrace();
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    AppFixture::click(frmMain->dockSdkTrace->btnTraceClear);
    QCOMPARE(frmMain->SdkTrace()->rowCount(), 0);

    AppFixture::click(frmMain->btnStart);
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 5, QStringLiteral("A \"x\""));
    frmMain->baseConnection->OverrideResult(QStringLiteral("Vote.Stop"), QStringLiteral("-3"));
    AppFixture::click(frmMain->btnStop);

    // The vote's options, its start with the state it returned, the event as
    // the handler received it, then the stop and its (overridden) state.
    QCOMPARE(rows(), (QStringList{"Vote|Mode|2|", "Vote|SecrecyMode|0|", "Vote|ModifyMode|1|", "Vote|VoteRecordID|0|",
                                  "Vote|DelayCommitSecond|0|", "Vote|Title|\"\"|", "Vote|TitleVoteMode|1|",
                                  "Vote|StartMode|1|", "Vote|Start||0",
                                  "Vote|OnKeyStatus|BaseTag=\"1\", KeyID=5, KeyValue=\"A \\\"x\\\"\"|",
                                  "Vote|Stop||-3"}));
    QCOMPARE(frmMain->SdkTrace()->rowKind(8), TSdkTraceModel::Kind::Call);
    QCOMPARE(frmMain->SdkTrace()->rowKind(9), TSdkTraceModel::Kind::Event);
    // Calls of operations that return nothing have no result.
    AppFixture::click(frmMain->dockSdkTrace->btnTraceClear);
    frmMain->baseManage->GetConfig(0);
    QCOMPARE(rows(), QStringList{"baseManage|GetConfig|0|"});
    // Events the link delivers are traced as well.
    app.settle();
    const QStringList delivered = rows();
    QVERIFY(std::any_of(delivered.cbegin(), delivered.cend(),
                        [](const QString &r) { return r.startsWith(QStringLiteral("baseManage|OnBaseConfig|BaseID=1, BaseChannel=")); }));
    // The time column reads as the log's does.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                .match(frmMain->SdkTrace()->cellText(0, TSdkTraceModel::ColTime))
                .hasMatch());
    QVERIFY(app.takeMessages().isEmpty());
}

void TestSdkTrace::filtersByObjectAndText()
{
    AppFixture app;
    TSdkTraceDock *dock = emptyTrace(app);
    frmMain->Vote->Mode = 1;
    frmMain->choices->Options = 4;
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 5, QStringLiteral("1"));
    emit frmMain->choices->OnKeyStatus(QStringLiteral("1"), 6, QStringLiteral("AB"), 1.5);

    const int vote = dock->cbbTraceObject->findData(QStringLiteral("Vote"));
    QVERIFY(vote > 0);
    AppFixture::choose(dock->cbbTraceObject, vote);
    QCOMPARE(rows(), (QStringList{"Vote|Mode|1|", "Vote|OnKeyStatus|BaseTag=\"1\", KeyID=5, KeyValue=\"1\"|"}));

    // Text, in any case, within the object chosen; new entries follow the filter.
    AppFixture::click(dock->edtTraceFilter);
    AppFixture::type(dock->edtTraceFilter, QStringLiteral("onkey"));
    QCOMPARE(rows(), QStringList{"Vote|OnKeyStatus|BaseTag=\"1\", KeyID=5, KeyValue=\"1\"|"});
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 7, QStringLiteral("2"));
    frmMain->Vote->Mode = 0;
    emit frmMain->choices->OnKeyStatus(QStringLiteral("1"), 8, QStringLiteral("C"), 2.0);
    QCOMPARE(rows(), (QStringList{"Vote|OnKeyStatus|BaseTag=\"1\", KeyID=5, KeyValue=\"1\"|",
                                  "Vote|OnKeyStatus|BaseTag=\"1\", KeyID=7, KeyValue=\"2\"|"}));

    // All objects again: everything, in order; a result can make a call match.
    AppFixture::choose(dock->cbbTraceObject, 0);
    QCOMPARE(rows().size(), 4);
    QCOMPARE(rows().at(1), QStringLiteral("choices|OnKeyStatus|BaseTag=\"1\", KeyID=6, KeyValue=\"AB\", KeyTime=1.5|"));
    AppFixture::key(dock->edtTraceFilter, Qt::Key_A, Qt::ControlModifier);
    AppFixture::type(dock->edtTraceFilter, QStringLiteral("-77"));
    frmMain->baseConnection->OverrideResult(QStringLiteral("Vote.Start"), QStringLiteral("-77"));
    frmMain->Vote->Start();
    QCOMPARE(rows(), QStringList{"Vote|Start||-77"});
    QCOMPARE(frmMain->SdkTrace()->entryCount(), 8);
}

void TestSdkTrace::boundedWithCountedDrop()
{
    AppFixture app;
    emptyTrace(app);
    const int writes = TSdkTraceModel::kLimit + 2500;
    for (int i = 0; i < writes; ++i)
        frmMain->Vote->VoteRecordID = i;
    const TSdkTraceModel *m = frmMain->SdkTrace();
    // The oldest go a chunk at a time, each counted.
    QCOMPARE(m->dropped(), qint64(3 * TSdkTraceModel::kDropChunk));
    QCOMPARE(m->entryCount(), writes - 3 * TSdkTraceModel::kDropChunk);
    QCOMPARE(m->cellText(0, TSdkTraceModel::ColArguments), QString::number(3 * TSdkTraceModel::kDropChunk));
    QCOMPARE(m->cellText(m->rowCount() - 1, TSdkTraceModel::ColArguments), QString::number(writes - 1));
    QVERIFY(frmMain->dockSdkTrace->lblTraceDropped->isVisible());
    QCOMPARE(frmMain->dockSdkTrace->lblTraceDropped->text(), QStringLiteral("已丢弃较早的 3000 条记录"));

    // Paused, nothing is added.
    AppFixture::click(frmMain->dockSdkTrace->btnTraceRecord);
    frmMain->Vote->VoteRecordID = 1;
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 5, QStringLiteral("1"));
    QCOMPARE(m->entryCount(), writes - 3 * TSdkTraceModel::kDropChunk);
}

void TestSdkTrace::copyAndSave()
{
    AppFixture app;
    TSdkTraceDock *dock = emptyTrace(app);
    frmMain->Vote->Mode = 1;
    frmMain->Vote->Title = QStringLiteral("预算");
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 5, QStringLiteral("1"));
    QTest::qWait(50); // the table paints its new rows

    // Two rows selected with the mouse, copied with Ctrl+C.
    clickRow(1);
    clickRow(2, Qt::ShiftModifier);
    QApplication::clipboard()->clear();
    AppFixture::key(dock->lvSdkTrace, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 2);
    QVERIFY(copied[0].endsWith(QStringLiteral("\tVote\tTitle\t\"预算\"\t")));
    QVERIFY(copied[1].endsWith(QStringLiteral("\tVote\tOnKeyStatus\tBaseTag=\"1\", KeyID=5, KeyValue=\"1\"\t")));

    const QString file = app.path(QStringLiteral("trace.txt"));
    QVERIFY(dock->SaveText(file));
    const QStringList saved = QString::fromUtf8(app.readFile(QStringLiteral("trace.txt"))).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(saved.size(), 4);
    QCOMPARE(saved[0], QStringLiteral("时间\t对象\t成员\t参数\t结果"));
    QVERIFY(saved[1].endsWith(QStringLiteral("\tVote\tMode\t1\t")));

    // A folder that does not exist: a message, and no file.
    const QString bad = app.path(QStringLiteral("no/such/folder/trace.txt"));
    QVERIFY(!dock->SaveText(bad));
    const QStringList messages = app.takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("无法保存跟踪记录到 ") + QDir::toNativeSeparators(bad) + QStringLiteral("：")),
             qPrintable(messages[0]));
    QVERIFY(!QFile::exists(bad));
}

void TestSdkTrace::shownAcrossRuns()
{
    AppFixture app;
    app.create();
    QVERIFY(!frmMain->dockSdkTrace->isVisible());
    showTrace();
    app.destroy();
    app.create();
    QVERIFY(frmMain->dockSdkTrace->isVisible());
    QVERIFY(frmMain->btnSdkTrace->isChecked());
    // Hidden with its own close button, hidden at the next start.
    frmMain->dockSdkTrace->close();
    QVERIFY(!frmMain->btnSdkTrace->isChecked());
    app.destroy();
    app.create();
    QVERIFY(!frmMain->dockSdkTrace->isVisible());
    QVERIFY(!frmMain->btnSdkTrace->isChecked());
}

QTEST_MAIN(TestSdkTrace)
#include "tst_sdktrace.moc"
