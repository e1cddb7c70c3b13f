// Hardware monitoring and the hardware test: the pages' controls, the test's
// Start and Stop, the event reports with their status words, the attendance
// pass counter on the CRS2 page, and the virtual base station's keypads in
// every test mode.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "sdk/FloatText.h"
#include "sdk/sim/VirtualBus.h"
#include "windows/THardwareMonitorPage.h"
#include "windows/THardwareTestPage.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>

#include <functional>

using Action = std::function<void()>;
// Registers the std::function alias as a metatype so QTest data columns can hold it;
// eventReports_data stores one lambda per row and eventReports fetches and runs it.
Q_DECLARE_METATYPE(Action)

namespace {

// Indices into pgcAppDemo that the tests pass to setCurrentIndex; controlsAndDefaults checks that
// the widgets at these indices are the pages found by object name, so a reordering of the pages
// fails there first.
constexpr int kMonitorPage = 9;
constexpr int kTestPage = 10;
const QString kWatched = QStringLiteral("1250000344"); // keypad 344, the counter's default

// Looks the page up by object name; qFatal stops the whole run when it is absent, because every
// caller dereferences the result at once.
THardwareTestPage *testPage()
{
    auto *p = frmMain->findChild<THardwareTestPage *>(QStringLiteral("tsHardwareTest"));
    if (!p)
        qFatal("hardware test page missing");
    return p;
}

THardwareMonitorPage *monitorPage()
{
    auto *p = frmMain->findChild<THardwareMonitorPage *>(QStringLiteral("tsHardwareMonitor"));
    if (!p)
        qFatal("hardware monitor page missing");
    return p;
}

// The journal is cleared first, so the list returned holds only what `action` caused; callers
// compare it as an exact list, so any extra or missing entry, and any change of order, fails the
// test.
QStringList journalAfter(const Action &action)
{
    frmMain->baseConnection->ClearJournal();
    action();
    return frmMain->baseConnection->Journal();
}

// A pack's fourth simulation mode (radio settings for the attendance test).
void addFourthMode()
{
    // Adds the item only while the combo has fewer than four, so a second call in the same fixture
    // adds no duplicate; afterwards index 3 selects the radio mode that startBranch,
    // analogModelPanel and the attendance tests use.
    if (testPage()->cbbAnalogModel->count() < 4)
        testPage()->cbbAnalogModel->addItem(QStringLiteral("3-射频测试"));
}

// Expected numbers are built with sdk::formatFloatLocale rather than written as literals, so a
// comparison such as BatteryVoltage=2.95 holds whatever text that function gives for the value.
QString volts(double v)
{
    return sdk::formatFloatLocale(v);
}

// Lines of `lines` that start with `prefix`.
QStringList starting(const QStringList &lines, const QString &prefix)
{
    // Keeps the matching lines in their original order, which the tests rely on when they take the
    // first or last match.
    QStringList out;
    for (const QString &l : lines) {
        if (l.startsWith(prefix))
            out.append(l);
    }
    return out;
}

// The tick count the counter reads; the tests move it by hand.
quint32 g_tick = 0;

} // namespace

// Each `_data` slot supplies rows to the slot of the same name. Most tests build their own
// AppFixture, and the pass-counter tests install a clock that reads the shared g_tick, so they set
// the time by assigning it before each event.
class TestHardware : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void monitorSwitch();
    void startBranch_data();
    void startBranch();
    void startAndStopLines_data();
    void startAndStopLines();
    void analogModelPanel_data();
    void analogModelPanel();
    void sendPosCheckBox();
    void eventReports_data();
    void eventReports();
    void onlyKeyTestsReachStatistics();
    void passCounterCycles();
    void passCounterResetAndWrap();
    void passCounterMemoKeepsTenCycles();
    void demoStatusReports_data();
    void demoStatusReports();
    void demoKeyPresses();
    void demoSerialLogins();
    void demoAttendance();
    void demoAttendanceSilentWithoutBeacons();
    void demoMonitoring();
};

void TestHardware::controlsAndDefaults()
{
    // With no pack the combo keeps the form's three items, and the fourth mode exists only after
    // addFourthMode.
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    // The other tests reach the pages through these indices, so this pins the indices to the named
    // pages.
    QCOMPARE(frmMain->pgcAppDemo->widget(kMonitorPage), monitorPage());
    QCOMPARE(frmMain->pgcAppDemo->widget(kTestPage), testPage());

    THardwareMonitorPage *m = monitorPage();
    QVERIFY(!m->chkKeyMonitorEnabled->isChecked());
    QCOMPARE(m->chkKeyMonitorEnabled->text(), QStringLiteral("启用硬件监控"));
    QVERIFY(m->lblKeyMonitorEnabled->text().startsWith(QStringLiteral("启用后收到键盘状态")));

    THardwareTestPage *t = testPage();
    QCOMPARE(t->cbbAnalogModel->count(), 3);
    QCOMPARE(t->cbbAnalogModel->currentIndex(), 0);
    QCOMPARE(t->cbbAnalogModel->itemText(2), QStringLiteral("2-键盘SN登录"));
    QCOMPARE(t->speAnalogFirstSubmitTime->maximum(), 255);
    QCOMPARE(t->speAnalogFirstSubmitTime->value(), 0);
    QCOMPARE(t->speAnalogIntervalSubmitTime->value(), 0);
    QCOMPARE(t->speAnalogSendTimesPerSecond->value(), 1);
    QCOMPARE(t->speAnalogSendTimesPerSecond->maximum(), 255);
    QCOMPARE(t->speAnalogRFPower->maximum(), 1000);
    QCOMPARE(t->speAnalogRFPower->value(), 0);
    QVERIFY(!t->chkHTGetSendPos->isChecked());
    QCOMPARE(t->chkHTGetSendPos->text(), QStringLiteral("获取SendPos"));
    for (const char *label : {"lblAnalogModel", "lblAnalogFirstSubmitTime", "lblAnalogIntervalSubmitTime",
                              "lblAnalogSendTimesPerSecond", "lblAnalogRFPower"})
        QVERIFY2(t->findChild<QLabel *>(QString::fromLatin1(label)), label);
    // Start-up: three items keep the radio settings hidden; protocol General hides SendPos.
    QVERIFY(t->pnlHardwareTestMode3->isHidden());
    // At start-up the timing panel is the one shown: with three items no radio mode can be
    // selected.
    QVERIFY(!t->pnlHardwareTestTiming->isHidden());
    QVERIFY(t->chkHTGetSendPos->isHidden());
    // The counter's controls on the CRS2 page keep their defaults.
    QCOMPARE(app.find<QLineEdit>(QStringLiteral("edtAttrKeySN"))->text(), kWatched);
    QCOMPARE(app.find<QLabel>(QStringLiteral("lblAttrKeySNCount"))->text(), QStringLiteral("0"));
    // The counter starts with no passes and a run time of 0, so passCounterCycles can time its
    // first cycle from tick 0.
    QCOMPARE(t->FAttrKeySNTimes, 0);
    QCOMPARE(t->FAttrKeySNRunTime, 0u);
}

void TestHardware::monitorSwitch()
{
    AppFixture app;
    app.create();
    app.settle();
    frmMain->pgcAppDemo->setCurrentIndex(kMonitorPage);
    // Recorded so that the check after Start and Stop can prove they added no log line.
    const int logged = int(app.log().size());
    THardwareMonitorPage *m = monitorPage();
    // A checked box is written as -1 and an unchecked one as 0, the same encoding that startBranch
    // expects for IsGetSendPos.
    QCOMPARE(journalAfter([m] { m->chkKeyMonitorEnabled->click(); }), QStringList{"hardwareMonitor.Enabled=-1"});
    QCOMPARE(journalAfter([m] { m->chkKeyMonitorEnabled->click(); }), QStringList{"hardwareMonitor.Enabled=0"});
    // Start and Stop leave monitoring alone and write nothing on this page.
    m->chkKeyMonitorEnabled->click();
    // An empty journal: with the monitor page current, Start and Stop issue no call at all.
    QCOMPARE(journalAfter([] {
                 frmMain->btnStart->click();
                 frmMain->btnStop->click();
             }),
             QStringList());
    QCOMPARE(app.log().size(), logged);
    QVERIFY(m->chkKeyMonitorEnabled->isChecked());
}

// The expected journal always runs Mode, IsGetSendPos, the timing pair for modes 0 to 2 or the
// radio pair for mode 3, then StartMode and Start(). The last row, for example, expects Mode=3,
// IsGetSendPos=-1, SendTimesPerSecond=20, RFPower=750, StartMode=2 and Start().
void TestHardware::startBranch_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("sendPos");
    QTest::addColumn<QStringList>("journal");
    // Timing 4 and 9, radio 20 per second at power 750, start mode 2.
    const QStringList timing{"hardwareTest.FirstCommitTime=4", "hardwareTest.IntervalCommitTime=9"};
    const QStringList radio{"hardwareTest.SendTimesPerSecond=20", "hardwareTest.RFPower=750"};
    // SendPos is encoded as -1 or 0, as the monitor switch is.
    auto expect = [](int mode, bool sendPos, const QStringList &values) {
        return QStringList{QStringLiteral("hardwareTest.Mode=%1").arg(mode),
                           QStringLiteral("hardwareTest.IsGetSendPos=%1").arg(sendPos ? -1 : 0)}
               + values + QStringList{"hardwareTest.StartMode=2", "hardwareTest.Start()"};
    };
    QTest::newRow("report status") << 0 << false << expect(0, false, timing);
    QTest::newRow("key presses, SendPos") << 1 << true << expect(1, true, timing);
    QTest::newRow("serial-number login") << 2 << false << expect(2, false, timing);
    QTest::newRow("pack's fourth mode: radio only") << 3 << true << expect(3, true, radio);
}

void TestHardware::startBranch()
{
    QFETCH(int, mode);
    QFETCH(bool, sendPos);
    QFETCH(QStringList, journal);
    AppFixture app;
    app.create();
    THardwareTestPage *t = testPage();
    // Adding the fourth item before choosing makes index 3 valid for the last row; the other rows
    // are unaffected.
    addFourthMode();
    AppFixture::choose(t->cbbAnalogModel, mode);
    t->speAnalogFirstSubmitTime->setValue(4);
    t->speAnalogIntervalSubmitTime->setValue(9);
    t->speAnalogSendTimesPerSecond->setValue(20);
    t->speAnalogRFPower->setValue(750);
    t->chkHTGetSendPos->setChecked(sendPos); // hidden outside CRS2, still read
    AppFixture::choose(frmMain->cbbStartMode, 2);
    // Start acts on the page shown; on the monitor page it writes nothing, as monitorSwitch shows.
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    QCOMPARE(journalAfter([] { frmMain->btnStart->click(); }), journal);
}

// Only the state "0" counts as success; "-1", "3" and empty text all give Failure, and the state
// text is echoed unchanged after "StartState=" or "StopState=".
void TestHardware::startAndStopLines_data()
{
    QTest::addColumn<QString>("startState");
    QTest::addColumn<QString>("stopState");
    QTest::addColumn<QString>("startLine");
    QTest::addColumn<QString>("stopLine");
    QTest::newRow("accepted") << "0" << "0" << "HardwareTest: StartState=0    Start Success!"
                              << "HardwareTest: StopState=0    Stop Success!";
    QTest::newRow("refused") << "-1" << "3" << "HardwareTest: StartState=-1    Start Failure"
                             << "HardwareTest: StopState=3    Stop Failure";
    QTest::newRow("empty states") << "" << "" << "HardwareTest: StartState=    Start Failure"
                                  << "HardwareTest: StopState=    Stop Failure";
}

void TestHardware::startAndStopLines()
{
    QFETCH(QString, startState);
    QFETCH(QString, stopState);
    QFETCH(QString, startLine);
    QFETCH(QString, stopLine);
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    // The overrides set the states that the Start and Stop calls return, and the log lines echo
    // them.
    frmMain->baseConnection->OverrideResult(QStringLiteral("hardwareTest.Start"), startState);
    frmMain->baseConnection->OverrideResult(QStringLiteral("hardwareTest.Stop"), stopState);
    frmMain->btnStart->click();
    // Start's line is checked directly; journalAfter wraps only Stop, so its journal must hold
    // just Stop().
    QCOMPARE(app.logTexts().last(), startLine);
    QCOMPARE(journalAfter([] { frmMain->btnStop->click(); }), QStringList{"hardwareTest.Stop()"});
    QCOMPARE(app.logTexts().last(), stopLine);
}

// Only the fourth item, the radio mode, shows the radio panel; the three built-in items show the
// timing panel.
void TestHardware::analogModelPanel_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("radio");
    QTest::newRow("report status") << 0 << false;
    QTest::newRow("key presses") << 1 << false;
    QTest::newRow("login") << 2 << false;
    QTest::newRow("fourth item") << 3 << true;
}

void TestHardware::analogModelPanel()
{
    QFETCH(int, item);
    QFETCH(bool, radio);
    AppFixture app;
    app.create();
    THardwareTestPage *t = testPage();
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    addFourthMode();
    // Starting from the other kind of item makes the chosen item actually change which panel is
    // visible; otherwise the checks would pass with no change made.
    const int other = radio ? 0 : 3;
    AppFixture::choose(t->cbbAnalogModel, other); // from the other kind of item first
    AppFixture::choose(t->cbbAnalogModel, item);
    QCOMPARE(t->pnlHardwareTestMode3->isVisible(), radio);
    QCOMPARE(t->pnlHardwareTestTiming->isVisible(), !radio);
    QCOMPARE(t->speAnalogRFPower->isVisible(), radio);
    QCOMPARE(t->speAnalogFirstSubmitTime->isVisible(), !radio);

    // A program's change of the index runs nothing; the start-up handler applies it.
    t->cbbAnalogModel->setCurrentIndex(other);
    QCOMPARE(t->pnlHardwareTestMode3->isVisible(), radio);
    // Running the handler by name applies the index now in the combo, so the panels follow `other`
    // and the visibility flips.
    QVERIFY(frmMain->RunHandler(QStringLiteral("cbbAnalogModelChange")));
    QCOMPARE(t->pnlHardwareTestMode3->isVisible(), !radio);
}

// The braces destroy the first fixture before the second is created, so the two apps never exist
// together.
void TestHardware::sendPosCheckBox()
{
    {
        // Saved protocol CRS2: shown from the start.
        AppFixture app("[Connect]\r\nProtocolType=4\r\n");
        app.create();
        frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
        QVERIFY(testPage()->chkHTGetSendPos->isVisible());
    }
    AppFixture app;
    app.create();
    THardwareTestPage *t = testPage();
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    QVERIFY(!t->chkHTGetSendPos->isVisible());
    // Protocol index 4 shows the SendPos box and index 1 hides it again, both while the page stays
    // current.
    AppFixture::choose(frmMain->cbbProtocolType, 4);
    QVERIFY(t->chkHTGetSendPos->isVisible());
    AppFixture::choose(frmMain->cbbProtocolType, 1);
    QVERIFY(!t->chkHTGetSendPos->isVisible());

    // Its click runs the keypad-serial switch's handler, which reads chkUseKeySN only.
    QSignalSpy spy(&frmMain->Notifier(), &ShellNotifier::keypadSerialSwitched);
    // Signals are blocked so that checking chkUseKeySN emits nothing itself; the spy then counts
    // only the signals raised by the SendPos clicks.
    frmMain->chkUseKeySN->blockSignals(true);
    frmMain->chkUseKeySN->setChecked(true);
    frmMain->chkUseKeySN->blockSignals(false);
    t->chkHTGetSendPos->click();
    QCOMPARE(spy.count(), 1);
    // Both signals carry true although the two clicks check and then uncheck SendPos: the value
    // comes from chkUseKeySN, not from the box that was clicked.
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    t->chkHTGetSendPos->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QVERIFY(frmMain->chkUseKeySN->isChecked());
}

// Each row pairs a lambda that emits one event with the exact log line it must produce. The input
// words are -1 Offline, 0 Not Press From Begin, 1 Not Submit and 2 Has Submit; the charge words
// are 0 Not Charge and 1 Charging. Codes outside these, such as InputStatus 3 or ChargeStatus 2
// and -1, are printed as bare numbers.
void TestHardware::eventReports_data()
{
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("line");
    const QString sn = QStringLiteral("1250000007");
    // The events below emit 2.95, so the expected text uses the same formatting of that value.
    const QString v = volts(2.95);

    // The status words after the numbers, and bare numbers outside the table.
    QTest::newRow("monitor: not pressed, not charging")
        << Action([] { emit frmMain->hardwareMonitor->OnKeyStatus("1", 7, 0, 0, 2.95, 60); })
        << "HardwareMonitor_KeyStatus:BaseTag=1,KeyID=7,InputStatus=0 Not Press From Begin,ChargeStatus=0 Not Charge,BatteryVoltage="
               + v + ",RfIntensity=60";
    QTest::newRow("monitor: not submitted, charging")
        << Action([] { emit frmMain->hardwareMonitor->OnKeyStatus("2", 7, 1, 1, 2.95, 0); })
        << "HardwareMonitor_KeyStatus:BaseTag=2,KeyID=7,InputStatus=1 Not Submit,ChargeStatus=1 Charging,BatteryVoltage="
               + v + ",RfIntensity=0";
    QTest::newRow("monitor: unknown codes are bare numbers")
        << Action([] { emit frmMain->hardwareMonitor->OnKeyStatus("1", 7, 3, 2, 3, -5); })
        << "HardwareMonitor_KeyStatus:BaseTag=1,KeyID=7,InputStatus=3,ChargeStatus=2,BatteryVoltage=3,RfIntensity=-5";
    // The lambdas capture `sn` by value because they run later in eventReports, after this
    // function has returned; a capture by reference would dangle.
    QTest::newRow("monitor SN: offline, key time")
        << Action([=] { emit frmMain->hardwareMonitor->OnKeyStatusSN("1", sn, -1, -1, 2.95, 12, 1.5); })
        << "HardwareMonitor_KeyStatusSN:BaseTag=1,KeySN=1250000007,InputStatus=-1 Offline,ChargeStatus=-1,BatteryVoltage="
               + v + ",RfIntensity=12,KeyTime=" + volts(1.5);
    QTest::newRow("monitor SN2, lower-case prefix")
        << Action([=] { emit frmMain->hardwareMonitor->OnKeyMonitorStatusSN2("1", sn, 5, "2.1", "3.18", 2.95, 70); })
        << "hardwareMonitor_KeyMonitorStatusSN2:BaseTag=1,KeySN=1250000007,KeyModel=5,KeyHVer=2.1,KeySVer=3.18,BatteryVoltage="
               + v + ",RfIntensity=70";
    // The key value is printed as received, so commas and equal signs inside it appear unchanged
    // in the line.
    QTest::newRow("test key")
        << Action([] { emit frmMain->hardwareTest->OnKeyTestStatus("1", 7, "A,B=C"); })
        << "HardwareTest_KeyTestStatus:BaseTag=1,KeyID=7,KeyValue=A,B=C";
    QTest::newRow("test key SN")
        << Action([=] { emit frmMain->hardwareTest->OnKeyTestStatusSN("1", sn, "9", 0.000001); })
        << "HardwareTest_KeyTestStatusSN:BaseTag=1,KeySN=1250000007,KeyValue=9,KeyTime=" + volts(0.000001);
    QTest::newRow("test state: submitted")
        << Action([] { emit frmMain->hardwareTest->OnKeyMonitorStatus("1", 7, 2, 0, 2.95, 44); })
        << "HardwareTest_KeyMonitorStatus:BaseTag=1,KeyID=7,InputStatus=2 Has Submit,ChargeStatus=0 Not Charge,BatteryVoltage="
               + v + ",RfIntensity=44";
    // In this event only the charge status gets its word; InputStatus=2 stays a bare number.
    QTest::newRow("test state ID and SN: charge word only")
        << Action([=] { emit frmMain->hardwareTest->OnKeyMonitorStatusIDAndSN("1", 7, 2, 1, 2.95, 44, sn); })
        << "HardwareTest_KeyMonitorStatusIDAndSN:BaseTag=1,KeyID=7,InputStatus=2,ChargeStatus=1 Charging,BatteryVoltage="
               + v + ",RfIntensity=44,KeySN=1250000007";
    QTest::newRow("test state SN")
        << Action([=] { emit frmMain->hardwareTest->OnKeyMonitorStatusSN("3", sn, 0, 1, 2.95, 44, 20); })
        << "HardwareTest_KeyMonitorStatusSN:BaseTag=3,KeySN=1250000007,InputStatus=0 Not Press From Begin,ChargeStatus=1 Charging,BatteryVoltage="
               + v + ",RfIntensity=44,KeyTime=20";
    QTest::newRow("test hardware SN2")
        << Action([=] { emit frmMain->hardwareTest->OnKeyMonitorStatusSN2("1", sn, 5, "2.1", "3.18", 2.95, 44); })
        << "HardwareTest_KeyMonitorStatusSN2:BaseTag=1,KeySN=1250000007,KeyModel=5,KeyHVer=2.1,KeySVer=3.18,BatteryVoltage="
               + v + ",RfIntensity=44";
    QTest::newRow("test hardware SN3")
        << Action([=] { emit frmMain->hardwareTest->OnKeyMonitorStatusSN3("1", sn, 5, "2.1", "3.18", 2.95, 44, -3); })
        << "HardwareTest_KeyMonitorStatusSN3:BaseTag=1,KeySN=1250000007,KeyModel=5,KeyHVer=2.1,KeySVer=3.18,BatteryVoltage="
               + v + ",RfIntensity=44,SendPos=-3";
    // These two attendance events, like SN2 monitoring, log with a lower-case first letter in
    // their prefix.
    QTest::newRow("attendance reader, lower-case prefix")
        << Action([=] { emit frmMain->hardwareTest->OnAttendanceLocationSN("1", sn, 2, 1, -67, "08:15:02"); })
        << "hardwareTest_AttendanceLocationSN:BaseTag=1,KeySN=1250000007,Gate=2,Reader=1,RSSI=-67,Time=08:15:02";
    QTest::newRow("attendance gate, lower-case prefix")
        << Action([=] { emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", sn, 2, 1, 2.95, 1, 36); })
        << "hardwareTest_AttendanceLocationSN2:BaseTag=1,KeySN=1250000007,Gate=2,Reader=1,BatteryVoltage=" + v
               + ",Sign=1,Seconds=36";
}

void TestHardware::eventReports()
{
    QFETCH(Action, raise);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    const int logged = int(app.log().size());
    raise();
    // Exactly one new line: each event writes a single report and nothing more.
    QCOMPARE(app.log().size(), logged + 1);
    QCOMPARE(app.logTexts().last(), line);
}

void TestHardware::onlyKeyTestsReachStatistics()
{
    AppFixture app;
    app.create();
    // Preloads grid row 5 (keypad 5) with value x in column 1 and time 9 in column 2, so any event
    // that wrote to the grid would show.
    frmKeypadResponse->SetKeyValue(5, QStringLiteral("x"), 9);
    const QAbstractItemModel *grid = frmKeypadResponse->sgKeyPadValue->model();
    emit frmMain->hardwareTest->OnKeyTestStatusSN("1", "1250000005", "3", 1.5);
    emit frmMain->hardwareTest->OnKeyMonitorStatus("1", 5, 2, 0, 3, 50);
    emit frmMain->hardwareMonitor->OnKeyStatus("1", 5, 2, 0, 3, 50);
    // Neither the serial-number key test nor the two status events touched the row.
    QCOMPARE(grid->index(5, 1).data().toString(), QStringLiteral("x"));
    emit frmMain->hardwareTest->OnKeyTestStatus("1", 5, "7");
    // SetKeyValue(KeyID, KeyValue, 0) alone: no vote list entry.
    QCOMPARE(grid->index(5, 1).data().toString(), QStringLiteral("7"));
    // The key test passes time 0, which leaves the stored time of 9 in place.
    QCOMPARE(grid->index(5, 2).data().toString(), QStringLiteral("9")); // time 0 leaves the time
    QCOMPARE(frmKeypadResponse->VoteList(), QStringList());
}

// The clock returns g_tick, so each pass happens at a chosen tick. The label reads "passes -
// seconds since the cycle began": the first pass at 5000 with the cycle begun at 0 shows "1 - 5",
// the ninth at 9500 shows "9 - 9.5", and the tenth at 12250 shows "10 - 12.25" and writes "1 -
// 12.25" to the memo.
void TestHardware::passCounterCycles()
{
    AppFixture app;
    app.create();
    SetClock({}, [] { return g_tick; });
    auto *count = app.find<QLabel>(QStringLiteral("lblAttrKeySNCount"));
    auto *memo = app.find<QPlainTextEdit>(QStringLiteral("mmoAttrKeySNTime"));
    auto pass = [](const QString &sn, quint32 tick) {
        g_tick = tick;
        emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", sn, 1, 1, 3, 1, 0);
    };

    // Never reset: the first cycle counts from system start (tick 0).
    pass(kWatched, 5000);
    QCOMPARE(count->text(), QStringLiteral("1 - ") + volts(5));
    // Other keypads, and serial numbers that are only alike, are not counted.
    pass(QStringLiteral("1250000343"), 5100);
    pass(kWatched + QLatin1Char(' '), 5200);
    pass(QStringLiteral("01250000344"), 5300);
    QCOMPARE(count->text(), QStringLiteral("1 - ") + volts(5));
    // Every pass is reported all the same.
    QCOMPARE(app.logTexts().last(), QStringLiteral("hardwareTest_AttendanceLocationSN2:BaseTag=1,KeySN=01250000344,Gate=1,"
                                                   "Reader=1,BatteryVoltage=3,Sign=1,Seconds=0"));

    for (int i = 2; i <= 9; ++i)
        pass(kWatched, 5000 + quint32(i) * 500);
    QCOMPARE(count->text(), QStringLiteral("9 - ") + volts(9.5));
    QCOMPARE(memo->toPlainText(), QString());
    pass(kWatched, 12250);
    QCOMPARE(count->text(), QStringLiteral("10 - ") + volts(12.25));
    QCOMPARE(memo->toPlainText(), QStringLiteral("1 - ") + volts(12.25));

    // The eleventh pass begins the next cycle at 0.
    pass(kWatched, 13000);
    // The eleventh pass only resets: the count goes to 0 and the cycle's start becomes tick 13000.
    QCOMPARE(count->text(), QStringLiteral("0 - 0"));
    QCOMPARE(testPage()->FAttrKeySNRunTime, 13000u);
    for (int i = 1; i <= 10; ++i)
        pass(kWatched, 13000 + quint32(i) * 100);
    // Ten passes at 13100 to 14000 end 1000 ticks after the cycle began, hence "10 - 1" and memo
    // line "2 - 1".
    QCOMPARE(count->text(), QStringLiteral("10 - 1"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("1 - %1\n2 - 1").arg(volts(12.25)));
}

void TestHardware::passCounterResetAndWrap()
{
    AppFixture app;
    app.create();
    SetClock({}, [] { return g_tick; });
    auto *count = app.find<QLabel>(QStringLiteral("lblAttrKeySNCount"));
    auto *memo = app.find<QPlainTextEdit>(QStringLiteral("mmoAttrKeySNTime"));
    memo->setPlainText(QStringLiteral("old\nlines"));
    // These passes happen at whatever g_tick holds; they only leave a count behind for the reset
    // to clear.
    for (int i = 0; i < 4; ++i)
        emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", kWatched, 1, 1, 3, 1, 0);

    // The button on the CRS2 page begins a new cycle now.
    g_tick = 0xFFFFFF00u;
    // Shows the CRS2 page of pgcMain, the page that holds the reset button.
    frmMain->pgcMain->setCurrentIndex(2);
    app.find<QPushButton>(QStringLiteral("btnAttrKeySN"))->click();
    QCOMPARE(count->text(), QStringLiteral("0"));
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(testPage()->FAttrKeySNTimes, 0);
    QCOMPARE(testPage()->FAttrKeySNRunTime, 0xFFFFFF00u);

    // The tick count wraps past 2^32: the difference is taken unsigned.
    g_tick = 156;
    emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", kWatched, 1, 1, 3, 1, 0);
    QCOMPARE(count->text(), QStringLiteral("1 - ") + volts(0.412));

    // The watched keypad is read at each pass.
    app.find<QLineEdit>(QStringLiteral("edtAttrKeySN"))->setText(QStringLiteral("1250000002"));
    emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", kWatched, 1, 1, 3, 1, 0);
    QCOMPARE(testPage()->FAttrKeySNTimes, 1);
    emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", "1250000002", 1, 1, 3, 1, 0);
    QCOMPARE(testPage()->FAttrKeySNTimes, 2);
}

void TestHardware::passCounterMemoKeepsTenCycles()
{
    AppFixture app;
    app.create();
    SetClock({}, [] { return g_tick; });
    auto *memo = app.find<QPlainTextEdit>(QStringLiteral("mmoAttrKeySNTime"));
    // Passes fall at 1000, 2000 and so on; each cycle's tenth pass lands 10 s after the cycle
    // began, and its eleventh starts the next cycle.
    g_tick = 0;
    // Twelve cycles of eleven passes, one second apart.
    for (int pass = 1; pass <= 12 * 11; ++pass) {
        g_tick += 1000;
        emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", kWatched, 1, 1, 3, 1, 0);
    }
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // The 132 passes complete twelve cycles, yet the memo holds ten lines, numbered 1 to 10 and
    // each 10 s long.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.first(), QStringLiteral("1 - 10"));
    QCOMPARE(lines.last(), QStringLiteral("10 - 10"));
    // An operator's text ending in a line break adds no empty line.
    memo->setPlainText(QStringLiteral("a\n"));
    for (int pass = 0; pass < 11; ++pass)
        emit frmMain->hardwareTest->OnAttendanceLocationSN2("1", kWatched, 1, 1, 3, 1, 0);
    // After the operator's one line the new line is numbered 2, and its time is 0 because g_tick
    // did not move during the eleven passes.
    QCOMPARE(memo->toPlainText(), QStringLiteral("a\n2 - 0"));
}

// ---------------------------------------------------------------- the virtual base station

void TestHardware::demoStatusReports_data()
{
    // Each row gives the regular expression that every round's report must match and, for CRS2,
    // the one for the hardware lines; every line after Start must match one of them.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("sendPos");
    QTest::addColumn<QString>("pattern");  // the report of every round
    QTest::addColumn<QString>("hardware"); // every third round, or empty
    const QString state = QStringLiteral("InputStatus=(-1 Offline|0 Not Press From Begin|1 Not Submit|2 Has Submit),"
                                         "ChargeStatus=(0 Not Charge|1 Charging),BatteryVoltage=[23](\\.\\d+)?,RfIntensity=\\d+");
    const QString hw = QStringLiteral("KeyModel=5,KeyHVer=2\\.1,KeySVer=3\\.18,BatteryVoltage=[23](\\.\\d+)?,RfIntensity=\\d+");
    QTest::newRow("General: keypad numbers") << QByteArray() << false
                                             << "^HardwareTest_KeyMonitorStatus:BaseTag=1,KeyID=[234]," + state + "$" << QString();
    // The back-reference \1 makes each serial number end in the same digit as the KeyID reported
    // beside it.
    QTest::newRow("CRS: numbers and serial numbers")
        << QByteArray("[Connect]\r\nProtocolType=1\r\n") << false
        << "^HardwareTest_KeyMonitorStatusIDAndSN:BaseTag=1,KeyID=([234]),InputStatus=-?\\d,ChargeStatus=(0 Not Charge|1 Charging),"
           "BatteryVoltage=[23](\\.\\d+)?,RfIntensity=\\d+,KeySN=10000000000\\1$"
        << QString();
    QTest::newRow("CRS2: serial numbers and hardware")
        << QByteArray("[Connect]\r\nProtocolType=4\r\n") << false
        << "^HardwareTest_KeyMonitorStatusSN:BaseTag=1,KeySN=10000000000[234]," + state + ",KeyTime=[\\d.]+$"
        << "^HardwareTest_KeyMonitorStatusSN2:BaseTag=1,KeySN=10000000000[234]," + hw + "$";
    // With SendPos checked, CRS2's hardware report becomes SN3 and gains a SendPos field.
    QTest::newRow("CRS2 with send position")
        << QByteArray("[Connect]\r\nProtocolType=4\r\n") << true
        << "^HardwareTest_KeyMonitorStatusSN:BaseTag=1,KeySN=10000000000[234]," + state + ",KeyTime=[\\d.]+$"
        << "^HardwareTest_KeyMonitorStatusSN3:BaseTag=1,KeySN=10000000000[234]," + hw + ",SendPos=[123]$";
}

void TestHardware::demoStatusReports()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, sendPos);
    QFETCH(QString, pattern);
    QFETCH(QString, hardware);
    AppFixture app(ini.isEmpty() ? nullptr : ini.constData());
    app.create();
    app.settle();
    demoMode(QStringLiteral("2-4"));
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    testPage()->chkHTGetSendPos->setChecked(sendPos);
    const int from = int(app.logTexts().size());
    frmMain->btnStart->click();
    app.settle(3000); // 12 virtual seconds: six rounds
    QStringList lines = app.logTexts().mid(from);
    // The first line after Start is always its success line; only the report lines follow it.
    QCOMPARE(lines.takeFirst(), QStringLiteral("HardwareTest: StartState=0    Start Success!"));
    const QRegularExpression round(pattern);
    // "^$" stands in when a row has no hardware pattern; the loop checks hardware.isEmpty() before
    // using it.
    const QRegularExpression third(hardware.isEmpty() ? QStringLiteral("^$") : hardware);
    int rounds = 0;
    int hardwareLines = 0;
    for (const QString &l : std::as_const(lines)) {
        if (round.match(l).hasMatch())
            ++rounds;
        else if (!hardware.isEmpty() && third.match(l).hasMatch())
            ++hardwareLines;
        else
            QFAIL(qPrintable(QStringLiteral("unexpected line: ") + l));
    }
    // Three keypads per round.
    QVERIFY2(rounds + hardwareLines >= 15, qPrintable(lines.join('\n')));
    // The three keypads 2 to 4 report together, so the total of round and hardware lines is a
    // multiple of three.
    QCOMPARE((rounds + hardwareLines) % 3, 0);
    QCOMPARE(hardwareLines > 0, !hardware.isEmpty());

    // Stop ends the reports at once.
    frmMain->btnStop->click();
    const int stopped = int(app.logTexts().size());
    QCOMPARE(app.logTexts().last(), QStringLiteral("HardwareTest: StopState=0    Stop Success!"));
    // A further settle of 3000 adds no line, so no report arrives after Stop.
    app.settle(3000);
    QCOMPARE(app.logTexts().size(), stopped);
}

void TestHardware::demoKeyPresses()
{
    AppFixture app("[Connect]\r\nProtocolType=4\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("5"));
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    THardwareTestPage *t = testPage();
    // Mode 1 presses keys: first at FirstSubmitTime, then every IntervalSubmitTime, so 2 and 3
    // give presses at 2, 5 and 8 s.
    AppFixture::choose(t->cbbAnalogModel, 1);
    t->speAnalogFirstSubmitTime->setValue(2);
    t->speAnalogIntervalSubmitTime->setValue(3);
    const int from = int(app.logTexts().size());
    frmMain->btnStart->click();
    app.settle(1000); // 4 s: the first press at 2 s
    QStringList presses = starting(app.logTexts().mid(from), QStringLiteral("HardwareTest_KeyTestStatusSN:"));
    QCOMPARE(presses.size(), 1);
    static const QRegularExpression re(QStringLiteral("^HardwareTest_KeyTestStatusSN:BaseTag=1,KeySN=100000000005,KeyValue=(\\d),KeyTime=([\\d.]+)$"));
    auto m = re.match(presses.first());
    QVERIFY2(m.hasMatch(), qPrintable(presses.first()));
    // The key value counts the presses: 1 for the first, 3 for the third, with KeyTime within 0.2
    // s of each press.
    QCOMPARE(m.captured(1), QStringLiteral("1"));
    QVERIFY(m.captured(2).toDouble() >= 2 && m.captured(2).toDouble() < 2.2);
    app.settle(1500); // up to 10 s: presses at 2, 5 and 8 s
    presses = starting(app.logTexts().mid(from), QStringLiteral("HardwareTest_KeyTestStatusSN:"));
    QCOMPARE(presses.size(), 3);
    m = re.match(presses.last());
    QCOMPARE(m.captured(1), QStringLiteral("3"));
    QVERIFY(m.captured(2).toDouble() >= 8 && m.captured(2).toDouble() < 8.2);

    // A new Start with interval 0 presses once; under General the keypads report by number.
    AppFixture::choose(frmMain->cbbProtocolType, 3);
    app.settle();
    t->speAnalogFirstSubmitTime->setValue(0);
    t->speAnalogIntervalSubmitTime->setValue(0);
    const int again = int(app.logTexts().size());
    frmMain->btnStart->click();
    app.settle(3000);
    const QStringList after = app.logTexts().mid(again);
    QCOMPARE(starting(after, QStringLiteral("HardwareTest_KeyTestStatusSN:")), QStringList());
    QCOMPARE(starting(after, QStringLiteral("HardwareTest_KeyTestStatus:")),
             QStringList{"HardwareTest_KeyTestStatus:BaseTag=1,KeyID=5,KeyValue=1"});
    // The key test also writes to keypad 5's row of the response grid.
    QCOMPARE(frmKeypadResponse->sgKeyPadValue->model()->index(5, 1).data().toString(), QStringLiteral("1"));
}

void TestHardware::demoSerialLogins()
{
    AppFixture app("[Connect]\r\nProtocolType=4\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("1,3,7"));
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    AppFixture::choose(testPage()->cbbAnalogModel, 2);
    const int from = int(app.logTexts().size());
    frmMain->btnStart->click();
    app.settle(2000);
    // The +1 skips Start's success line.
    const QStringList lines = app.logTexts().mid(from + 1);
    // Each keypad logs in once with its number and serial number, then tells its hardware.
    static const QRegularExpression login(QStringLiteral(
        "^HardwareTest_KeyMonitorStatusIDAndSN:BaseTag=1,KeyID=(\\d),InputStatus=0,ChargeStatus=[01] \\w+( \\w+)?,"
        "BatteryVoltage=[\\d.]+,RfIntensity=\\d+,KeySN=10000000000(\\d)$"));
    QSet<int> keys;
    for (const QString &l : starting(lines, QStringLiteral("HardwareTest_KeyMonitorStatusIDAndSN:"))) {
        const auto m = login.match(l);
        QVERIFY2(m.hasMatch(), qPrintable(l));
        // The keypad number and the serial number's last digit must agree for each login.
        QCOMPARE(m.captured(1), m.captured(3));
        keys.insert(m.captured(1).toInt());
    }
    QCOMPARE(keys, (QSet<int>{1, 3, 7}));
    QCOMPARE(starting(lines, QStringLiteral("HardwareTest_KeyMonitorStatusSN2:")).size(), 3);
    // Six lines in all: three logins and three hardware reports, with nothing else between them.
    QCOMPARE(lines.size(), 6);
}

void TestHardware::demoAttendance()
{
    AppFixture app("[Connect]\r\nProtocolType=4\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("3-4"));
    // Watches keypad 3's serial number, so the counter counts its passes and not those of keypad
    // 4.
    app.find<QLineEdit>(QStringLiteral("edtAttrKeySN"))->setText(QStringLiteral("100000000003"));
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    addFourthMode();
    THardwareTestPage *t = testPage();
    AppFixture::choose(t->cbbAnalogModel, 3);
    t->speAnalogSendTimesPerSecond->setValue(4);
    t->speAnalogRFPower->setValue(1000);
    const int from = int(app.logTexts().size());
    frmMain->btnStart->click();
    app.settle(2125); // 8.5 virtual seconds: three rounds of passes
    const QStringList lines = app.logTexts().mid(from + 1);
    static const QRegularExpression reader(QStringLiteral(
        "^hardwareTest_AttendanceLocationSN:BaseTag=1,KeySN=10000000000[34],Gate=[123],Reader=[12],RSSI=(-\\d+),Time=\\d\\d:\\d\\d:\\d\\d$"));
    static const QRegularExpression gate(QStringLiteral(
        "^hardwareTest_AttendanceLocationSN2:BaseTag=1,KeySN=10000000000([34]),Gate=[123],Reader=[12],BatteryVoltage=[\\d.]+,Sign=([01]),Seconds=(\\d+)$"));
    int readers = 0;
    QMap<QString, QStringList> signs;
    for (const QString &l : lines) {
        if (const auto m = reader.match(l); m.hasMatch()) {
            ++readers;
            // Full power: a strong signal.
            QVERIFY(m.captured(1).toInt() >= -51 && m.captured(1).toInt() <= -30);
        } else if (const auto g = gate.match(l); g.hasMatch()) {
            signs[g.captured(1)].append(g.captured(2));
        } else {
            QFAIL(qPrintable(QStringLiteral("unexpected line: ") + l));
        }
    }
    // Six reader lines, three for each of the two keypads, and the gate Sign for each keypad runs
    // 1, 0, 1 across the three rounds.
    QCOMPARE(readers, 6);
    QCOMPARE(signs.value(QStringLiteral("3")), (QStringList{"1", "0", "1"}));
    QCOMPARE(signs.value(QStringLiteral("4")), (QStringList{"1", "0", "1"}));
    // The watched keypad's passes reach the counter.
    QCOMPARE(t->FAttrKeySNTimes, 3);
    QVERIFY(app.find<QLabel>(QStringLiteral("lblAttrKeySNCount"))->text().startsWith(QStringLiteral("3 - ")));

    frmMain->btnStop->click();
    const int stopped = int(app.logTexts().size());
    app.settle(2000);
    QCOMPARE(app.logTexts().size(), stopped);
}

void TestHardware::demoAttendanceSilentWithoutBeacons()
{
    AppFixture app("[Connect]\r\nProtocolType=4\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("3-4"));
    frmMain->pgcAppDemo->setCurrentIndex(kTestPage);
    addFourthMode();
    AppFixture::choose(testPage()->cbbAnalogModel, 3);
    // With a rate of 0 nothing is sent: the only line after Start is its success line.
    testPage()->speAnalogSendTimesPerSecond->setValue(0);
    const int from = int(app.logTexts().size());
    frmMain->btnStart->click();
    app.settle(2000);
    QCOMPARE(app.logTexts().mid(from), QStringList{"HardwareTest: StartState=0    Start Success!"});
}

void TestHardware::demoMonitoring()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("2-3"));
    frmMain->pgcAppDemo->setCurrentIndex(kMonitorPage);
    int from = int(app.logTexts().size());
    // setChecked, not a click, still reaches the virtual base, as the check on monitorEnabled
    // shows.
    monitorPage()->chkKeyMonitorEnabled->setChecked(true);
    app.settle();
    // The switch reaches the base station at once (a live property).
    const sdk::sim::VirtualBase *base = frmMain->baseConnection->simulation()->base(1);
    QVERIFY(base && base->monitorEnabled);
    app.settle(4000); // 16 virtual seconds: five rounds
    QStringList lines = app.logTexts().mid(from);
    // ChargeStatus must carry its word and InputStatus may lack one; the fifth capture, the
    // voltage, must stay between 2.0 and 3.4.
    static const QRegularExpression re(QStringLiteral(
        "^HardwareMonitor_KeyStatus:BaseTag=1,KeyID=([23]),InputStatus=-?\\d( [A-Za-z ]+)?,ChargeStatus=([01])( [A-Za-z ]+),"
        "BatteryVoltage=([\\d.]+),RfIntensity=(\\d+)$"));
    QMap<int, QList<double>> battery;
    for (const QString &l : std::as_const(lines)) {
        const auto m = re.match(l);
        QVERIFY2(m.hasMatch(), qPrintable(l));
        battery[m.captured(1).toInt()].append(m.captured(5).toDouble());
    }
    // Each of keypads 2 and 3 reports at least four times in the 16 virtual seconds.
    QVERIFY2(battery.value(2).size() >= 4 && battery.value(3).size() >= 4, qPrintable(lines.join('\n')));
    for (const QList<double> &v : std::as_const(battery)) {
        for (double x : v)
            QVERIFY(x >= 2.0 && x <= 3.4);
    }

    // Switched off, the keypads' states are no longer reported.
    monitorPage()->chkKeyMonitorEnabled->setChecked(false);
    app.settle();
    // The starting point is taken after a settle, so a report already on its way when monitoring
    // was switched off does not count against the check.
    from = int(app.logTexts().size());
    app.settle(4000);
    QCOMPARE(app.logTexts().mid(from), QStringList());
}

QTEST_MAIN(TestHardware)
#include "tst_hardware.moc"
