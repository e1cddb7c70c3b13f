// The base-station management pages: what each button sends, the key-range
// check, the report lines and the controls they fill, the CRS2 and
// quick-pairing visibility rules, the whitelist and EVM commands, and round
// trips against one and two virtual base stations.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "app/LogListModel.h"
#include "base/TBaseAddSetPage.h"
#include "base/TBaseCRS2Page.h"
#include "base/TBaseEVMPage.h"
#include "base/TBaseOtherPage.h"
#include "base/TConnectBasePage.h"
#include "sdk/sim/VirtualBus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>

using Action = std::function<void()>;
// Registers the callable type so rows can carry a lambda that raises a signal or sets controls.
Q_DECLARE_METATYPE(Action)

namespace {

// Indices into cbbProtocolType for chooseProtocol; the fixture's settings start with
// ProtocolType=3, and kCrs2 is the index under which the CRS2 controls show.
constexpr int kGeneral = 3;
constexpr int kCrs2 = 4;

// Finds a child of the main window by object name and type; a missing control ends the whole run
// through qFatal instead of letting a test use a null pointer.
template<typename T>
T *w(const QString &name)
{
    T *found = frmMain->findChild<T *>(name);
    if (!found)
        qFatal("control %s not found", qPrintable(name));
    return found;
}

// Short lookups by control type, all through w, so each fails the same way on a wrong name.
QPushButton *btn(const QString &name) { return w<QPushButton>(name); }
TSpinEdit *spe(const QString &name) { return w<TSpinEdit>(name); }
QComboBox *cbb(const QString &name) { return w<QComboBox>(name); }
QLineEdit *edt(const QString &name) { return w<QLineEdit>(name); }

// The connection's record of calls and property writes as text, such as "baseManage.GetConfig(0)";
// tests compare its last entry, or the whole list after ClearJournal.
QStringList journal() { return frmMain->baseConnection->Journal(); }

void chooseProtocol(int index)
{
    // Goes through AppFixture::choose so the protocol box's handlers run and show or hide the CRS2
    // controls.
    AppFixture::choose(frmMain->cbbProtocolType, index);
}

// Log lines written since `before` lines were there, oldest first.
QStringList newLines(const AppFixture &app, qsizetype before)
{
    // Because logTexts is oldest first, the lines added since the count was taken are the ones
    // from index `before` on.
    return app.logTexts().mid(before);
}

// Lines of the log that start with `prefix`, oldest first.
QStringList linesStarting(const AppFixture &app, const QString &prefix)
{
    // Keeps the matching lines in log order, so a comparison also checks the order in which the
    // lines arrived.
    QStringList out;
    for (const QString &line : app.logTexts()) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

// Attaches the virtual base stations `ids` (connecting with "0").
void connectBases(AppFixture &app, const QList<int> &ids)
{
    // The base IDs are set on the simulation before connecting; settle then lets the stations come
    // online, after which speBaseID holds the last one.
    frmMain->baseConnection->simulation()->setBaseIds(ids);
    frmMain->connectPage->edtBaseId->setText(QStringLiteral("0"));
    frmMain->connectPage->btnConnectBase->click();
    app.settle();
}

} // namespace

class TestBasePages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonsSend_data();
    void buttonsSend();
    void keyRangeCheck_data();
    void keyRangeCheck();
    void addConfigMatchModeFollowsProtocol();

    void reportLines_data();
    void reportLines();
    void eventsFillControls();
    void valuesOutsideTheItems();
    void controlsBeforeOrAfterTheLine_data();
    void controlsBeforeOrAfterTheLine();

    void crs2PanelsFollowProtocol();
    void alternativesShareOneCell();
    void quickPairingFields_data();
    void quickPairingFields();
    void pairingSetsProperties_data();
    void pairingSetsProperties();
    void stateLines_data();
    void stateLines();

    void whitelistList_data();
    void whitelistList();
    void whitelistDemoBoxRunsConnectionDemoHandler();
    void evmCommands();

    void roundTripOneBase_data();
    void roundTripOneBase();
    void roundTripTwoBases();
    void pageAddressedReadsAskOneBase();
    void pairingOnVirtualBase_data();
    void pairingOnVirtualBase();
    void stopMatchDropsPendingKeypads();
    void channelEvaluation();
    void whitelistOnVirtualBase();
    void evmOnVirtualBase();
    void hardwareInfoBothForms();

private:
    // A fresh fixture for each test function, made in init and deleted in cleanup.
    AppFixture *app = nullptr;
};

void TestBasePages::init()
{
    // Each test function gets its own program folder and windows, starting with ProtocolType=3 so
    // the non-CRS2 layout is shown.
    app = new AppFixture("[Connect]\nProtocolType=3\n");
    app->create();
    app->settle();
    // Discarding startup messages means every takeMessages check sees only what the test itself
    // caused.
    app->takeMessages();
}

void TestBasePages::cleanup()
{
    // Deleting the fixture removes its windows and its temporary folder before the next test
    // function starts.
    delete app;
    app = nullptr;
}

// ---------------------------------------------------------------- buttons

void TestBasePages::buttonsSend_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");   // last journal line
    QTest::addColumn<QString>("logLine"); // the button's own line, or empty

    // Reads address base 0 whatever speBaseID shows (7 here); writes speBaseID.
    auto row = [](const char *button, const char *call, const char *log = "") {
        // The button's object name doubles as the row tag, so a failure names the button; call is
        // read as UTF-8 and the log line as Latin-1.
        QTest::newRow(button) << QString::fromLatin1(button) << QString::fromUtf8(call) << QString::fromLatin1(log);
    };
    row("btnReadBaseSet", "baseManage.GetConfig(0)");
    // Write rows carry the page's untouched control values after the base ID; keyRangeCheck and
    // the round trips below change some of them.
    row("btnWriteBaseSet", "baseManage.SetConfig(7,1,1,1,200,0)");
    row("btnReadVoteSysIdent", "baseManage.GetBasicFeature(0)");
    row("btnWriteVoteSysIdent", "baseManage.SetBasicFeature(7,0,10,0,0,0)");
    row("btnGetKeyLanguage", "baseManage.GetKeyLanguage(0)");
    row("btnSetKeyLanguage", "baseManage.SetKeyLanguage(7,0)");
    row("btnGetKeyVibration", "baseManage.GetKeyVibration(0)");
    row("btnSetKeyVibration", "baseManage.SetKeyVibration(7,0)");
    row("btnGetCheckCodeFirst", "baseManage.GetCheckCodeFirst(0)");
    row("btnSetCheckCodeFirst", "baseManage.SetCheckCodeFirst(7,0)");
    row("btnGetKeyIDHide", "baseManage.GetKeyIDHide(0)");
    row("btnSetKeyIDHide", "baseManage.SetKeyIDHide(7,0)");
    row("btnGetKeySharesShow", "baseManage.GetKeySharesShow(0)");
    row("btnSetKeySharesShow", "baseManage.SetKeySharesShow(7,0)");
    row("btnGetEnabledHomework", "baseManage.GetEnabledHomework(0)");
    row("btnSetEnabledHomework", "baseManage.SetEnabledHomework(7,0)");
    row("btnGetTimedListenVoteAttrib", "baseManage.GetTimedListenVoteAttrib(0)");
    row("btnSetTimedListenVoteAttrib", "baseManage.SetTimedListenVoteAttrib(7,0)");
    row("btnGetAttSignalTimes", "baseManage.GetAttSignalTimes(0)");
    row("btnSetAttSignalTimes", "baseManage.SetAttSignalTimes(7,3)");
    row("btnGetAttSignalPower", "baseManage.GetAttSignalPower(0)");
    row("btnSetAttSignalPower", "baseManage.SetAttSignalPower(7,1)");
    row("btnGetKeyNotPowerOff", "baseManage.GetKeyNotPowerOff(0)");
    row("btnSetKeyNotPowerOff", "baseManage.SetKeyNotPowerOff(7,0)");
    row("btnGetAttRemoveSameInSeconds", "baseManage.GetAttRemoveSameInSeconds(0)");
    row("btnSetAttRemoveSameInSeconds", "baseManage.SetAttRemoveSameInSeconds(7,0)");
    row("btnGetAddConfig", "baseManage.GetAddConfig(0)");
    row("btnSetAddConfig", "baseManage.SetAddConfig(7,1,\"\")");
    row("btnGetBaseTime", "baseManage.GetBaseTime(0)");
    row("btnSetBaseTime", "baseManage.SetBaseTime(7,\"12:13:14\")");
    row("btnGetRFAttenuationValues", "baseManage.GetRFAttenuationValues(0)");
    row("btnSetRFAttenuationValues", "baseManage.SetRFAttenuationValues(7,0,0)");
    row("btnGetCRS2AutoModeSettings", "baseManage.GetCRS2AutoModeSettings(0)");
    row("btnSetCRS2AutoModeSettings", "baseManage.SetCRS2AutoModeSettings(7,0,0,0)");
    row("btnReadBaseHInfo", "baseManage.GetModelInfo(0)");
    row("btnGetBaseIPAddress", "baseManage.GetIPAddress(0)");
    row("btnSetBaseIPAddress", "baseManage.SetIPAddress(7,\"200.200.100.251\")");
    row("btnGetBaseMACAddress", "baseManage.GetMACAddress(0)");
    row("btnSetBaseMACAddress", "baseManage.SetMACAddress(7,\"00-23-5A-15-99-42\")");
    row("btnGetBaseSubnetMask", "baseManage.GetSubnetMask(0)");
    row("btnSetBaseSubnetMask", "baseManage.SetSubnetMask(7,\"255.255.255.0\")");
    row("btnBaseGetGatewayAddress", "baseManage.GetGatewayAddress(0)");
    row("btnSetBaseGatewayAddress", "baseManage.SetGatewayAddress(7,\"200.200.100.1\")");
    // These reads ask the page's base station only.
    row("btnGetMultichannel", "baseManage.GetMultichannel(7)");
    // The six rows from btnExitMate on are the only ones whose button writes a line of its own;
    // four of those lines carry a state taken from OverrideResult.
    row("btnSetMultichannel", "baseManage.SetMultichannel(7,-1,-1,4,1,3,5,7)");
    row("btnGetEnabledMobileBase", "baseManage.GetEnabledMobileBase(7)");
    row("btnSetEnabledMobileBase", "baseManage.SetEnabledMobileBase(7,0)");
    row("btnGetBaseRouterName", "baseManage.GetRouterName(0)");
    row("btnSetBaseRouterName", "baseManage.SetRouterName(7,1,\"\")");
    row("btnGetBaseRouterPwd", "baseManage.GetRouterPwd(0)");
    row("btnSetBaseRouterPwd", "baseManage.SetRouterPwd(7,1,1,\"\")");
    row("btnIntoRFTestMode", "baseManage.SetTestMode(7,1,1)");
    row("btnExitRFTestMode", "baseManage.SetTestMode(7,2,1)");
    row("btnEnterBootLoader", "baseManage.EnterBootLoader(7)");
    row("btnAutoChangeChannel", "baseManage.AutoChangeChannel(7)");
    row("btnExitMate", "baseManage.StopMatch()", "Base StopMatch State=0");
    row("btnEnterEstimateChannel", "baseManage.StartChannelEvaluate(7)", "Base StartChannelEvaluate  State=0");
    row("btnExitEstimateChannel", "baseManage.StopChannelEvaluate()", "Base StopChannelEvaluate  State=0");
    row("btnBaseGetZoneKeySN", "baseManage.GetZoneKeySN(7)", "baseManage.GetZoneKeySN");
    // The whitelist memo starts with one line, which goes out as a one-entry list.
    row("btnBaseSetZoneKeySN", "baseManage.SetZoneKeySN(7,[\"1234567890\"])", "baseManage.SetZoneKeySN");
    row("btnSendEVMCmd", "baseManage.SendEVMCmd(7,48,\"201710,50,1\")", "baseManage.SendEVMCmd =0");
}

// Clicks one button, then checks the last journal entry, the exact lines it logged and that no
// message box came up.
void TestBasePages::buttonsSend()
{
    QFETCH(QString, button);
    QFETCH(QString, call);
    QFETCH(QString, logLine);
    // Base 7 is not attached: states come from the override, not the link.
    frmMain->speBaseID->setValue(7);
    // These four are the operations whose lines in the rows above include a state; setting each
    // result to "0" makes those lines fixed.
    for (const char *op : {"StopMatch", "StartChannelEvaluate", "StopChannelEvaluate", "SendEVMCmd"})
        frmMain->baseConnection->OverrideResult(QStringLiteral("baseManage.") + QLatin1String(op), QStringLiteral("0"));
    const qsizetype lines = app->logTexts().size();
    btn(button)->click();
    QCOMPARE(journal().last(), call);
    const QStringList written = newLines(*app, lines);
    // An empty logLine stands for a button that must not write any line.
    QCOMPARE(written, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    QVERIFY(app->takeMessages().isEmpty());
}

// Start greater than end is refused; equal or ascending bounds go out.
void TestBasePages::keyRangeCheck_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("sent");
    QTest::newRow("reversed") << 200 << 1 << false;
    QTest::newRow("equal") << 5 << 5 << true;
    QTest::newRow("ordered") << 1 << 2 << true;
}

void TestBasePages::keyRangeCheck()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, sent);
    spe(QStringLiteral("speStartKeypad"))->setValue(first);
    spe(QStringLiteral("speEndKeypad"))->setValue(last);
    // Clearing the journal first lets the filter count only the SetConfig calls from this click.
    frmMain->baseConnection->ClearJournal();
    const qsizetype lines = app->logTexts().size();
    btn(QStringLiteral("btnWriteBaseSet"))->click();
    const QStringList calls = journal().filter(QStringLiteral("baseManage.SetConfig("));
    QCOMPARE(calls.size(), sent ? 1 : 0);
    // A refused range shows MsgBaseKeyScopeError from the current language pack; an accepted one
    // shows no box.
    QCOMPARE(app->takeMessages(),
             sent ? QStringList() : QStringList{frmMain->LangMsg(QStringLiteral("MsgBaseKeyScopeError"))});
    QCOMPARE(app->logTexts().size(), lines); // nothing is logged either way
}

// Under General the sent match mode is cbbBaseMatchMode's index plus one (1 gives 2); under CRS2
// it is cbbBaseMatchModeCRS2's index plus one (2 gives 3). The journal shows the name's quotes
// escaped as \".
void TestBasePages::addConfigMatchModeFollowsProtocol()
{
    frmMain->speBaseID->setValue(2);
    cbb(QStringLiteral("cbbBaseMatchMode"))->setCurrentIndex(1);
    cbb(QStringLiteral("cbbBaseMatchModeCRS2"))->setCurrentIndex(2);
    edt(QStringLiteral("edtBaseName"))->setText(QStringLiteral("Hall \"A\""));
    btn(QStringLiteral("btnSetAddConfig"))->click();
    QCOMPARE(journal().last(), QStringLiteral("baseManage.SetAddConfig(2,2,\"Hall \\\"A\\\"\")"));
    chooseProtocol(kCrs2);
    btn(QStringLiteral("btnSetAddConfig"))->click();
    QCOMPARE(journal().last(), QStringLiteral("baseManage.SetAddConfig(2,3,\"Hall \\\"A\\\"\")"));

    // A reported name longer than the 16 characters one may type is shown
    // and written back whole.
    chooseProtocol(kGeneral);
    // The report puts the 19-character name into edtBaseName and selects match mode 1 as index 0,
    // so the write that follows sends 1 and the whole name.
    emit frmMain->baseManage->OnBaseAddConfig(1, 1, QStringLiteral("Assembly hall north"));
    QCOMPARE(edt(QStringLiteral("edtBaseName"))->text(), QStringLiteral("Assembly hall north"));
    btn(QStringLiteral("btnSetAddConfig"))->click();
    QCOMPARE(journal().last(), QStringLiteral("baseManage.SetAddConfig(2,1,\"Assembly hall north\")"));
}

// ---------------------------------------------------------------- report lines

void TestBasePages::reportLines_data()
{
    // Each row emits one baseManage signal directly, without any link, and lists every line the
    // handler must log, oldest first.
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QStringList>("lines");
    // Looks frmMain up only when a row's action runs in the test body, after init has made the
    // windows, and not while this table is built.
    auto m = [] { return frmMain->baseManage; };
    using sdk::Bool16;

    // Power 1 and 0 get a word after the value; an unknown value such as 7 gets none.
    QTest::newRow("BaseConfig full power") << Action([=] { emit m()->OnBaseConfig(3, 9, 1, 200, 1); })
                                           << QStringList{"BaseConfig: BaseID=3,BaseChannel=9,KeyIDMin=1,KeyIDMax=200,RFPower=1 Full power"};
    QTest::newRow("BaseConfig default power") << Action([=] { emit m()->OnBaseConfig(1, 1, 5, 5, 0); })
                                              << QStringList{"BaseConfig: BaseID=1,BaseChannel=1,KeyIDMin=5,KeyIDMax=5,RFPower=0 Defualt power"};
    QTest::newRow("BaseConfig unknown power") << Action([=] { emit m()->OnBaseConfig(1, 1, 1, 2, 7); })
                                              << QStringList{"BaseConfig: BaseID=1,BaseChannel=1,KeyIDMin=1,KeyIDMax=2,RFPower=7"};
    // The signal's arguments come as base ID, report mode, key-off time, backlight mode, buzzer
    // mode and commit mode; the handler logs them in three lines in another order: buzzer and
    // commit, off time and backlight, then base ID and report mode.
    QTest::newRow("BasicFeature words")
        << Action([=] { emit m()->OnBasicFeature(1, 2, 255, 2, 1, 0); })
        << QStringList{"BasicFeature: BuzzerMode=1 Open buzzer,CommitMode=0 Press submit key or \"Ok\" key to submit",
                       "BasicFeature: KeyOffTime=255 Never Auto Close,BackLightMode=2 Close backLight when submit success,otherwise, keep bright, until poll end",
                       "BasicFeature: BaseID=1,KeyReportMode=2 Report when poll"};
    QTest::newRow("BasicFeature other words")
        << Action([=] { emit m()->OnBasicFeature(2, 3, 0, 3, 0, 1); })
        << QStringList{"BasicFeature: BuzzerMode=0 Close buzzer,CommitMode=1 Delay auto submit",
                       "BasicFeature: KeyOffTime=0 Defualt keyOffTime,BackLightMode=3 Always bright",
                       "BasicFeature: BaseID=2,KeyReportMode=3 Report when standby and poll"};
    // Both 254 and 10 take the word "Minute", while 255 and 0 have words of their own.
    QTest::newRow("BasicFeature minutes and first modes")
        << Action([=] { emit m()->OnBasicFeature(1, 1, 254, 1, 1, 1); })
        << QStringList{"BasicFeature: BuzzerMode=1 Open buzzer,CommitMode=1 Delay auto submit",
                       "BasicFeature: KeyOffTime=254 Minute,BackLightMode=1 Light backlight when press key",
                       "BasicFeature: BaseID=1,KeyReportMode=1 Report when standby"};
    // Values with no word, such as buzzer 2, commit -1, off time 256 and backlight 4, are logged
    // as bare numbers.
    QTest::newRow("BasicFeature values without words")
        << Action([=] { emit m()->OnBasicFeature(1, -1, 256, 4, 2, -1); })
        << QStringList{"BasicFeature: BuzzerMode=2,CommitMode=-1", "BasicFeature: KeyOffTime=256,BackLightMode=4",
                       "BasicFeature: BaseID=1,KeyReportMode=-1"};
    QTest::newRow("BasicFeature no report, backlight off")
        << Action([=] { emit m()->OnBasicFeature(1, 0, 10, 0, 0, 0); })
        << QStringList{"BasicFeature: BuzzerMode=0 Close buzzer,CommitMode=0 Press submit key or \"Ok\" key to submit",
                       "BasicFeature: KeyOffTime=10 Minute,BackLightMode=0 Close backLight",
                       "BasicFeature: BaseID=1,KeyReportMode=0 No report"};
    QTest::newRow("BaseModelInfo") << Action([=] { emit m()->OnBaseModelInfo(1, 2, 12, 205, "3000000001"); })
                                   << QStringList{"BaseModelInfo: BaseID=1,HModel=2,HVer=12,SVer=205,HSerial=3000000001"};
    QTest::newRow("BaseModelInfoEx") << Action([=] { emit m()->OnBaseModelInfoEx(1, 2, "1.2", "2.05", "X"); })
                                     << QStringList{"BaseModelInfoEx: BaseID=1,HModel=2,HVer=1.2,SVer=2.05,HSerial=X"};
    QTest::newRow("KeyLanguage") << Action([=] { emit m()->OnKeyLanguage(1, 1); }) << QStringList{"KeyLanguage:BaseID=1,Language=1"};
    QTest::newRow("KeyVibration") << Action([=] { emit m()->OnKeyVibration(2, 5); }) << QStringList{"KeyVibration:BaseID=2,Vibration=5"};
    QTest::newRow("CheckCodeFirst") << Action([=] { emit m()->OnCheckCodeFirst(1, 2); }) << QStringList{"CheckCodeFirst:BaseID=1,CheckMode=2"};
    QTest::newRow("KeyIDHide") << Action([=] { emit m()->OnKeyIDHide(1, 1); }) << QStringList{"baseManage_KeyIDHide:BaseID=1,KeyIDHide=1"};
    QTest::newRow("KeySharesShow") << Action([=] { emit m()->OnKeySharesShow(1, 1); })
                                   << QStringList{"baseManage_KeySharesShow:BaseID=1,SharesShow=1"};
    QTest::newRow("EnabledHomework") << Action([=] { emit m()->OnEnabledHomework(1, 1); })
                                     << QStringList{"baseManage_EnabledHomework:BaseID=1,EnabledHomework=1"};
    QTest::newRow("TimedListenVoteAttrib") << Action([=] { emit m()->OnTimedListenVoteAttrib(1, -1); })
                                           << QStringList{"TimedListenVoteAttrib: BaseID=1,Status=-1"};
    QTest::newRow("AttSignalTimes") << Action([=] { emit m()->OnAttSignalTimes(1, 2); })
                                    << QStringList{"baseManage_AttSignalTimes:BaseID=1,SignalTimes=2"};
    QTest::newRow("AttSignalPower") << Action([=] { emit m()->OnAttSignalPower(1, 6); })
                                    << QStringList{"baseManage_AttSignalPower:BaseID=1,SignalPower=6"};
    QTest::newRow("KeyNotPowerOff") << Action([=] { emit m()->OnKeyNotPowerOff(1, -1); })
                                    << QStringList{"KeyNotPowerOff:BaseID=1,NotPowerOff=-1"};
    QTest::newRow("AttRemoveSameInSeconds") << Action([=] { emit m()->OnAttRemoveSameInSeconds(1, 4); })
                                            << QStringList{"baseManage_AttRemoveSameInSeconds:BaseID=1,AttRemoveSameInSeconds=4"};
    QTest::newRow("BaseAddConfig") << Action([=] { emit m()->OnBaseAddConfig(1, 2, "Hall A"); })
                                   << QStringList{"baseManageBase:AddConfig BaseID=1,MatchMode=2,BaseName=Hall A"};
    QTest::newRow("BaseTime") << Action([=] { emit m()->OnBaseTime(1, "08:00:05"); })
                              << QStringList{"baseManageBaseTime:BaseID=1,Time=08:00:05"};
    QTest::newRow("RFAttenuationValues") << Action([=] { emit m()->OnRFAttenuationValues(1, 3, 31); })
                                         << QStringList{"baseManage_RFAttenuationValues: BaseID=1,Att1=3,Att2=31"};
    QTest::newRow("CRS2AutoModeSettings") << Action([=] { emit m()->OnCRS2AutoModeSettings(1, 1, 0, 1); })
                                          << QStringList{"baseManage_CRS2AutoModeSettings:BaseID=1,Attn=1,Report=0,Beacon=1"};
    QTest::newRow("BaseIPAddress") << Action([=] { emit m()->OnBaseIPAddress(1, "10.0.0.2"); })
                                   << QStringList{"BaseIPAddress: BaseID=1,Address=10.0.0.2"};
    QTest::newRow("BaseMACAddress") << Action([=] { emit m()->OnBaseMACAddress(1, "00-11"); })
                                    << QStringList{"BaseMACAddress: BaseID=1,Address=00-11"};
    QTest::newRow("BaseSubnetMask") << Action([=] { emit m()->OnBaseSubnetMask(1, "255.0.0.0"); })
                                    << QStringList{"BaseSubnetMask: BaseID=1,Mask=255.0.0.0"};
    QTest::newRow("BaseGatewayAddress") << Action([=] { emit m()->OnBaseGatewayAddress(1, "10.0.0.1"); })
                                        << QStringList{"BaseGatewayAddress: BaseID=1,Address=10.0.0.1"};
    // Any non-zero raw Bool16, here -1 or 5, logs as 1, and out-of-range numbers such as ChNumber
    // 9 and Ch2 300 are logged unchanged, unlike the clamped controls in eventsFillControls.
    QTest::newRow("BaseMultichannel -1 and 9")
        << Action([=] { emit m()->OnBaseMultichannel(1, Bool16::fromRaw(-1), Bool16(false), 9, 1, 300, 5, 0); })
        << QStringList{"baseManage:BaseMultichannel BaseID=1,EnabledRelay=1,EnabledKeyApplyRelay=0,ChNumber=9,Ch1=1,Ch2=300,Ch3=5,Ch4=0"};
    QTest::newRow("BaseMultichannel any non-zero")
        << Action([=] { emit m()->OnBaseMultichannel(2, Bool16::fromRaw(5), Bool16::fromRaw(1), 2, 1, 3, 5, 7); })
        << QStringList{"baseManage:BaseMultichannel BaseID=2,EnabledRelay=1,EnabledKeyApplyRelay=1,ChNumber=2,Ch1=1,Ch2=3,Ch3=5,Ch4=7"};
    QTest::newRow("BaseEnabledMobileBase off") << Action([=] { emit m()->OnBaseEnabledMobileBase(2, Bool16(false)); })
                                               << QStringList{"BaseEnabledMobileBase:BaseID=2, Enabled=0"};
    QTest::newRow("BaseEnabledMobileBase on") << Action([=] { emit m()->OnBaseEnabledMobileBase(2, Bool16::fromRaw(-1)); })
                                              << QStringList{"BaseEnabledMobileBase:BaseID=2, Enabled=1"};
    QTest::newRow("RouterName") << Action([=] { emit m()->OnRouterName(1, 3, "Room 1"); })
                                << QStringList{"baseManage_RouterName: BaseID=1,BaseMode=3,RouterName=Room 1"};
    QTest::newRow("RouterPwd") << Action([=] { emit m()->OnRouterPwd(1, 4, 5, "secret123"); })
                               << QStringList{"baseManage_RouterPwd: BaseID=1,AuthMode=4,EncryMode=5,RouterPwd=secret123"};
    QTest::newRow("EVMCmd") << Action([=] { emit m()->OnEVMCmd(1, 52, 0, "1,ABC"); })
                            << QStringList{"baseManage_EVMCmd:BaseID=1,Cmd=52,Status=0,Value=1,ABC"};
    QTest::newRow("TestMode") << Action([=] { emit m()->OnTestMode(1, 2); }) << QStringList{"baseManage_TestMode: BaseID=1,Mode=2"};
    QTest::newRow("BaseBootLoader") << Action([=] { emit m()->OnBaseBootLoader(1, 1); })
                                    << QStringList{"BaseBootLoader:BaseID=1,LoaderState=1"};
    QTest::newRow("MatchStatus") << Action([=] { emit m()->OnMatchStatus(11, 5, 21, 318, "100000000001"); })
                                 << QStringList{"baseManage_MatchStatus: KeyID=11,HModel=5,HVer=21,SVer=318,HSerial=100000000001"};
    QTest::newRow("MatchStatusEx") << Action([=] { emit m()->OnMatchStatusEx(11, 5, "2.1", "3.18", "100000000001"); })
                                   << QStringList{"baseManage_MatchStatusEx: KeyID=11,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000001"};
    QTest::newRow("MatchStatusPwd") << Action([=] { emit m()->OnMatchStatusPwd("100000000001", 5, "2.1", "3.18", "123"); })
                                    << QStringList{"baseManage_MatchStatusPwd: KeySN=100000000001,HModel=5,HVer=2.1,SVer=3.18,Pwd=123"};
    QTest::newRow("BaseMatchCode") << Action([=] { emit m()->OnBaseMatchCode(1, "3000000001"); })
                                   << QStringList{"baseManage_BaseMatchCode:BaseID=1,MatchCode=3000000001"};
    QTest::newRow("ChannelEvaluate") << Action([=] { emit m()->OnChannelEvaluate(1, 7, 60, 31); })
                                     << QStringList{"BaseChannelEvaluate:BaseID=1,ChannelNo=7,RssiMax=60,RssiAvg=31"};
    QTest::newRow("ChannelInterference") << Action([=] { emit m()->OnChannelInterference(1, 7); })
                                         << QStringList{"ChannelInterference:BaseID=1,ChannelNo=7"};
    QTest::newRow("ChannelAutoChange") << Action([=] { emit m()->OnChannelAutoChange(2, 12); })
                                       << QStringList{"ChannelAutoChange:BaseID=2,ChannelNo=12"};
    QTest::newRow("ZoneKeySNSetStatus") << Action([=] { emit m()->OnZoneKeySNSetStatus(1, -2); })
                                        << QStringList{"baseManage_ZoneKeySNSetStatus:BaseID=1,Status=-2"};
    // An empty list logs a single line with "KeySNs=Null" joined straight to the base ID; a list
    // logs a header line and then one line per entry with its index.
    QTest::newRow("ZoneKeySN without list") << Action([=] { emit m()->OnZoneKeySN(3, {}); })
                                            << QStringList{"baseManage_ZoneKeySN:BaseID=3KeySNs=Null"};
    QTest::newRow("ZoneKeySN with two")
        << Action([=] { emit m()->OnZoneKeySN(1, {"1250000344", "1250000345"}); })
        << QStringList{"baseManage_ZoneKeySN:BaseID=1", "KeySNs[0]=1250000344", "KeySNs[1]=1250000345"};
}

void TestBasePages::reportLines()
{
    QFETCH(Action, raise);
    QFETCH(QStringList, lines);
    // Counting first makes the comparison cover exactly the lines this one signal added.
    const qsizetype before = app->logTexts().size();
    raise();
    QCOMPARE(newLines(*app, before), lines);
}

// Reports set the page's controls, and each spin box keeps a value outside its limits at the
// nearest limit.
void TestBasePages::eventsFillControls()
{
    frmMain->speBaseID->setValue(4);
    // Base ID 40 becomes 32, channel 300 becomes 255 and the last key 12000 becomes 9999; the
    // reported base ID goes to speNewBaseID while speBaseID keeps 4.
    emit frmMain->baseManage->OnBaseConfig(40, 300, 3, 12000, 2);
    QCOMPARE(spe(QStringLiteral("speNewBaseID"))->value(), 32); // clamped, and not speBaseID
    QCOMPARE(frmMain->speBaseID->value(), 4);
    QCOMPARE(spe(QStringLiteral("speChannel"))->value(), 255);
    QCOMPARE(spe(QStringLiteral("speStartKeypad"))->value(), 3);
    QCOMPARE(spe(QStringLiteral("speEndKeypad"))->value(), 9999);
    QCOMPARE(cbb(QStringLiteral("cbbRFPower"))->currentIndex(), 2);

    // Report mode 3, backlight 2, buzzer 1 and commit 1 select the same indices, and the off time
    // of 300 stops at 255.
    emit frmMain->baseManage->OnBasicFeature(1, 3, 300, 2, 1, 1);
    QCOMPARE(cbb(QStringLiteral("cbbKeyReportMode"))->currentIndex(), 3);
    QCOMPARE(spe(QStringLiteral("speKeyOffTime"))->value(), 255);
    QCOMPARE(cbb(QStringLiteral("cbbBackLightMode"))->currentIndex(), 2);
    QCOMPARE(cbb(QStringLiteral("cbbBuzzerMode"))->currentIndex(), 1);
    QCOMPARE(cbb(QStringLiteral("cbbSubmitMode"))->currentIndex(), 1);

    // Nine signal times stop at 3 and a power of -3 rises to 0; the two-second value lies within
    // its range and stays.
    emit frmMain->baseManage->OnAttSignalTimes(1, 9);
    emit frmMain->baseManage->OnAttSignalPower(1, -3);
    emit frmMain->baseManage->OnAttRemoveSameInSeconds(1, 2);
    QCOMPARE(spe(QStringLiteral("speAttSignalTimes"))->value(), 3);
    QCOMPARE(spe(QStringLiteral("speAttSignalPower"))->value(), 0);
    QCOMPARE(spe(QStringLiteral("speAttRemoveSameInSeconds"))->value(), 2);

    // Att1 of 40 stops at 31.
    emit frmMain->baseManage->OnRFAttenuationValues(1, 40, 7);
    QCOMPARE(spe(QStringLiteral("speAtt1"))->value(), 31);
    QCOMPARE(spe(QStringLiteral("speAtt2"))->value(), 7);
    emit frmMain->baseManage->OnCRS2AutoModeSettings(1, 1, 0, 1);
    QCOMPARE(cbb(QStringLiteral("cbbCRS2SetAttn"))->currentIndex(), 1);
    QCOMPARE(cbb(QStringLiteral("cbbCRS2SetReport"))->currentIndex(), 0);
    QCOMPARE(cbb(QStringLiteral("cbbCrs2SetBeacon"))->currentIndex(), 1);

    // A reported match mode selects index - 1 of the non-CRS2 box, also under CRS2.
    chooseProtocol(kCrs2);
    // The reported mode 3 selects index 2 of the non-CRS2 box, while the CRS2 box stays at index
    // 0.
    emit frmMain->baseManage->OnBaseAddConfig(1, 3, QStringLiteral("North"));
    QCOMPARE(cbb(QStringLiteral("cbbBaseMatchMode"))->currentIndex(), 2);
    QCOMPARE(cbb(QStringLiteral("cbbBaseMatchModeCRS2"))->currentIndex(), 0);
    QCOMPARE(edt(QStringLiteral("edtBaseName"))->text(), QStringLiteral("North"));

    // Raw -1 selects index 1 and false index 0; nine channels stop at 4, channel 1 given as 0
    // rises to 1, and 256 stops at 255.
    emit frmMain->baseManage->OnBaseMultichannel(1, sdk::Bool16::fromRaw(-1), sdk::Bool16(false), 9, 0, 256, 5, 7);
    QCOMPARE(cbb(QStringLiteral("cbbEnabledRelay"))->currentIndex(), 1);
    QCOMPARE(cbb(QStringLiteral("cbbEnabledKeypadApplyRelay"))->currentIndex(), 0);
    QCOMPARE(spe(QStringLiteral("speChannelNumber"))->value(), 4);
    QCOMPARE(spe(QStringLiteral("speChannel1"))->value(), 1);
    QCOMPARE(spe(QStringLiteral("speChannel2"))->value(), 255);

    emit frmMain->baseManage->OnBaseEnabledMobileBase(1, sdk::Bool16::fromRaw(-1));
    QCOMPARE(cbb(QStringLiteral("cbbEnabledMobileBase"))->currentIndex(), 1);

    // Router, auth and encryption modes select the item whose text begins with the reported
    // number, here "3-BLE".
    emit frmMain->baseManage->OnRouterName(1, 3, QStringLiteral("Hall"));
    QCOMPARE(cbb(QStringLiteral("cbbBaseRouterBaseMode"))->currentText(), QStringLiteral("3-BLE"));
    QCOMPARE(edt(QStringLiteral("edtBaseRouterName"))->text(), QStringLiteral("Hall"));
    emit frmMain->baseManage->OnRouterPwd(1, 4, 5, QStringLiteral("12345678"));
    QCOMPARE(cbb(QStringLiteral("cbbBaseRouterAuthMode"))->currentText(), QStringLiteral("4-WPA2PSK"));
    QCOMPARE(cbb(QStringLiteral("cbbBaseRouterEncryMode"))->currentText(), QStringLiteral("5-AES"));
    QCOMPARE(edt(QStringLiteral("edtBaseRouterPwd"))->text(), QStringLiteral("12345678"));

    emit frmMain->baseManage->OnBaseMACAddress(1, QStringLiteral("00-00-00-00-00-01"));
    QCOMPARE(edt(QStringLiteral("edtBaseMACAddress"))->text(), QStringLiteral("00-00-00-00-00-01"));
}

void TestBasePages::valuesOutsideTheItems()
{
    // Outside the items: no selection.
    emit frmMain->baseManage->OnKeyVibration(1, 5);
    QCOMPARE(cbb(QStringLiteral("cbbKeyVibration"))->currentIndex(), -1);
    // Match mode 0 would be index -1 under the index-minus-one rule, so nothing is selected.
    emit frmMain->baseManage->OnBaseAddConfig(1, 0, QString());
    QCOMPARE(cbb(QStringLiteral("cbbBaseMatchMode"))->currentIndex(), -1);
    // The router mode items begin at 1 (index 2 sends 3 in the round trips), so mode 0 matches no
    // item.
    emit frmMain->baseManage->OnRouterName(1, 0, QString());
    QCOMPARE(cbb(QStringLiteral("cbbBaseRouterBaseMode"))->currentIndex(), -1);

    // "Only when >= 0": -1 leaves the box as it was; 3 is >= 0 but no item.
    auto *timed = cbb(QStringLiteral("cbbTimedListenVoteAttrib"));
    // Both boxes are set to 1 first, so a report that changes nothing can be told apart from one
    // that selects 0.
    auto *notOff = cbb(QStringLiteral("cbbKeyNotPowerOff"));
    timed->setCurrentIndex(1);
    notOff->setCurrentIndex(1);
    emit frmMain->baseManage->OnTimedListenVoteAttrib(1, -1);
    emit frmMain->baseManage->OnKeyNotPowerOff(1, -1);
    QCOMPARE(timed->currentIndex(), 1);
    QCOMPARE(notOff->currentIndex(), 1);
    emit frmMain->baseManage->OnTimedListenVoteAttrib(1, 0);
    emit frmMain->baseManage->OnKeyNotPowerOff(1, 3);
    QCOMPARE(timed->currentIndex(), 0);
    // The key-not-power-off box has no item 3, so a value of 3 clears the selection.
    QCOMPARE(notOff->currentIndex(), -1);

    // A write with no selection passes -1 (and the match mode 0).
    frmMain->speBaseID->setValue(1);
    // Vibration with nothing selected goes out as -1, and the match mode as 0, that is -1 plus
    // one.
    btn(QStringLiteral("btnSetKeyVibration"))->click();
    QCOMPARE(journal().last(), QStringLiteral("baseManage.SetKeyVibration(1,-1)"));
    btn(QStringLiteral("btnSetAddConfig"))->click();
    QCOMPARE(journal().last(), QStringLiteral("baseManage.SetAddConfig(1,0,\"\")"));
}

void TestBasePages::controlsBeforeOrAfterTheLine_data()
{
    // `before` tells whether the control already holds the reported value when the handler's log
    // line is inserted.
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("before");
    auto m = [] { return frmMain->baseManage; };
    QTest::newRow("base time before") << Action([=] { emit m()->OnBaseTime(1, "01:02:03"); }) << "edtBaseTime" << "01:02:03" << true;
    QTest::newRow("base name before") << Action([=] { emit m()->OnBaseAddConfig(1, 1, "B"); }) << "edtBaseName" << "B" << true;
    QTest::newRow("IP address after") << Action([=] { emit m()->OnBaseIPAddress(1, "1.2.3.4"); }) << "edtBaseIPAddress" << "1.2.3.4"
                                      << false;
    QTest::newRow("router name after") << Action([=] { emit m()->OnRouterName(1, 1, "R"); }) << "edtBaseRouterName" << "R" << false;
}

void TestBasePages::controlsBeforeOrAfterTheLine()
{
    QFETCH(Action, raise);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(bool, before);
    QLineEdit *e = edt(edit);
    QString seen = QStringLiteral("<no line>");
    // The lambda records the control's text at the moment the line arrives in the state model;
    // using the control as the context object ties the connection's lifetime to that control.
    QObject::connect(frmMain->StateModel(), &QAbstractItemModel::rowsInserted, e, [&]() { seen = e->text(); });
    raise();
    // Base time and base name are filled before their line is written, IP address and router name
    // only after it, yet all hold the value once the handler returns.
    QCOMPARE(seen == value, before);
    QCOMPARE(e->text(), value);
}

// ---------------------------------------------------------------- visibility

void TestBasePages::crs2PanelsFollowProtocol()
{
    // isVisibleTo checks visibility relative to the page, so the result does not depend on which
    // tab is current.
    auto *vote = w<QWidget>(QStringLiteral("tsVoteSysIdent"));
    auto *add = w<QWidget>(QStringLiteral("tsBaseAddSet"));
    auto check = [&](bool crs2) {
        QCOMPARE(w<QWidget>(QStringLiteral("pnlVoteSysIdentCRS2"))->isVisibleTo(vote), crs2);
        QCOMPARE(w<QWidget>(QStringLiteral("pnlCRS2AddConfig"))->isVisibleTo(add), crs2);
        QCOMPARE(cbb(QStringLiteral("cbbBaseMatchModeCRS2"))->isVisibleTo(add), crs2);
        QCOMPARE(cbb(QStringLiteral("cbbBaseMatchMode"))->isVisibleTo(add), !crs2);
        // Tab 9 of pgcBaseManager exists only for CRS2.
        QCOMPARE(frmMain->pgcBaseManager->isTabVisible(9), crs2);
    };
    check(false);
    chooseProtocol(kCrs2);
    check(true);
    // Index 1 is another protocol without CRS2, and it hides the CRS2 parts again.
    chooseProtocol(1);
    check(false);
}

void TestBasePages::alternativesShareOneCell()
{
    // The two match mode boxes take turns by protocol, so they sit in the same grid cell.
    auto *a = cbb(QStringLiteral("cbbBaseMatchMode"));
    auto *b = cbb(QStringLiteral("cbbBaseMatchModeCRS2"));
    QCOMPARE(a->parentWidget(), b->parentWidget());
    auto *grid = qobject_cast<QGridLayout *>(a->parentWidget()->layout());
    QVERIFY(grid);
    int ra, ca, rsa, csa, rb, cb, rsb, csb;
    // getItemPosition fills row, column, row span and column span; all four must be equal.
    grid->getItemPosition(grid->indexOf(a), &ra, &ca, &rsa, &csa);
    grid->getItemPosition(grid->indexOf(b), &rb, &cb, &rsb, &csb);
    QCOMPARE(QList<int>({ra, ca, rsa, csa}), QList<int>({rb, cb, rsb, csb}));
}

void TestBasePages::quickPairingFields_data()
{
    // Begin-number fields show in quick pairing under either protocol; the password fields show
    // only in quick pairing under CRS2.
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("begin");
    QTest::addColumn<bool>("pwd");
    QTest::newRow("normal, General") << kGeneral << 0 << false << false;
    QTest::newRow("quick, General") << kGeneral << 1 << true << false;
    QTest::newRow("normal, CRS2") << kCrs2 << 0 << false << false;
    QTest::newRow("quick, CRS2") << kCrs2 << 1 << true << true;
}

void TestBasePages::quickPairingFields()
{
    QFETCH(int, protocol);
    QFETCH(int, mode);
    QFETCH(bool, begin);
    QFETCH(bool, pwd);
    auto *page = w<QWidget>(QStringLiteral("tsBaseOther"));
    auto visible = [&](const char *name) { return w<QWidget>(QString::fromLatin1(name))->isVisibleTo(page); };
    // The mode first, then the protocol: the protocol change runs cbbMatchModeChange.
    AppFixture::choose(cbb(QStringLiteral("cbbMatchMode")), mode);
    // If the protocol were chosen first, the mode change would run on its own and the check would
    // not show that the protocol change runs cbbMatchModeChange.
    chooseProtocol(protocol);
    for (const char *name : {"lblMatchBeginKeyID", "seMatchBeginKeyID", "lblMatchBeginKeyIDTip"})
        QCOMPARE(visible(name), begin);
    for (const char *name : {"lblQuickMatchPwd", "edtQuickMatchPwd", "lblQuickMatchPwdTip"})
        QCOMPARE(visible(name), pwd);
    // Back to normal pairing hides them all.
    AppFixture::choose(cbb(QStringLiteral("cbbMatchMode")), 0);
    // After switching back to mode 0, both the begin-number and the password fields are hidden.
    QVERIFY(!visible("seMatchBeginKeyID"));
    QVERIFY(!visible("edtQuickMatchPwd"));
}

// ---------------------------------------------------------------- pairing

void TestBasePages::pairingSetsProperties_data()
{
    // Property writes are logged as "Name=value" before StartMatch; normal pairing sends begin 0
    // whatever the spin box shows, quick pairing sends 21, and under CRS2 quick the password goes
    // first.
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("normal sends begin 0") << kGeneral << 0
                                          << QStringList{"baseManage.MatchMode=0", "baseManage.MatchBeginKeyID=0",
                                                         "baseManage.StartMatch(2)"};
    QTest::newRow("normal under CRS2") << kCrs2 << 0
                                       << QStringList{"baseManage.MatchMode=0", "baseManage.MatchBeginKeyID=0",
                                                      "baseManage.StartMatch(2)"};
    QTest::newRow("quick, General: no code") << kGeneral << 1
                                             << QStringList{"baseManage.MatchMode=1", "baseManage.MatchBeginKeyID=21",
                                                            "baseManage.StartMatch(2)"};
    QTest::newRow("quick, CRS2: code first") << kCrs2 << 1
                                             << QStringList{"baseManage.MatchMode=1", "baseManage.QuickMatchPwd=\"123\"",
                                                            "baseManage.MatchBeginKeyID=21", "baseManage.StartMatch(2)"};
}

void TestBasePages::pairingSetsProperties()
{
    QFETCH(int, protocol);
    QFETCH(int, mode);
    QFETCH(QStringList, calls);
    chooseProtocol(protocol);
    frmMain->speBaseID->setValue(2);
    spe(QStringLiteral("seMatchBeginKeyID"))->setValue(21);
    edt(QStringLiteral("edtQuickMatchPwd"))->setText(QStringLiteral("123"));
    cbb(QStringLiteral("cbbMatchMode"))->setCurrentIndex(mode);
    // Clearing here means the list comparison covers exactly the property writes and the call made
    // by one click.
    frmMain->baseConnection->ClearJournal();
    btn(QStringLiteral("btnEnterMate"))->click();
    QCOMPARE(journal(), calls);
}

// States 0 and -1 get a text after four spaces; any other state, such as 3 or -4, is logged bare.
void TestBasePages::stateLines_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("line");
    QTest::newRow("0") << "0" << "Base StartMatch State=0    Start match success!";
    QTest::newRow("-1") << "-1" << "Base StartMatch State=-1    Not set the BaseConnection Property!";
    QTest::newRow("3") << "3" << "Base StartMatch State=3";
    QTest::newRow("-4") << "-4" << "Base StartMatch State=-4";
}

void TestBasePages::stateLines()
{
    QFETCH(QString, state);
    QFETCH(QString, line);
    // Makes StartMatch return the given state without asking a base station.
    frmMain->baseConnection->OverrideResult(QStringLiteral("baseManage.StartMatch"), state);
    btn(QStringLiteral("btnEnterMate"))->click();
    QCOMPARE(app->logTexts().last(), line);
}

// ---------------------------------------------------------------- whitelist and EVM

void TestBasePages::whitelistList_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("call");
    // With the demo box checked the list is the numbers 1 up to the demo count, here "1","2","3",
    // and the memo is ignored.
    QTest::newRow("simulated list ignores the memo") << "999" << true << 3 << "baseManage.SetZoneKeySN(1,[\"1\",\"2\",\"3\"])";
    // The memo is split at line breaks and empty lines in the middle are kept as empty entries.
    QTest::newRow("empty line between is sent") << "1250000344\n\n1250000345" << false << 0
                                                << "baseManage.SetZoneKeySN(1,[\"1250000344\",\"\",\"1250000345\"])";
    // One break at the end adds no entry, two add one empty entry, and an empty memo gives an
    // empty list.
    QTest::newRow("line break at the end adds nothing") << "1250000344\n1250000345\n" << false << 0
                                                        << "baseManage.SetZoneKeySN(1,[\"1250000344\",\"1250000345\"])";
    QTest::newRow("two breaks at the end: one empty line") << "A\n\n" << false << 0 << "baseManage.SetZoneKeySN(1,[\"A\",\"\"])";
    QTest::newRow("empty memo, empty list") << "" << false << 0 << "baseManage.SetZoneKeySN(1,[])";
    // Blanks around an entry are kept as they are.
    QTest::newRow("lines as they stand") << " 12 \n34" << false << 0 << "baseManage.SetZoneKeySN(1,[\" 12 \",\"34\"])";
}

void TestBasePages::whitelistList()
{
    QFETCH(QString, memo);
    QFETCH(bool, demo);
    QFETCH(int, count);
    QFETCH(QString, call);
    w<QPlainTextEdit>(QStringLiteral("mmoZoneKeySN"))->setPlainText(memo);
    w<QCheckBox>(QStringLiteral("chkBaseSetZoneKeySNDemo"))->setChecked(demo);
    if (count)
        spe(QStringLiteral("speBaseSetZoneKeySNDemoCount"))->setValue(count);
    btn(QStringLiteral("btnBaseSetZoneKeySN"))->click();
    QCOMPARE(journal().last(), call);
    // The button's own line is only the call name, with no state.
    QCOMPARE(app->logTexts().last(), QStringLiteral("baseManage.SetZoneKeySN"));
}

void TestBasePages::whitelistDemoBoxRunsConnectionDemoHandler()
{
    // The handler reads the connection page's box, not the whitelist box.
    frmMain->connectPage->edtBaseDemoKeyIDs->setText(QStringLiteral("4-6"));
    frmMain->baseConnection->ClearJournal();
    // Checking or clearing the whitelist box sends the same two writes, DemoMode=0 and the
    // connection page's key list, since the connection page's demo box stays unchecked.
    w<QCheckBox>(QStringLiteral("chkBaseSetZoneKeySNDemo"))->setChecked(true);
    QCOMPARE(journal(), QStringList({"baseConnection.DemoMode=0", "baseConnection.DemoKeyIDs=\"4-6\""}));
    frmMain->baseConnection->ClearJournal();
    w<QCheckBox>(QStringLiteral("chkBaseSetZoneKeySNDemo"))->setChecked(false);
    QCOMPARE(journal(), QStringList({"baseConnection.DemoMode=0", "baseConnection.DemoKeyIDs=\"4-6\""}));
}

// The list's seven rows stand for commands 48 to 54, and clicking a row puts its number and preset
// value into the two fields.
void TestBasePages::evmCommands()
{
    auto *cmd = edt(QStringLiteral("edtBaseEVMCmd"));
    auto *value = edt(QStringLiteral("edtBaseEVMValue"));
    auto *list = w<QListWidget>(QStringLiteral("lstEVMCmd"));
    // Preset when the window was shown.
    QCOMPARE(cmd->text(), QStringLiteral("48"));
    QCOMPARE(value->text(), QStringLiteral("201710,50,1"));
    QCOMPARE(list->count(), 7);

    const QList<QPair<QString, QString>> expected = {{"48", "201710,50,1"}, {"49", ""}, {"50", "1"}, {"51", "1,ABC"},
                                                     {"52", "1"},           {"53", "1,BCD"}, {"54", "1"}};
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentRow(i);
        // setCurrentRow selects the row and the emitted clicked signal runs the handler as a mouse
        // click would.
        emit list->clicked(list->model()->index(i, 0));
        QCOMPARE(qMakePair(cmd->text(), value->text()), expected[i]);
    }
    // Without a selection the click changes nothing.
    list->clearSelection();
    // A known text in the command field shows whether an empty click changes it.
    cmd->setText(QStringLiteral("abc"));
    emit list->clicked(QModelIndex());
    QCOMPARE(cmd->text(), QStringLiteral("abc"));

    // Letters only send command 0; the value loses its outer blanks and controls.
    frmMain->speBaseID->setValue(3);
    // "abc" is no number and is sent as command 0, and " \t1,2 \x01" is sent as "1,2".
    value->setText(QStringLiteral(" \t1,2 \x01"));
    // The overridden state is logged as it comes back, giving "=-4".
    frmMain->baseConnection->OverrideResult(QStringLiteral("baseManage.SendEVMCmd"), QStringLiteral("-4"));
    btn(QStringLiteral("btnSendEVMCmd"))->click();
    QCOMPARE(journal().last(), QStringLiteral("baseManage.SendEVMCmd(3,0,\"1,2\")"));
    QCOMPARE(app->logTexts().last(), QStringLiteral("baseManage.SendEVMCmd =-4"));
    // The operation returns an integer: a state that is no number is a failure, not 0.
    frmMain->baseConnection->OverrideResult(QStringLiteral("baseManage.SendEVMCmd"), QStringLiteral("busy"));
    btn(QStringLiteral("btnSendEVMCmd"))->click();
    QCOMPARE(app->logTexts().last(), QStringLiteral("baseManage.SendEVMCmd =-1"));
    // Checks at compile time that SendEVMCmd returns int, as the state line above relies on.
    static_assert(std::is_same_v<decltype(frmMain->baseManage->SendEVMCmd(0, 0, QString())), int>);

    // The English pack names the commands in English; the numbers stay.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    // Row texts come from the language pack, while the command numbers behind the rows stay the
    // same.
    QCOMPARE(list->item(0)->text(), QStringLiteral("Set up a new voting round"));
    list->setCurrentRow(3);
    emit list->clicked(list->model()->index(3, 0));
    QCOMPARE(cmd->text(), QStringLiteral("51"));
    AppFixture::choose(frmMain->cbbSelectLanguage, 0);
    QCOMPARE(list->item(0)->text(), QStringLiteral("设置一轮新的投票"));
}

// ---------------------------------------------------------------- virtual base stations

void TestBasePages::roundTripOneBase_data()
{
    // Each row sets controls, writes, lets the virtual station answer, then reads back; rows named
    // as refused expect the station's earlier value.
    QTest::addColumn<Action>("edit");       // sets the page's controls
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("line");      // the read's report after the write

    QTest::newRow("base settings") << Action([] {
        // The spin boxes and combo boxes named here are fetched only when the row runs, after init
        // has built the windows.
        spe("speNewBaseID")->setValue(1);
        spe("speChannel")->setValue(9);
        spe("speEndKeypad")->setValue(150);
        cbb("cbbRFPower")->setCurrentIndex(2);
    }) << "btnWriteBaseSet" << "btnReadBaseSet"
                                   << "BaseConfig: BaseID=1,BaseChannel=9,KeyIDMin=1,KeyIDMax=150,RFPower=2 Middle power";
    QTest::newRow("voting features") << Action([] {
        cbb("cbbKeyReportMode")->setCurrentIndex(3);
        spe("speKeyOffTime")->setValue(30);
    }) << "btnWriteVoteSysIdent" << "btnReadVoteSysIdent" << "BasicFeature: BaseID=1,KeyReportMode=3 Report when standby and poll";
    QTest::newRow("check code") << Action([] { cbb("cbbCheckCodeFirst")->setCurrentIndex(2); }) << "btnSetCheckCodeFirst"
                                << "btnGetCheckCodeFirst" << "CheckCodeFirst:BaseID=1,CheckMode=2";
    QTest::newRow("signal power") << Action([] { spe("speAttSignalPower")->setValue(6); }) << "btnSetAttSignalPower"
                                  << "btnGetAttSignalPower" << "baseManage_AttSignalPower:BaseID=1,SignalPower=6";
    // The text 9 is typed into the spin box's own line edit instead of going through setValue; the
    // read then still shows 1, the page's starting value.
    QTest::newRow("signal power outside the range is refused")
        << Action([] { spe("speAttSignalPower")->findChild<QLineEdit *>()->setText("9"); }) << "btnSetAttSignalPower" << "btnGetAttSignalPower"
        << "baseManage_AttSignalPower:BaseID=1,SignalPower=1";
    // Under General this CRS2-only setting reads back -1 whatever was written.
    QTest::newRow("CRS2-only setting answers -1 under General")
        << Action([] { cbb("cbbKeyNotPowerOff")->setCurrentIndex(1); }) << "btnSetKeyNotPowerOff" << "btnGetKeyNotPowerOff"
        << "KeyNotPowerOff:BaseID=1,NotPowerOff=-1";
    QTest::newRow("CRS2-only setting under CRS2") << Action([] {
        AppFixture::choose(frmMain->cbbProtocolType, kCrs2);
        cbb("cbbKeyNotPowerOff")->setCurrentIndex(1);
    }) << "btnSetKeyNotPowerOff" << "btnGetKeyNotPowerOff" << "KeyNotPowerOff:BaseID=1,NotPowerOff=1";
    QTest::newRow("additional settings") << Action([] {
        // Index 2 is sent and read back as match mode 3.
        cbb("cbbBaseMatchMode")->setCurrentIndex(2);
        edt("edtBaseName")->setText("Hall A");
    }) << "btnSetAddConfig" << "btnGetAddConfig" << "baseManageBase:AddConfig BaseID=1,MatchMode=3,BaseName=Hall A";
    QTest::newRow("attenuation") << Action([] {
        spe("speAtt1")->setValue(4);
        spe("speAtt2")->setValue(30);
    }) << "btnSetRFAttenuationValues" << "btnGetRFAttenuationValues" << "baseManage_RFAttenuationValues: BaseID=1,Att1=4,Att2=30";
    QTest::newRow("automatic mode") << Action([] { cbb("cbbCrs2SetBeacon")->setCurrentIndex(1); }) << "btnSetCRS2AutoModeSettings"
                                    << "btnGetCRS2AutoModeSettings"
                                    << "baseManage_CRS2AutoModeSettings:BaseID=1,Attn=0,Report=0,Beacon=1";
    QTest::newRow("IP address") << Action([] { edt("edtBaseIPAddress")->setText("10.1.2.3"); }) << "btnSetBaseIPAddress"
                                << "btnGetBaseIPAddress" << "BaseIPAddress: BaseID=1,Address=10.1.2.3";
    QTest::newRow("malformed IP address is refused")
        << Action([] { edt("edtBaseIPAddress")->setText("10.1.2"); }) << "btnSetBaseIPAddress" << "btnGetBaseIPAddress"
        << "BaseIPAddress: BaseID=1,Address=200.200.100.251";
    QTest::newRow("MAC address") << Action([] { edt("edtBaseMACAddress")->setText("00-23-5A-15-99-01"); }) << "btnSetBaseMACAddress"
                                 << "btnGetBaseMACAddress" << "BaseMACAddress: BaseID=1,Address=00-23-5A-15-99-01";
    QTest::newRow("multi-channel") << Action([] {
        cbb("cbbEnabledRelay")->setCurrentIndex(0);
        spe("speChannelNumber")->setValue(2);
        spe("speChannel2")->setValue(40);
    }) << "btnSetMultichannel" << "btnGetMultichannel"
                                   << "baseManage:BaseMultichannel BaseID=1,EnabledRelay=0,EnabledKeyApplyRelay=1,ChNumber=2,Ch1=1,Ch2=40,Ch3=5,Ch4=7";
    QTest::newRow("mobile base") << Action([] { cbb("cbbEnabledMobileBase")->setCurrentIndex(1); }) << "btnSetEnabledMobileBase"
                                 << "btnGetEnabledMobileBase" << "BaseEnabledMobileBase:BaseID=1, Enabled=1";
    // Index 2 reads back as mode 3, and the 23-character name comes back as its first 15
    // characters, "A-very-long-rou".
    QTest::newRow("router name") << Action([] {
        cbb("cbbBaseRouterBaseMode")->setCurrentIndex(2);
        edt("edtBaseRouterName")->setText("A-very-long-router-name");
    }) << "btnSetBaseRouterName" << "btnGetBaseRouterName" << "baseManage_RouterName: BaseID=1,BaseMode=3,RouterName=A-very-long-rou";
    QTest::newRow("router password") << Action([] {
        // Auth index 3 and encryption index 4 read back as 4 and 5, each being index plus one.
        cbb("cbbBaseRouterAuthMode")->setCurrentIndex(3);
        cbb("cbbBaseRouterEncryMode")->setCurrentIndex(4);
        edt("edtBaseRouterPwd")->setText("password1");
    }) << "btnSetBaseRouterPwd" << "btnGetBaseRouterPwd" << "baseManage_RouterPwd: BaseID=1,AuthMode=4,EncryMode=5,RouterPwd=password1";
    // A five-character password is refused, so the read shows the starting modes 1 and 1 and an
    // empty password.
    QTest::newRow("short router password is refused") << Action([] { edt("edtBaseRouterPwd")->setText("short"); })
                                                      << "btnSetBaseRouterPwd" << "btnGetBaseRouterPwd"
                                                      << "baseManage_RouterPwd: BaseID=1,AuthMode=1,EncryMode=1,RouterPwd=";
}

void TestBasePages::roundTripOneBase()
{
    QFETCH(Action, edit);
    QFETCH(QString, write);
    QFETCH(QString, read);
    QFETCH(QString, line);
    // The row's action runs here, after init, so frmMain and its controls exist.
    edit();
    btn(write)->click();
    app->settle();
    const qsizetype before = app->logTexts().size();
    btn(read)->click();
    app->settle();
    // contains, not equality, because some reads log more than one line, such as BasicFeature's
    // three, and the row names only one of them.
    QVERIFY2(newLines(*app, before).contains(line), qPrintable(newLines(*app, before).join('\n')));
}

void TestBasePages::roundTripTwoBases()
{
    // Stations 1 and 2 come online; the expected lines below show which of them answered.
    connectBases(*app, {1, 2});
    // The last base station to come online sets speBaseID.
    QCOMPARE(frmMain->speBaseID->value(), 2);

    // The set goes only to station 2, the one speBaseID shows, while the read is sent to base 0
    // and both stations answer it.
    AppFixture::choose(cbb("cbbKeyVibration"), 1);
    btn("btnSetKeyVibration")->click();
    // Setting the box back to 0 before the read means the final index 1 can only come from the
    // reports.
    cbb("cbbKeyVibration")->setCurrentIndex(0);
    app->settle();
    btn("btnGetKeyVibration")->click();
    app->settle();
    QCOMPARE(linesStarting(*app, "KeyVibration:"),
             QStringList({"KeyVibration:BaseID=1,Vibration=0", "KeyVibration:BaseID=2,Vibration=1"}));
    // Station 2 answers last, so its value 1 stays in the box.
    QCOMPARE(cbb("cbbKeyVibration")->currentIndex(), 1); // the last event's value

    // Each base station answers a read with its own settings.
    frmMain->speBaseID->setValue(1);
    // Only station 1 gets channel 20, station 2 keeps 5, and the spin box shows 5 because station
    // 2's report comes last.
    spe("speChannel")->setValue(20);
    btn("btnWriteBaseSet")->click();
    app->settle();
    btn("btnReadBaseSet")->click();
    app->settle();
    QCOMPARE(linesStarting(*app, "BaseConfig:"),
             QStringList({"BaseConfig: BaseID=1,BaseChannel=20,KeyIDMin=1,KeyIDMax=200,RFPower=0 Defualt power",
                          "BaseConfig: BaseID=2,BaseChannel=5,KeyIDMin=1,KeyIDMax=200,RFPower=0 Defualt power"}));
    QCOMPARE(spe("speChannel")->value(), 5);
}

void TestBasePages::pageAddressedReadsAskOneBase()
{
    // These two reads go to speBaseID alone, so only station 1 answers although both are online.
    connectBases(*app, {1, 2});
    frmMain->speBaseID->setValue(1);
    btn("btnGetMultichannel")->click();
    btn("btnGetEnabledMobileBase")->click();
    app->settle();
    QCOMPARE(linesStarting(*app, "baseManage:BaseMultichannel").size(), 1);
    QVERIFY(linesStarting(*app, "baseManage:BaseMultichannel").first().startsWith("baseManage:BaseMultichannel BaseID=1,"));
    QCOMPARE(linesStarting(*app, "BaseEnabledMobileBase:"), QStringList({"BaseEnabledMobileBase:BaseID=1, Enabled=0"}));
}

void TestBasePages::pairingOnVirtualBase_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("lines");
    // In quick pairing the three demo keypads get numbers counted up from the begin number 11;
    // each pairing logs MatchStatus and then MatchStatusEx.
    QTest::newRow("quick with begin number")
        << kGeneral << 1
        << QStringList{"baseManage_BaseMatchCode:BaseID=1,MatchCode=3000000001",
                       "baseManage_MatchStatus: KeyID=11,HModel=5,HVer=21,SVer=318,HSerial=100000000001",
                       "baseManage_MatchStatusEx: KeyID=11,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000001",
                       "baseManage_MatchStatus: KeyID=12,HModel=5,HVer=21,SVer=318,HSerial=100000000002",
                       "baseManage_MatchStatusEx: KeyID=12,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000002",
                       "baseManage_MatchStatus: KeyID=13,HModel=5,HVer=21,SVer=318,HSerial=100000000003",
                       "baseManage_MatchStatusEx: KeyID=13,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000003"};
    // Normal pairing keeps keypads 1 to 3 under their own numbers.
    QTest::newRow("normal keeps the numbers")
        << kGeneral << 0
        << QStringList{"baseManage_BaseMatchCode:BaseID=1,MatchCode=3000000001",
                       "baseManage_MatchStatus: KeyID=1,HModel=5,HVer=21,SVer=318,HSerial=100000000001",
                       "baseManage_MatchStatusEx: KeyID=1,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000001",
                       "baseManage_MatchStatus: KeyID=2,HModel=5,HVer=21,SVer=318,HSerial=100000000002",
                       "baseManage_MatchStatusEx: KeyID=2,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000002",
                       "baseManage_MatchStatus: KeyID=3,HModel=5,HVer=21,SVer=318,HSerial=100000000003",
                       "baseManage_MatchStatusEx: KeyID=3,HModel=5,HVer=2.1,SVer=3.18,HSerial=100000000003"};
    // Quick pairing under CRS2 reports each keypad by serial number with the password "123"
    // instead of by key number.
    QTest::newRow("quick under CRS2 reports the check code")
        << kCrs2 << 1
        << QStringList{"baseManage_BaseMatchCode:BaseID=1,MatchCode=3000000001",
                       "baseManage_MatchStatusPwd: KeySN=100000000001,HModel=5,HVer=2.1,SVer=3.18,Pwd=123",
                       "baseManage_MatchStatusPwd: KeySN=100000000002,HModel=5,HVer=2.1,SVer=3.18,Pwd=123",
                       "baseManage_MatchStatusPwd: KeySN=100000000003,HModel=5,HVer=2.1,SVer=3.18,Pwd=123"};
}

void TestBasePages::pairingOnVirtualBase()
{
    QFETCH(int, protocol);
    QFETCH(int, mode);
    QFETCH(QStringList, lines);
    chooseProtocol(protocol);
    demoMode(QStringLiteral("1-3")); // the holders of keypads 1-3 press the pairing key
    app->settle();
    // Mode, begin number and password are set after the demo keypads are on, so they apply to the
    // pairing that the click starts.
    AppFixture::choose(cbb("cbbMatchMode"), mode);
    spe("seMatchBeginKeyID")->setValue(11);
    edt("edtQuickMatchPwd")->setText("123");
    btn("btnEnterMate")->click();
    app->settle(1000);
    QStringList got;
    // Only pairing lines and the station's match code are kept, in log order.
    for (const QString &l : app->logTexts()) {
        if (l.startsWith("baseManage_Match") || l.startsWith("baseManage_BaseMatchCode"))
            got.append(l);
    }
    QCOMPARE(got, lines);
}

void TestBasePages::stopMatchDropsPendingKeypads()
{
    frmMain->connectPage->edtBaseDemoKeyIDs->setText("1-20");
    frmMain->connectPage->chkBaseDemoMode->setChecked(true); // sends the keypad list to the link
    app->settle();
    btn("btnEnterMate")->click();
    app->settle(150); // 600 ms: a few keypads only
    btn("btnExitMate")->click();
    // Pairings counted at the moment of the stop must be at least one and fewer than all twenty.
    const int paired = linesStarting(*app, "baseManage_MatchStatus:").size();
    QVERIFY2(paired > 0 && paired < 20, qPrintable(QString::number(paired)));
    app->settle(2000);
    // Two more seconds bring no further pairing, and the stop is logged exactly once.
    QCOMPARE(linesStarting(*app, "baseManage_MatchStatus:").size(), paired);
    QCOMPARE(app->logTexts().filter("Base StopMatch State=0").size(), 1);
}

void TestBasePages::channelEvaluation()
{
    connectBases(*app, {1, 2});
    frmMain->speBaseID->setValue(1);
    // StartChannelEvaluate goes to station 1 alone, so station 2 reports no evaluation line.
    btn("btnEnterEstimateChannel")->click();
    app->settle(900); // one sweep of 32 channels takes 3.3 s
    const QStringList evaluated = linesStarting(*app, "BaseChannelEvaluate:BaseID=1,");
    QVERIFY(evaluated.size() >= 32);
    QVERIFY(linesStarting(*app, "BaseChannelEvaluate:BaseID=2,").isEmpty());
    // Base 2 sends on channel 5: base 1 hears it there.
    QVERIFY(app->logTexts().contains("ChannelInterference:BaseID=1,ChannelNo=5"));
    // Each evaluation line must have an average not above its maximum and a channel from 1 to 32.
    static const QRegularExpression re("^BaseChannelEvaluate:BaseID=1,ChannelNo=(\\d+),RssiMax=(\\d+),RssiAvg=(\\d+)$");
    for (const QString &line : evaluated) {
        const auto m = re.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        QVERIFY(m.captured(3).toInt() <= m.captured(2).toInt());
        QVERIFY(m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 32);
    }
    btn("btnExitEstimateChannel")->click();
    app->settle();
    // The count after the stop must stay the same over two more seconds, so the evaluation really
    // ended.
    const qsizetype after = linesStarting(*app, "BaseChannelEvaluate:").size();
    app->settle(2000);
    QCOMPARE(linesStarting(*app, "BaseChannelEvaluate:").size(), after);

    // The automatic change moves base 1 away from its channel and from base 2's.
    btn("btnAutoChangeChannel")->click();
    app->settle(200);
    const QStringList changed = linesStarting(*app, "ChannelAutoChange:BaseID=1,ChannelNo=");
    QCOMPARE(changed.size(), 1);
    // section('=', 2) takes the text after the second '=', so
    // "ChannelAutoChange:BaseID=1,ChannelNo=17" gives 17.
    const int channel = changed.first().section('=', 2).toInt();
    QVERIFY(channel != 1 && channel != 5 && channel >= 1 && channel <= 32);
    // Reading the settings shows that station 1 now keeps the new channel.
    btn("btnReadBaseSet")->click();
    app->settle();
    QVERIFY(linesStarting(*app, "BaseConfig: BaseID=1,").last().startsWith(
        QStringLiteral("BaseConfig: BaseID=1,BaseChannel=%1,").arg(channel)));
}

void TestBasePages::whitelistOnVirtualBase()
{
    auto *memo = w<QPlainTextEdit>("mmoZoneKeySN");
    // The station starts with an empty list, reported as "KeySNs=Null".
    btn("btnBaseGetZoneKeySN")->click();
    app->settle();
    QVERIFY(app->logTexts().contains("baseManage_ZoneKeySN:BaseID=1KeySNs=Null"));

    memo->setPlainText("1250000344\n1250000345\n");
    btn("btnBaseSetZoneKeySN")->click();
    app->settle();
    QVERIFY(app->logTexts().contains("baseManage_ZoneKeySNSetStatus:BaseID=1,Status=0"));
    const qsizetype before = app->logTexts().size();
    btn("btnBaseGetZoneKeySN")->click();
    app->settle();
    // The button logs its call name first, then the report's header line and one line per entry.
    QCOMPARE(newLines(*app, before), QStringList({"baseManage.GetZoneKeySN", "baseManage_ZoneKeySN:BaseID=1",
                                                  "KeySNs[0]=1250000344", "KeySNs[1]=1250000345"}));

    // A malformed entry is refused and the list stays.
    memo->setPlainText("12-34");
    btn("btnBaseSetZoneKeySN")->click();
    app->settle();
    // Status -2 marks the refused list, and the earlier two entries are still what a read would
    // give.
    QVERIFY(app->logTexts().contains("baseManage_ZoneKeySNSetStatus:BaseID=1,Status=-2"));
    w<QCheckBox>("chkBaseSetZoneKeySNDemo")->setChecked(true);
    btn("btnBaseSetZoneKeySN")->click(); // 200 entries fit
    app->settle();
    QCOMPARE(app->logTexts().filter("baseManage_ZoneKeySNSetStatus:BaseID=1,Status=0").size(), 2);
    btn("btnBaseGetZoneKeySN")->click();
    app->settle();
    // The demo list numbers its entries from 1, so the last of the 200, index 199, holds 200.
    QVERIFY(app->logTexts().contains("KeySNs[199]=200"));
}

void TestBasePages::evmOnVirtualBase()
{
    auto *list = w<QListWidget>("lstEVMCmd");
    // Selects a row, which sets the command 48 plus the row number and its preset value,
    // optionally replaces the value, sends and lets the station answer.
    auto send = [&](int row, const QString &value = QString()) {
        list->setCurrentRow(row);
        emit list->clicked(list->model()->index(row, 0));
        if (!value.isNull())
            edt("edtBaseEVMValue")->setText(value);
        btn("btnSendEVMCmd")->click();
        app->settle();
    };
    send(3);      // 51: record 1 = ABC
    send(4);      // 52: read record 1
    send(4, "2"); // 52: record 2 does not exist
    send(0);      // 48: new round
    send(1);      // 49: summary
    // Command 51 stores record 1 as ABC, 52 reads it back, record 2 is unknown and gives status 2
    // with the value echoed, 48 starts a round and 49 answers with the round's values plus one
    // more field.
    QCOMPARE(linesStarting(*app, "baseManage_EVMCmd:"),
             QStringList({"baseManage_EVMCmd:BaseID=1,Cmd=51,Status=0,Value=1,ABC",
                          "baseManage_EVMCmd:BaseID=1,Cmd=52,Status=0,Value=1,ABC",
                          "baseManage_EVMCmd:BaseID=1,Cmd=52,Status=2,Value=2",
                          "baseManage_EVMCmd:BaseID=1,Cmd=48,Status=0,Value=201710,50,1",
                          "baseManage_EVMCmd:BaseID=1,Cmd=49,Status=0,Value=201710,50,1,0"}));
    // Each of the five sends returned state 0.
    QCOMPARE(app->logTexts().filter("baseManage.SendEVMCmd =0").size(), 5);
}

void TestBasePages::hardwareInfoBothForms()
{
    connectBases(*app, {1, 2});
    btn("btnReadBaseHInfo")->click();
    app->settle();
    // Each station answers the hardware read with both the numeric and the text form, station 1
    // first.
    QCOMPARE(linesStarting(*app, "BaseModelInfo"),
             QStringList({"BaseModelInfo: BaseID=1,HModel=2,HVer=12,SVer=205,HSerial=3000000001",
                          "BaseModelInfoEx: BaseID=1,HModel=2,HVer=1.2,SVer=2.05,HSerial=3000000001",
                          "BaseModelInfo: BaseID=2,HModel=2,HVer=12,SVer=205,HSerial=3000000002",
                          "BaseModelInfoEx: BaseID=2,HModel=2,HVer=1.2,SVer=2.05,HSerial=3000000002"}));
    btn("btnIntoRFTestMode")->click();
    spe("speBaseTestChannel")->setValue(80);
    btn("btnEnterBootLoader")->click();
    app->settle();
    // Test mode and the boot loader reach only station 2, which speBaseID shows after the connect;
    // station 1 reports no test mode.
    QVERIFY(app->logTexts().contains("baseManage_TestMode: BaseID=2,Mode=1"));
    QVERIFY(app->logTexts().contains("BaseBootLoader:BaseID=2,LoaderState=1"));
    QVERIFY(!app->logTexts().contains("baseManage_TestMode: BaseID=1,Mode=1"));
}

QTEST_MAIN(TestBasePages)
#include "tst_basepages.moc"
