// Spin edits as the operator uses them: a typed whole number reaches its
// handler as typed, also outside the range and after the focus has left the
// field by a mouse click or Tab; stepping and values the program writes
// stay in the range.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "windows/uFDeskBrand.h"

#include <QTabWidget>

namespace {

constexpr int kHomeworkPage = 12;
constexpr int kSelfExercisePage = 13;

// The self-exercise number (0..3), on its page.
TSpinEdit *exerciseNumber(AppFixture &app)
{
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(kSelfExercisePage);
    return app.find<TSpinEdit>(QStringLiteral("speSEID"));
}

} // namespace

class TestSpinEdits : public QObject {
    Q_OBJECT
private slots:
    void everySpinEditIsOne();
    void typedNumberReachesTheDownload_data();
    void typedNumberReachesTheDownload();
    void typedNumberReachesTheStart();
    void typedNumberSurvivesTheFieldBeingShownAgain();
    void steppingAndProgramWritesStayInRange();
};

void TestSpinEdits::everySpinEditIsOne()
{
    AppFixture app;
    app.create();
    QStringList plain;
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QSpinBox *spin : window->findChildren<QSpinBox *>())
            if (!qobject_cast<TSpinEdit *>(spin))
                plain << spin->objectName();
    QVERIFY2(plain.isEmpty(), qPrintable(plain.join(", ")));
}

void TestSpinEdits::typedNumberReachesTheDownload_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveByTab");
    QTest::addColumn<int>("sent");
    QTest::newRow("above the range, mouse") << "9" << false << 9;
    QTest::newRow("above the range, Tab") << "9" << true << 9;
    QTest::newRow("below the range") << "-5" << false << -5;
    QTest::newRow("inside the range") << "2" << false << 2;
}

void TestSpinEdits::typedNumberReachesTheDownload()
{
    QFETCH(QString, typed);
    QFETCH(bool, leaveByTab);
    QFETCH(int, sent);
    AppFixture app;
    TSpinEdit *speSEID = exerciseNumber(app);
    typeInto(speSEID, typed);
    if (leaveByTab) {
        pressKey(speSEID, Qt::Key_Tab);
        QVERIFY(!speSEID->hasFocus());
    }
    click(frmMain->btnStartDownload);
    QVERIFY(!speSEID->hasFocus());
    QCOMPARE(speSEID->text(), typed);
    const QString call = lastJournal(QStringLiteral("SelfExercise.StartDownload("));
    QVERIFY2(call.startsWith(QStringLiteral("SelfExercise.StartDownload(\"1-3\",%1,\"\",").arg(sent)), qPrintable(call));
}

void TestSpinEdits::typedNumberReachesTheStart()
{
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(kHomeworkPage);
    AppFixture::choose(app.find<QComboBox>(QStringLiteral("cbbHWSubmitMode")), 2); // shows the homework number
    typeInto(app.find<TSpinEdit>(QStringLiteral("speHWID")), QStringLiteral("300"));
    click(frmMain->btnStart);
    QCOMPARE(lastJournal(QStringLiteral("Homework.HomeworkID=")), QStringLiteral("Homework.HomeworkID=300"));

    // The same on the desk name-plate window, which lives in its page.
    frmMain->pgcAppDemo->setCurrentWidget(app.find<QWidget>(QStringLiteral("tsDeskBrand")));
    frmDeskBrand->pgcLamp->setCurrentWidget(frmDeskBrand->tsDeskTimer);
    typeInto(frmDeskBrand->speDeskTimeLimit, QStringLiteral("20000"));
    click(frmDeskBrand->btnDeskTime);
    QCOMPARE(lastJournal(QStringLiteral("DeskBrand.SetTime(")), QStringLiteral("DeskBrand.SetTime(1,1,0,1,20000)"));
}

void TestSpinEdits::typedNumberSurvivesTheFieldBeingShownAgain()
{
    AppFixture app;
    TSpinEdit *speSEID = exerciseNumber(app);
    typeInto(speSEID, QStringLiteral("7"));
    click(frmMain->edtDownloadKeyIds);
    frmMain->pgcAppDemo->setCurrentIndex(kHomeworkPage);
    frmMain->pgcAppDemo->setCurrentIndex(kSelfExercisePage);
    QCoreApplication::processEvents();
    QCOMPARE(speSEID->text(), QStringLiteral("7"));
    QCOMPARE(speSEID->typedValue(), 7);
    QCOMPARE(speSEID->value(), 3); // the number in the range it stands for
}

void TestSpinEdits::steppingAndProgramWritesStayInRange()
{
    AppFixture app;
    TSpinEdit *speSEID = exerciseNumber(app);
    typeInto(speSEID, QStringLiteral("9"));
    pressKey(speSEID, Qt::Key_Down); // steps from the value in the range
    QCOMPARE(speSEID->typedValue(), 2);
    typeInto(speSEID, QStringLiteral("9"));
    speSEID->setValue(3); // a program write of the clamped value itself
    QCOMPARE(speSEID->text(), QStringLiteral("3"));
    QCOMPARE(speSEID->typedValue(), 3);
    speSEID->setValue(50);
    QCOMPARE(speSEID->typedValue(), 3);
    speSEID->setValueSilently(-4);
    QCOMPARE(speSEID->typedValue(), 0);
    // A value an event writes (keypad power-off time 300 in 0..255).
    emit frmMain->keypadManage->OnKeyConfig(7, 300);
    app.settle();
    QCOMPARE(app.find<TSpinEdit>(QStringLiteral("speCloseTime"))->typedValue(), 255);
}

QTEST_MAIN(TestSpinEdits)
#include "tst_spinedits.moc"
