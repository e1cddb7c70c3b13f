// The keypad management pages: what each button sends, the keypad-number
// check, the report lines and the controls they fill, the test-mode panel,
// and round trips against the virtual keypads.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "sdk/sim/VirtualBus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <functional>

using Action = std::function<void()>;
// Registers the std::function alias with Qt's meta-type system, so QTest data columns and QFETCH
// can carry a callable as a row value.
Q_DECLARE_METATYPE(Action)

namespace {

// Finds a child control of the main form by object name and type. If none matches, qFatal ends the
// whole run, so a renamed or retyped control fails at once rather than as a null dereference
// later.
template<typename T>
T *w(const QString &name)
{
    T *found = frmMain->findChild<T *>(name);
    if (!found)
        qFatal("control %s not found", qPrintable(name));
    return found;
}

// Typed shorthands for w; each aborts the run on a missing control just as w does.
QPushButton *btn(const QString &name) { return w<QPushButton>(name); }
TSpinEdit *spe(const QString &name) { return w<TSpinEdit>(name); }
QComboBox *cbb(const QString &name) { return w<QComboBox>(name); }
QLineEdit *edt(const QString &name) { return w<QLineEdit>(name); }
// The keypad-number box is read straight from the form's member, not looked up by name.
TSpinEdit *keypadId() { return frmMain->speKeypadID; }

// Calls recorded by the base connection as text such as "keypadManage.GetConfig()"; tests compare
// the tail of this list with the calls they expect.
QStringList journal() { return frmMain->baseConnection->Journal(); }

// Keeps the fixture's log lines that begin with prefix, in their logged order. "KeyConfig" also
// matches "KeyConfigMatchMode:" lines, and "KeyModelInfo" matches "KeyModelInfoEx:", which is why
// some tests use a longer prefix or end it with ": ".
QStringList linesStarting(const AppFixture &app, const QString &prefix)
{
    QStringList out;
    for (const QString &line : app.logTexts()) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

} // namespace

class TestKeypadPages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonsSend_data();
    void buttonsSend();
    void keypadNumberZeroIsRefused();
    void serialNumberCommTest();
    void keypadSerialBoxRunsSharedHandler();
    void selfTestPanel();

    void reportLines_data();
    void reportLines();
    void configFillsControls_data();
    void configFillsControls();
    void studentTextsOverwriteTyping();
    void reportedTextsShownWhole();

    void configRoundTrip();
    void olderProtocolsReportWithoutMatchMode();
    void studentRoundTrip();
    void powerOff();
    void commTest();
    void commTestOfAnAbsentKeypad();
    void modelInfoBothForms();
    void renumberingAndPairing();

private:
    // Owned here: created in init and deleted in cleanup, so every test function and data row
    // starts on a new form with an empty log.
    AppFixture *app = nullptr;
};

void TestKeypadPages::init()
{
    // Protocol type 3 with virtual keypads 1 to 3; the round-trip tests below expect exactly these
    // three to answer, in number order.
    app = new AppFixture("[Connect]\nProtocolType=3\n[VirtualHall]\nKeypads=1-3\n");
    app->create();
    app->settle();
    // Drops the messages raised during startup, so the checks that expect no messages see only
    // those caused by the test itself.
    app->takeMessages();
}

void TestKeypadPages::cleanup()
{
    delete app;
    app = nullptr;
}

// ---------------------------------------------------------------- buttons

void TestKeypadPages::buttonsSend_data()
{
    QTest::addColumn<Action>("edit");
    QTest::addColumn<QString>("button");
    // edit runs before the click to set up controls; calls must be the journal's last lines;
    // logLine is the single new log line, or empty when the click must log nothing.
    QTest::addColumn<QStringList>("calls"); // the journal's last lines
    QTest::addColumn<QString>("logLine");
    // Used when a row gives no edit, so the fetched Action can always be called; invoking an empty
    // std::function would throw std::bad_function_call.
    const Action none = [] {};
    auto row = [&](const char *name, const char *button, QStringList calls, const char *log = "", Action edit = {}) {
        QTest::newRow(name) << (edit ? edit : none) << QString::fromLatin1(button) << calls << QString::fromLatin1(log);
    };
    row("read settings", "btnReadKeypadSet", {"keypadManage.GetConfig()"});
    // A fresh form with keypad 7 gives close time 10 and match-mode item 0, which goes out as mode
    // 1. The next row shows item 1 going out as mode 2, so the mode sent is the item index plus
    // one.
    row("write settings", "btnWriteKeypadSet", {"keypadManage.SetConfigMatchMode(7,10,1)"});
    row("write dynamic pairing", "btnWriteKeypadSet", {"keypadManage.SetConfigMatchMode(7,0,2)"}, "", [] {
        spe("speCloseTime")->setValue(0);
        cbb("cbbKeyMatchMode")->setCurrentIndex(1);
    });
    row("read student number", "btnGetStudentID", {"keypadManage.GetStudentID(7)"});
    row("write student number", "btnSetStudentID", {"keypadManage.SetStudentID(7,\"S01\")"}, "",
        [] { edt("edtStudentID")->setText("S01"); });
    row("read name", "btnGetStudentName", {"keypadManage.GetStudentName(7)"});
    row("write name", "btnSetStudentName", {"keypadManage.SetStudentName(7,\"张三\")"}, "",
        [] { edt("edtStudentName")->setText(QStringLiteral("张三")); });
    // The "State=0" in these lines is the value the call returned; serialNumberCommTest overrides
    // it to show that the number is not fixed.
    row("start test", "btnStartKeyChannelTest", {"keypadManage.StartCommTest(7)"}, "Keypad StartCommTest State=0");
    row("stop test", "btnStopKeyChannelTest", {"keypadManage.StopCommTest()"}, "Keypad StopCommTest State=0");
    row("power off", "btnCloseKeypad", {"keypadManage.RemoteOff(7)"});
    row("show info", "btnShowKeyInfo", {"keypadManage.ShowKeyInfo(7,1)"});
    row("hardware info", "btnReadKeyHInfo", {"keypadManage.GetModelInfo()"});
    row("power off range", "btnRemoteOffRange", {"keypadManage.RemoteOffRange(3,9)"}, "", [] {
        spe("speOffKeyMin")->setValue(3);
        spe("speOffKeyMax")->setValue(9);
    });
    // Untouched controls send empty code and serial, zone item 0, range 1..1, channel 0, plus-item
    // 0 and value 1. The next row maps its edits in the same order: code, zone item, min, max,
    // serial, channel, plus item, value. Unlike the match mode, both combo indices go out as they
    // are.
    row("pairing code defaults", "btnSetMatchIDChannel", {"keypadManage.SetMatchIDChannel(7,\"\",0,1,1,\"\",0,0,1)"});
    row("pairing code", "btnSetMatchIDChannel", {"keypadManage.SetMatchIDChannel(7,\"ABC\",1,2,5,\"1250000002\",12,3,40)"}, "", [] {
        edt("edtKeyMatchCode")->setText("ABC");
        cbb("cbbKeyZoneMode")->setCurrentIndex(1);
        spe("speKeyIDMin")->setValue(2);
        spe("speKeyIDMax")->setValue(5);
        edt("edtKeySN")->setText("1250000002");
        spe("speKeyChan")->setValue(12);
        cbb("cbbKeyIDPlus")->setCurrentIndex(3);
        spe("speKeyIDValue")->setValue(40);
    });
    // The on/off times go with every mode, also while their panel is hidden.
    row("test mode", "btnKeypadSetSelfTestMode",
        {"keypadManage.SelfTestAllOnSecond=4", "keypadManage.SelfTestAllOffSecond=2", "keypadManage.SetSelfTestMode(7,1)"},
        "keypadManage.SetSelfTestMode", [] {
            // Item 1 goes out unchanged as mode 1. The on and off seconds are written as
            // properties before the call, which gives three journal lines.
            cbb("cbbKeypadSelfTestMode")->setCurrentIndex(1);
            spe("speKeypadSelfTestOnSecond")->setValue(4);
            spe("speKeypadSelfTestOffSecond")->setValue(2);
        });
}

// Each row sets keypad 7, applies its edit, clicks one button, then checks the calls sent, the log
// lines added and that no message box appeared.
void TestKeypadPages::buttonsSend()
{
    QFETCH(Action, edit);
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    QFETCH(QString, logLine);
    keypadId()->setValue(7);
    edit();
    // The log is counted after the edit, so lines caused by setting up controls are not charged to
    // the click.
    const qsizetype lines = app->logTexts().size();
    btn(button)->click();
    const QStringList j = journal();
    // Only the last calls.size() journal lines are compared; calls from startup or from the edit
    // may come before them.
    QCOMPARE(j.mid(j.size() - calls.size()), calls);
    QCOMPARE(app->logTexts().mid(lines), logLine.isEmpty() ? QStringList() : QStringList{logLine});
    QVERIFY(app->takeMessages().isEmpty());
}

void TestKeypadPages::keypadNumberZeroIsRefused()
{
    keypadId()->setValue(0);
    // Clearing first keeps the filter below from matching a SetConfigMatchMode sent before this
    // test.
    frmMain->baseConnection->ClearJournal();
    const qsizetype lines = app->logTexts().size();
    btn("btnWriteKeypadSet")->click();
    QVERIFY(journal().filter("SetConfigMatchMode").isEmpty());
    // A refused write shows exactly one MsgKeyIDError message and adds no log line.
    QCOMPARE(app->takeMessages(), QStringList{frmMain->LangMsg("MsgKeyIDError")});
    QCOMPARE(app->logTexts().size(), lines);
    // Only the settings write checks the number.
    btn("btnGetStudentID")->click();
    // Reading the student number with keypad 0 still goes out, with 0 as its argument, and raises
    // no message.
    QCOMPARE(journal().last(), QStringLiteral("keypadManage.GetStudentID(0)"));
    QVERIFY(app->takeMessages().isEmpty());
}

void TestKeypadPages::serialNumberCommTest()
{
    w<QCheckBox>("chkKeyOtherSN")->setChecked(true);
    edt("edtKeyOtherSN")->setText("1250000003");
    // Making the serial call return -2 shows that the log line reports the call's result.
    frmMain->baseConnection->OverrideResult("keypadManage.StartCommTestSN", "-2");
    btn("btnStartKeyChannelTest")->click();
    QCOMPARE(journal().last(), QStringLiteral("keypadManage.StartCommTestSN(\"1250000003\")"));
    QCOMPARE(app->logTexts().last(), QStringLiteral("Keypad StartCommTestSN State=-2"));
    // The stop has no serial form.
    btn("btnStopKeyChannelTest")->click();
    QCOMPARE(journal().last(), QStringLiteral("keypadManage.StopCommTest()"));
}

void TestKeypadPages::keypadSerialBoxRunsSharedHandler()
{
    // The shared handler looks at the top bar's box only.
    QSignalSpy spy(&frmMain->Notifier(), &ShellNotifier::keypadSerialSwitched);
    // Checking the page's own box emits the signal once, and it carries false because the top
    // bar's box stays unchecked.
    w<QCheckBox>("chkKeyOtherSN")->setChecked(true);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), false);
}

void TestKeypadPages::selfTestPanel()
{
    auto *page = w<QWidget>("tsKeypadSelfTest");
    auto *panel = w<QWidget>("pnlKyepadSelfTestMode2");
    // isVisibleTo measures visibility relative to the page, so the check works while the page
    // itself is not on screen. The panel shows only for item 2.
    QVERIFY(!panel->isVisibleTo(page));
    AppFixture::choose(cbb("cbbKeypadSelfTestMode"), 2);
    QVERIFY(panel->isVisibleTo(page));
    AppFixture::choose(cbb("cbbKeypadSelfTestMode"), 1);
    QVERIFY(!panel->isVisibleTo(page));
}

// ---------------------------------------------------------------- events

void TestKeypadPages::reportLines_data()
{
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("line");
    // The keypad manager is looked up only when a row's action runs, so each row uses the form of
    // the current test run.
    auto k = [] { return frmMain->keypadManage; };
    // Off-time wording by value: 0 adds " Defult offTime", 255 adds " Never Auto Close", 1 to 254
    // add "Minute" (254 too), and anything else, such as 300 or -5, is printed bare.
    QTest::newRow("config minutes") << Action([=] { emit k()->OnKeyConfig(7, 10); }) << "KeyConfig: KeyID=7,OffTime=10Minute";
    QTest::newRow("config default") << Action([=] { emit k()->OnKeyConfig(7, 0); }) << "KeyConfig: KeyID=7,OffTime=0 Defult offTime";
    QTest::newRow("config never") << Action([=] { emit k()->OnKeyConfig(7, 255); }) << "KeyConfig: KeyID=7,OffTime=255 Never Auto Close";
    QTest::newRow("config 254") << Action([=] { emit k()->OnKeyConfig(1, 254); }) << "KeyConfig: KeyID=1,OffTime=254Minute";
    QTest::newRow("config above") << Action([=] { emit k()->OnKeyConfig(7, 300); }) << "KeyConfig: KeyID=7,OffTime=300";
    QTest::newRow("config negative") << Action([=] { emit k()->OnKeyConfig(-1, -5); }) << "KeyConfig: KeyID=-1,OffTime=-5";
    QTest::newRow("match mode") << Action([=] { emit k()->OnKeyConfigMatchMode(7, 0, 2); })
                                << "KeyConfigMatchMode: KeyID=7,OffTime=0 Defult offTime,MatchMode:2";
    QTest::newRow("match mode minutes") << Action([=] { emit k()->OnKeyConfigMatchMode(3, 1, 1); })
                                        << "KeyConfigMatchMode: KeyID=3,OffTime=1Minute,MatchMode:1";
    // The Ex event carries versions as strings and is printed as given, e.g. "2.1" and "3.18",
    // while the plain event prints 21 and 318.
    QTest::newRow("model info") << Action([=] { emit k()->OnKeyModelInfo(2, 5, 21, 318, "1250000002"); })
                                << "KeyModelInfo: KeyID=2,HModel=5,HVer=21,SVer=318,HSerial=1250000002";
    QTest::newRow("model info ex") << Action([=] { emit k()->OnKeyModelInfoEx(2, 5, "2.1", "3.18", "1250000002"); })
                                   << "KeyModelInfoEx: KeyID=2,HModel=5,HVer=2.1,SVer=3.18,HSerial=1250000002";
    QTest::newRow("comm test") << Action([=] { emit k()->OnKeyCommTest(2, 10, 9, -50, -61); })
                               << "KeyManager_KeyCommTest:KeyID=2,SendTimes=10,ReceiveTimes=9,BaseRSSI=-50,KeyRSSI=-61";
    QTest::newRow("comm test SN") << Action([=] { emit k()->OnKeyCommTestSN("1250000002", 20, 20, -47, -49); })
                                  << "KeyManager_KeyCommTestSN:KeySN=1250000002,SendTimes=20,ReceiveTimes=20,BaseRSSI=-47,KeyRSSI=-49";
    QTest::newRow("student number") << Action([=] { emit k()->OnKeyStudentID(4, "2024-001"); })
                                    << "KeyStudentID: KeyID=4,StudentID=2024-001";
    QTest::newRow("student name") << Action([=] { emit k()->OnKeyStudentName(4, QStringLiteral("李四")); })
                                  << QStringLiteral("KeyStudentName: KeyID=4,StudentName=李四");
}

void TestKeypadPages::reportLines()
{
    QFETCH(Action, raise);
    QFETCH(QString, line);
    const qsizetype before = app->logTexts().size();
    raise();
    // Each event must add exactly one log line, nothing more.
    QCOMPARE(app->logTexts().mid(before), QStringList{line});
}

// Shown values: 70000 is clamped to 65535 and 300 to 255, while -2 shows as 0. Mode 1 selects item
// 0 and mode 2 item 1. Modes 0 and 3 leave no item selected (index -1).
void TestKeypadPages::configFillsControls_data()
{
    QTest::addColumn<int>("keyId");
    QTest::addColumn<int>("offTime");
    QTest::addColumn<int>("matchMode");
    QTest::addColumn<int>("shownKeyId");
    QTest::addColumn<int>("shownOffTime");
    QTest::addColumn<int>("shownMode");
    QTest::newRow("plain") << 7 << 10 << 2 << 7 << 10 << 1;
    QTest::newRow("clamped") << 70000 << 300 << 1 << 65535 << 255 << 0;
    QTest::newRow("mode 0: no item") << 3 << -2 << 0 << 3 << 0 << -1;
    QTest::newRow("mode 3: no item") << 3 << 5 << 3 << 3 << 5 << -1;
}

void TestKeypadPages::configFillsControls()
{
    QFETCH(int, keyId);
    QFETCH(int, offTime);
    QFETCH(int, matchMode);
    QFETCH(int, shownKeyId);
    QFETCH(int, shownOffTime);
    QFETCH(int, shownMode);
    // Emitting the signal directly drives the form's handler without any keypad.
    emit frmMain->keypadManage->OnKeyConfigMatchMode(keyId, offTime, matchMode);
    QCOMPARE(keypadId()->value(), shownKeyId);
    QCOMPARE(spe("speCloseTime")->value(), shownOffTime);
    QCOMPARE(cbb("cbbKeyMatchMode")->currentIndex(), shownMode);

    // The older event leaves the pairing mode alone.
    cbb("cbbKeyMatchMode")->setCurrentIndex(1);
    emit frmMain->keypadManage->OnKeyConfig(9, 20);
    QCOMPARE(keypadId()->value(), 9);
    QCOMPARE(spe("speCloseTime")->value(), 20);
    QCOMPARE(cbb("cbbKeyMatchMode")->currentIndex(), 1);
}

void TestKeypadPages::reportedTextsShownWhole()
{
    // The edits take 16 typed characters; a keypad reports 20.
    const QString reported = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    emit frmMain->keypadManage->OnKeyStudentName(1, reported);
    emit frmMain->keypadManage->OnKeyStudentID(1, reported);
    QCOMPARE(edt("edtStudentName")->text(), reported);
    QCOMPARE(edt("edtStudentID")->text(), reported);
    // The main and keypad pages are brought forward so the button is on screen for a simulated
    // click.
    frmMain->pgcMain->setCurrentWidget(frmMain->tsKeypadManage);
    frmMain->pgcKey->setCurrentWidget(w<QWidget>("tsKeyStudentName"));
    click(btn("btnSetStudentName"));
    QCOMPARE(journal().last(), QStringLiteral("keypadManage.SetStudentName(1,\"ABCDEFGHIJKLMNOPQRST\")"));
    // Typing stays limited.
    typeInto(edt("edtStudentName"), QString(20, QLatin1Char('x')));
    // Typing 20 characters stops at 16, although a reported 20-character text stays whole in the
    // same edit.
    QCOMPARE(edt("edtStudentName")->text(), QString(16, QLatin1Char('x')));
}

void TestKeypadPages::studentTextsOverwriteTyping()
{
    edt("edtStudentID")->setText("typed");
    edt("edtStudentName")->setText("typed");
    // Even an empty reported student number replaces what was typed.
    emit frmMain->keypadManage->OnKeyStudentID(1, QString());
    emit frmMain->keypadManage->OnKeyStudentName(1, QStringLiteral("王五"));
    QCOMPARE(edt("edtStudentID")->text(), QString());
    QCOMPARE(edt("edtStudentName")->text(), QStringLiteral("王五"));
}

// ---------------------------------------------------------------- virtual keypads (1, 2, 3 at base 1)

void TestKeypadPages::configRoundTrip()
{
    // Keypad 2 gets close time 30 and item 1, i.e. mode 2. The others keep 10 and mode 1, as the
    // read below shows.
    keypadId()->setValue(2);
    spe("speCloseTime")->setValue(30);
    cbb("cbbKeyMatchMode")->setCurrentIndex(1);
    btn("btnWriteKeypadSet")->click();
    // Settling before the read lets the write reach the virtual keypad first; otherwise the read
    // could report the old settings.
    app->settle();
    btn("btnReadKeypadSet")->click();
    app->settle();
    QCOMPARE(linesStarting(*app, "KeyConfig"),
             QStringList({"KeyConfigMatchMode: KeyID=1,OffTime=10Minute,MatchMode:1",
                          "KeyConfigMatchMode: KeyID=2,OffTime=30Minute,MatchMode:2",
                          "KeyConfigMatchMode: KeyID=3,OffTime=10Minute,MatchMode:1"}));
    // The controls end with the last keypad's values.
    QCOMPARE(keypadId()->value(), 3);
    QCOMPARE(spe("speCloseTime")->value(), 10);
    QCOMPARE(cbb("cbbKeyMatchMode")->currentIndex(), 0);
}

void TestKeypadPages::olderProtocolsReportWithoutMatchMode()
{
    // After choosing item 1 the read gives only plain KeyConfig lines. The prefix would also catch
    // KeyConfigMatchMode lines, so none were sent.
    AppFixture::choose(frmMain->cbbProtocolType, 1); // CRS
    btn("btnReadKeypadSet")->click();
    app->settle();
    QCOMPARE(linesStarting(*app, "KeyConfig"),
             QStringList({"KeyConfig: KeyID=1,OffTime=10Minute", "KeyConfig: KeyID=2,OffTime=10Minute",
                          "KeyConfig: KeyID=3,OffTime=10Minute"}));
}

void TestKeypadPages::studentRoundTrip()
{
    keypadId()->setValue(2);
    edt("edtStudentID")->setText("S-0002");
    edt("edtStudentName")->setText(QStringLiteral("赵六"));
    btn("btnSetStudentID")->click();
    btn("btnSetStudentName")->click();
    app->settle();
    edt("edtStudentID")->clear();
    edt("edtStudentName")->clear();
    btn("btnGetStudentID")->click();
    btn("btnGetStudentName")->click();
    keypadId()->setValue(3);
    btn("btnGetStudentID")->click();
    app->settle();
    // Keypad 3 has no student number and answers an empty one. That clears the ID edit, while the
    // name edit keeps keypad 2's name because keypad 3's name was never read.
    QCOMPARE(linesStarting(*app, "KeyStudent"),
             QStringList({"KeyStudentID: KeyID=2,StudentID=S-0002", QStringLiteral("KeyStudentName: KeyID=2,StudentName=赵六"),
                          "KeyStudentID: KeyID=3,StudentID="}));
    QCOMPARE(edt("edtStudentName")->text(), QStringLiteral("赵六"));
    QCOMPARE(edt("edtStudentID")->text(), QString()); // keypad 3 answered last

    // Keypad 0 addresses every keypad.
    keypadId()->setValue(0);
    btn("btnGetStudentName")->click();
    app->settle();
    // Four lines: keypad 2's earlier answer plus one from each of the three keypads for the
    // broadcast read.
    QCOMPARE(linesStarting(*app, "KeyStudentName").size(), 4);
}

void TestKeypadPages::powerOff()
{
    keypadId()->setValue(2);
    btn("btnCloseKeypad")->click();
    app->settle();
    btn("btnReadKeyHInfo")->click();
    app->settle();
    // The ": " in the prefix leaves out the Ex lines, so the two are keypads 1 and 3; keypad 2 is
    // off and does not answer.
    QCOMPARE(linesStarting(*app, "KeyModelInfo: ").size(), 2);
    QVERIFY(linesStarting(*app, "KeyModelInfo: KeyID=2,").isEmpty());

    spe("speOffKeyMin")->setValue(1);
    spe("speOffKeyMax")->setValue(1);
    btn("btnRemoteOffRange")->click();
    btn("btnReadKeypadSet")->click();
    app->settle();
    // The range 1..1 switches off keypad 1 as well, so only keypad 3 answers the read.
    QCOMPARE(linesStarting(*app, "KeyConfigMatchMode"), QStringList({"KeyConfigMatchMode: KeyID=3,OffTime=10Minute,MatchMode:1"}));

    // A minute later the operator has switched them on again.
    app->settle(16000);
    btn("btnReadKeypadSet")->click();
    app->settle();
    // Four lines: keypad 3's earlier line plus one from each of the three keypads, now back on.
    QCOMPARE(linesStarting(*app, "KeyConfigMatchMode").size(), 4);
}

void TestKeypadPages::commTest()
{
    keypadId()->setValue(1);
    btn("btnStartKeyChannelTest")->click();
    // Ten reports are expected before the settle ends.
    app->settle(2600); // all ten reports, one a second
    const QStringList reports = linesStarting(*app, "KeyManager_KeyCommTest:");
    QCOMPARE(reports.size(), 10);
    static const QRegularExpression re(
        "^KeyManager_KeyCommTest:KeyID=1,SendTimes=(\\d+),ReceiveTimes=(\\d+),BaseRSSI=(-\\d+),KeyRSSI=(-\\d+)$");
    int lastReceived = 0;
    for (int i = 0; i < reports.size(); ++i) {
        const auto m = re.match(reports[i]);
        QVERIFY2(m.hasMatch(), qPrintable(reports[i]));
        // Report i carries a send count of (i+1)*10, i.e. 10, 20, ... 100. The received count
        // never goes down and never exceeds what was sent.
        QCOMPARE(m.captured(1).toInt(), (i + 1) * 10);
        const int received = m.captured(2).toInt();
        QVERIFY(received <= (i + 1) * 10 && received >= lastReceived);
        lastReceived = received;
    }

    // A stop drops the reports still to come.
    btn("btnStartKeyChannelTest")->click();
    // The pause allows exactly one report of the new run before the stop.
    app->settle(300); // the first report only
    btn("btnStopKeyChannelTest")->click();
    app->settle(2600);
    // Eleven: the ten from the first run plus the single report sent before the stop.
    QCOMPARE(linesStarting(*app, "KeyManager_KeyCommTest:").size(), 11);

    // By serial number.
    w<QCheckBox>("chkKeyOtherSN")->setChecked(true);
    edt("edtKeyOtherSN")->setText("100000000003");
    btn("btnStartKeyChannelTest")->click();
    app->settle(300);
    // value(0) yields an empty string when no serial report arrived, so the startsWith check fails
    // instead of indexing out of range.
    QVERIFY(linesStarting(*app, "KeyManager_KeyCommTestSN:").value(0).startsWith(
        "KeyManager_KeyCommTestSN:KeySN=100000000003,SendTimes=10,"));
}

void TestKeypadPages::commTestOfAnAbsentKeypad()
{
    keypadId()->setValue(9);
    btn("btnStartKeyChannelTest")->click();
    app->settle(300);
    // An absent keypad still yields one report, with nothing received and both signal strengths 0.
    QCOMPARE(linesStarting(*app, "KeyManager_KeyCommTest:"),
             QStringList({"KeyManager_KeyCommTest:KeyID=9,SendTimes=10,ReceiveTimes=0,BaseRSSI=0,KeyRSSI=0"}));
}

void TestKeypadPages::modelInfoBothForms()
{
    btn("btnReadKeyHInfo")->click();
    app->settle();
    // Each keypad answers with both forms, plain before Ex, in keypad order.
    QCOMPARE(linesStarting(*app, "KeyModelInfo"),
             QStringList({"KeyModelInfo: KeyID=1,HModel=5,HVer=21,SVer=318,HSerial=100000000001",
                          "KeyModelInfoEx: KeyID=1,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000001",
                          "KeyModelInfo: KeyID=2,HModel=5,HVer=21,SVer=318,HSerial=100000000002",
                          "KeyModelInfoEx: KeyID=2,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000002",
                          "KeyModelInfo: KeyID=3,HModel=5,HVer=21,SVer=318,HSerial=100000000003",
                          "KeyModelInfoEx: KeyID=3,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000003"}));
}

void TestKeypadPages::renumberingAndPairing()
{
    // Every keypad's number goes up by 10.
    cbb("cbbKeyIDPlus")->setCurrentIndex(1);
    spe("speKeyIDValue")->setValue(10);
    btn("btnSetMatchIDChannel")->click();
    // Within the range 11..12, the keypad with serial ...003 is out of it: unchanged.
    cbb("cbbKeyZoneMode")->setCurrentIndex(1);
    spe("speKeyIDMin")->setValue(11);
    spe("speKeyIDMax")->setValue(12);
    // Plus item 3 with serial ...002 and value 500 moves only that keypad, now 12, to 500. Keypad
    // 11 is in range but has another serial, so it keeps its number.
    cbb("cbbKeyIDPlus")->setCurrentIndex(3);
    edt("edtKeySN")->setText("100000000002");
    spe("speKeyIDValue")->setValue(500);
    btn("btnSetMatchIDChannel")->click();
    btn("btnReadKeypadSet")->click();
    app->settle();
    QStringList ids;
    for (const QString &l : linesStarting(*app, "KeyConfigMatchMode: "))
        ids.append(l.section(',', 0, 0).section('=', 1));
    QCOMPARE(ids, QStringList({"11", "500", "13"}));

    // Quick pairing from 101 renumbers the keypads of the room again (their
    // holders are the demo keypads 11, 500 and 13 now).
    demoMode(QStringLiteral("11,500,13"));
    AppFixture::choose(cbb("cbbMatchMode"), 1);
    spe("seMatchBeginKeyID")->setValue(101);
    btn("btnEnterMate")->click();
    // Pairing runs for a while before it is ended, so each keypad can take its new number.
    app->settle(1000);
    btn("btnExitMate")->click();
    btn("btnReadKeypadSet")->click();
    app->settle();
    ids.clear();
    // mid(3) skips the three lines from the earlier read, so only the read after pairing is
    // compared: numbers are given from 101 upward, in order.
    for (const QString &l : linesStarting(*app, "KeyConfigMatchMode: ").mid(3))
        ids.append(l.section(',', 0, 0).section('=', 1));
    QCOMPARE(ids, QStringList({"101", "102", "103"}));
}

QTEST_MAIN(TestKeypadPages)
#include "tst_keypadpages.moc"
