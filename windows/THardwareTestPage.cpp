/*
 * Builds the hardware test form: a mode combo, two panels sharing one grid cell (timing spin
 * boxes, or send rate and RF power), and a SendPos check box that shows only under CRS2. The page
 * registers as the satHardwareTest branch. On Start it copies the form into the SDK's HardwareTest
 * object and calls Start; on Stop it calls Stop. Each HardwareTest event becomes a message line,
 * and key test values also go to the statistics window. AttendanceLocationSN2 events drive a pass
 * counter whose controls live on another page and are found by object name once that page exists.
 */
#include "windows/THardwareTestPage.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"
#include "sdk/FloatText.h"
#include "windows/HardwareReports.h"

#include <QGridLayout>
#include <QTimer>

THardwareTestPage::THardwareTestPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    cbbAnalogModel = f.combo(QStringLiteral("cbbAnalogModel"),
                             {QStringLiteral("0-报告状态"), QStringLiteral("1-按键模拟"), QStringLiteral("2-键盘SN登录")}, 0);
    lblAnalogModel = f.label(QStringLiteral("lblAnalogModel"), QStringLiteral("模拟模式"));
    f.addLabelled(lblAnalogModel, cbbAnalogModel);

    // The timing rows and the mode-3 panel share one cell: only one of them shows.
    pnlHardwareTestTiming = new QWidget(this);
    pnlHardwareTestTiming->setObjectName(QStringLiteral("pnlHardwareTestTiming"));
    auto *timing = new QGridLayout(pnlHardwareTestTiming);
    timing->setContentsMargins(0, 0, 0, 0);
    FormBuilder ft(timing, pnlHardwareTestTiming, 1);
    // Both timing spin boxes take 0 to 255 and start at 0.
    speAnalogFirstSubmitTime = ft.spin(QStringLiteral("speAnalogFirstSubmitTime"), 0, 255, 0);
    lblAnalogFirstSubmitTime = ft.label(QStringLiteral("lblAnalogFirstSubmitTime"), QStringLiteral("首次按键时间"));
    ft.addLabelled(lblAnalogFirstSubmitTime, speAnalogFirstSubmitTime);
    speAnalogIntervalSubmitTime = ft.spin(QStringLiteral("speAnalogIntervalSubmitTime"), 0, 255, 0);
    lblAnalogIntervalSubmitTime = ft.label(QStringLiteral("lblAnalogIntervalSubmitTime"), QStringLiteral("按键间隔时间"));
    ft.addLabelled(lblAnalogIntervalSubmitTime, speAnalogIntervalSubmitTime);
    timing->setColumnStretch(2, 1);

    pnlHardwareTestMode3 = new QWidget(this);
    pnlHardwareTestMode3->setObjectName(QStringLiteral("pnlHardwareTestMode3"));
    auto *mode3 = new QGridLayout(pnlHardwareTestMode3);
    mode3->setContentsMargins(0, 0, 0, 0);
    FormBuilder fm(mode3, pnlHardwareTestMode3, 1);
    // The send rate starts at 1 rather than 0. RF power, below, takes 0 to 1000.
    speAnalogSendTimesPerSecond = fm.spin(QStringLiteral("speAnalogSendTimesPerSecond"), 0, 255, 1);
    lblAnalogSendTimesPerSecond = fm.label(QStringLiteral("lblAnalogSendTimesPerSecond"), QStringLiteral("每秒发送次数"));
    fm.addLabelled(lblAnalogSendTimesPerSecond, speAnalogSendTimesPerSecond);
    speAnalogRFPower = fm.spin(QStringLiteral("speAnalogRFPower"), 0, 1000, 0);
    lblAnalogRFPower = fm.label(QStringLiteral("lblAnalogRFPower"), QStringLiteral("射频功率等级"));
    fm.addLabelled(lblAnalogRFPower, speAnalogRFPower);
    mode3->setColumnStretch(2, 1);
    // Starts hidden because the combo starts at index 0, which is the same state
    // cbbAnalogModelChange would set.
    pnlHardwareTestMode3->setVisible(false);

    f.nextRow();
    // rowCount gives the first free row. Both panels go into that one cell spanning two columns,
    // so switching their visibility swaps them without shifting the rows below.
    const int cell = f.grid()->rowCount();
    f.grid()->addWidget(pnlHardwareTestTiming, cell, 0, 1, 2);
    f.grid()->addWidget(pnlHardwareTestMode3, cell, 0, 1, 2);
    chkHTGetSendPos = f.check(QStringLiteral("chkHTGetSendPos"), QStringLiteral("获取SendPos"));
    chkHTGetSendPos->setVisible(false); // CRS2 only
    f.grid()->addWidget(chkHTGetSendPos, cell + 1, 0, 1, 2);
    // The stretch row under the check box takes spare height, keeping the form at the top.
    f.grid()->setRowStretch(cell + 2, 1);
    f.grid()->setColumnStretch(2, 1);

    // activated fires only on a user choice, not on a setCurrentIndex from code. A change made in
    // code therefore reaches the panels only through the named cbbAnalogModelChange handler.
    Bind(cbbAnalogModel, &QComboBox::activated, this, &THardwareTestPage::cbbAnalogModelChange);
    // Its click is the keypad-serial switch's handler, which looks at chkUseKeySN only.
    BindFn(chkHTGetSendPos, &QCheckBox::toggled, this, [this]() { shell_.RunHandler(QStringLiteral("chkUseKeySNClick")); });
    // The protocol number is ignored; only the CRS2 flag decides visibility.
    BindFn(&shell_.Notifier(), &ShellNotifier::protocolChanged, this,
           [this](int, bool crs2) { chkHTGetSendPos->setVisible(crs2); });

    // FormCreate runs it once every page exists; the CRS2 page with the
    // counter's controls is built after this one.
    shell_.RegisterHandler(QStringLiteral("cbbAnalogModelChange"), [this]() {
        // Attaching first means the counter's button is wired by the time FormCreate has run this
        // handler.
        AttachAttendanceCounter();
        cbbAnalogModelChange();
    });
    shell_.RegisterHandler(QStringLiteral("btnAttrKeySNClick"), [this]() { btnAttrKeySNClick(); });
    // A zero-delay timer runs after control returns to the event loop, by which point later pages
    // may exist. This is a second attempt alongside the FormCreate handler, and either one
    // succeeding is enough.
    QTimer::singleShot(0, this, [this]() { AttachAttendanceCounter(); });

    sdk::HardwareTest *test = shell_.Sdk().hardwareTest;
    Bind(test, &sdk::HardwareTest::OnKeyTestStatus, this, &THardwareTestPage::hardwareTestKeyTestStatus);
    Bind(test, &sdk::HardwareTest::OnKeyTestStatusSN, this, &THardwareTestPage::hardwareTestKeyTestStatusSN);
    Bind(test, &sdk::HardwareTest::OnKeyMonitorStatus, this, &THardwareTestPage::hardwareTestKeyMonitorStatus);
    Bind(test, &sdk::HardwareTest::OnKeyMonitorStatusIDAndSN, this,
         &THardwareTestPage::hardwareTestKeyMonitorStatusIDAndSN);
    Bind(test, &sdk::HardwareTest::OnKeyMonitorStatusSN, this, &THardwareTestPage::hardwareTestKeyMonitorStatusSN);
    Bind(test, &sdk::HardwareTest::OnKeyMonitorStatusSN2, this, &THardwareTestPage::hardwareTestKeyMonitorStatusSN2);
    Bind(test, &sdk::HardwareTest::OnKeyMonitorStatusSN3, this, &THardwareTestPage::hardwareTestKeyMonitorStatusSN3);
    Bind(test, &sdk::HardwareTest::OnAttendanceLocationSN, this, &THardwareTestPage::hardwareTestAttendanceLocationSN);
    Bind(test, &sdk::HardwareTest::OnAttendanceLocationSN2, this,
         &THardwareTestPage::hardwareTestAttendanceLocationSN2);

    // Registering as the satHardwareTest branch lets the shell call StartBranch and StopBranch
    // below.
    shell_.RegisterBranch(satHardwareTest, this);
}

// ---------------------------------------------------------------- Start and Stop

std::optional<ActivityBranch::BranchLine> THardwareTestPage::StartBranch(TSDKAppType)
{
    sdk::HardwareTest *test = shell_.Sdk().hardwareTest;
    const int mode = cbbAnalogModel->currentIndex();
    // The mode is the combo's index as it stands, so item 0 sends mode 0, item 1 sends mode 1, and
    // so on.
    test->Mode = mode;
    test->IsGetSendPos = sdk::Bool16(chkHTGetSendPos->isChecked());
    // Only the fields of the visible panel are written. The hidden panel's SDK fields keep
    // whatever values they last held.
    if (mode == 3) {
        test->SendTimesPerSecond = speAnalogSendTimesPerSecond->typedValue();
        test->RFPower = speAnalogRFPower->typedValue();
    } else {
        test->FirstCommitTime = speAnalogFirstSubmitTime->typedValue();
        test->IntervalCommitTime = speAnalogIntervalSubmitTime->typedValue();
    }
    test->StartMode = shell_.StartMode();
    // The Start result is paired with its label for the shell to report.
    return BranchLine{QStringLiteral("HardwareTest: StartState="), test->Start()};
}

std::optional<ActivityBranch::BranchLine> THardwareTestPage::StopBranch(TSDKAppType)
{
    // Stopping needs no form values.
    return BranchLine{QStringLiteral("HardwareTest: StopState="), shell_.Sdk().hardwareTest->Stop()};
}

void THardwareTestPage::cbbAnalogModelChange()
{
    // Only a pack's fourth item shows the radio settings in place of the timing rows.
    const bool mode3 = cbbAnalogModel->currentIndex() == 3;
    // The two panels are always set opposite to each other, so exactly one shows after this runs.
    pnlHardwareTestTiming->setVisible(!mode3);
    pnlHardwareTestMode3->setVisible(mode3);
}

// ---------------------------------------------------------------- attendance pass counter

bool THardwareTestPage::AttachAttendanceCounter()
{
    // Once all four are found, nothing is searched again. QPointer drops to null when its widget
    // is destroyed, so a destroyed control brings back the lookup.
    if (btnAttrKeySN_ && edtAttrKeySN_ && lblAttrKeySNCount_ && mmoAttrKeySNTime_)
        return true;
    QWidget *window = shell_.Window();
    // There is no window early in startup, and callers then simply try later.
    if (!window)
        return false;
    // findChild searches the whole window tree by object name. A control found on one call stays
    // found even if the others are still missing.
    edtAttrKeySN_ = window->findChild<QLineEdit *>(QStringLiteral("edtAttrKeySN"));
    lblAttrKeySNCount_ = window->findChild<QLabel *>(QStringLiteral("lblAttrKeySNCount"));
    mmoAttrKeySNTime_ = window->findChild<QPlainTextEdit *>(QStringLiteral("mmoAttrKeySNTime"));
    QPushButton *button = window->findChild<QPushButton *>(QStringLiteral("btnAttrKeySN"));
    // The button is bound only when it is new. Repeated calls then never connect one click twice,
    // and a replacement button still gets connected.
    if (button && button != btnAttrKeySN_) {
        btnAttrKeySN_ = button;
        Bind(button, &QPushButton::clicked, this, &THardwareTestPage::btnAttrKeySNClick);
    }
    return btnAttrKeySN_ && edtAttrKeySN_ && lblAttrKeySNCount_ && mmoAttrKeySNTime_;
}

void THardwareTestPage::btnAttrKeySNClick()
{
    // Starts a new cycle: no passes yet, timed from now.
    FAttrKeySNTimes = 0;
    FAttrKeySNRunTime = GetTickCount();
    AttachAttendanceCounter();
    // The display is cleared only for controls that were found; either can still be missing here.
    if (lblAttrKeySNCount_)
        lblAttrKeySNCount_->setText(QStringLiteral("0"));
    if (mmoAttrKeySNTime_)
        mmoAttrKeySNTime_->clear();
}

// Lines of a memo as its text holds them; a final line break adds no line.
static int memoLineCount(const QPlainTextEdit *memo)
{
    // Examples: "a\nb" has one break and gives 2; "a\nb\n" has two breaks, ends with a break, and
    // also gives 2; empty text gives 0.
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return 0;
    const int breaks = int(text.count(QLatin1Char('\n')));
    return text.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
}

void THardwareTestPage::CountAttendancePass(const QString &KeySN)
{
    // Any other keypad, or a counter without all its controls, leaves the count unchanged. The
    // comparison is exact and case-sensitive.
    if (!AttachAttendanceCounter() || KeySN != edtAttrKeySN_->text())
        return;
    ++FAttrKeySNTimes;
    // One reading of the tick count: the eleventh pass begins the next cycle at 0.
    const quint32 now = GetTickCount();
    // Passes 1 to 10 show their count. The eleventh resets the count to 0 and restarts the clock,
    // so the label shows "0 - 0".
    if (FAttrKeySNTimes > 10) {
        FAttrKeySNTimes = 0;
        FAttrKeySNRunTime = now;
    }
    // Unsigned subtraction gives the right difference across a 32-bit wrap. For example, a start
    // of 0xFFFFFF00 and a now of 0x100 give 0x200, which is 512 ms.
    const quint32 elapsedMs = now - FAttrKeySNRunTime; // wraps like the tick count
    // Milliseconds become seconds: 12345 ms is formatted as 12.345 in the current locale.
    const QString elapsed = sdk::formatFloatLocale(elapsedMs / 1000.0);
    lblAttrKeySNCount_->setText(QString::number(FAttrKeySNTimes) + QStringLiteral(" - ") + elapsed);
    const int lines = memoLineCount(mmoAttrKeySNTime_);
    // Only the tenth pass records a time, and only while the memo holds fewer than ten lines. With
    // two lines already there, it appends "3 - 12.345".
    if (FAttrKeySNTimes == 10 && lines < 10) {
        QString text = mmoAttrKeySNTime_->toPlainText();
        // A break is added only when the existing text lacks one, so lines never run together or
        // leave a blank line.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += QString::number(lines + 1) + QStringLiteral(" - ") + elapsed;
        // setPlainText replaces the whole memo with the extended text.
        mmoAttrKeySNTime_->setPlainText(text);
    }
}

// ---------------------------------------------------------------- event reports

void THardwareTestPage::hardwareTestKeyTestStatus(const QString &BaseTag, int KeyID, const QString &KeyValue)
{
    // Only this report also goes to the statistics window, and only when the shell returns one.
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyTestStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",KeyValue=") + KeyValue);
    if (TfrmKeypadResponse *stats = shell_.Statistics())
        stats->SetKeyValue(KeyID, KeyValue, 0);
}

void THardwareTestPage::hardwareTestKeyTestStatusSN(const QString &BaseTag, const QString &KeySN,
                                                    const QString &KeyValue, double KeyTime)
{
    // Same shape as KeyTestStatus, with the serial number in place of the ID plus the key time,
    // and nothing sent to statistics.
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyTestStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=")
                   + sdk::formatFloatLocale(KeyTime));
}

void THardwareTestPage::hardwareTestKeyMonitorStatus(const QString &BaseTag, int KeyID, int InputStatus,
                                                     int ChargeStatus, double BatteryVoltage, int RfIntensity)
{
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyMonitorStatus:")
                   + KeyStateFields(BaseTag, QStringLiteral("KeyID=") + QString::number(KeyID), InputStatus,
                                    ChargeStatus, BatteryVoltage, RfIntensity));
}

void THardwareTestPage::hardwareTestKeyMonitorStatusIDAndSN(const QString &BaseTag, int KeyID, int InputStatus,
                                                            int ChargeStatus, double BatteryVoltage, int RfIntensity,
                                                            const QString &KeySN)
{
    // This report carries the charge word but not the input-status word.
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyMonitorStatusIDAndSN:")
                   + KeyStateFields(BaseTag, QStringLiteral("KeyID=") + QString::number(KeyID), InputStatus,
                                    ChargeStatus, BatteryVoltage, RfIntensity, false)
                   + QStringLiteral(",KeySN=") + KeySN);
}

void THardwareTestPage::hardwareTestKeyMonitorStatusSN(const QString &BaseTag, const QString &KeySN, int InputStatus,
                                                       int ChargeStatus, double BatteryVoltage, int RfIntensity,
                                                       double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyMonitorStatusSN:")
                   + KeyStateFields(BaseTag, QStringLiteral("KeySN=") + KeySN, InputStatus, ChargeStatus,
                                    BatteryVoltage, RfIntensity)
                   + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

void THardwareTestPage::hardwareTestKeyMonitorStatusSN2(const QString &BaseTag, const QString &KeySN, int KeyModel,
                                                        const QString &KeyHVer, const QString &KeySVer,
                                                        double BatteryVoltage, int RfIntensity)
{
    // Uses the same hardware-field layout as the monitor page's SN2 report, so the two lines
    // differ only in their prefix.
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyMonitorStatusSN2:")
                   + KeyHardwareFields(BaseTag, KeySN, KeyModel, KeyHVer, KeySVer, BatteryVoltage, RfIntensity));
}

void THardwareTestPage::hardwareTestKeyMonitorStatusSN3(const QString &BaseTag, const QString &KeySN, int KeyModel,
                                                        const QString &KeyHVer, const QString &KeySVer,
                                                        double BatteryVoltage, int RfIntensity, int SendPos)
{
    // SN3 is the SN2 report with SendPos appended after the shared fields.
    shell_.ShowMsg(QStringLiteral("HardwareTest_KeyMonitorStatusSN3:")
                   + KeyHardwareFields(BaseTag, KeySN, KeyModel, KeyHVer, KeySVer, BatteryVoltage, RfIntensity)
                   + QStringLiteral(",SendPos=") + QString::number(SendPos));
}

void THardwareTestPage::hardwareTestAttendanceLocationSN(const QString &BaseTag, const QString &KeySN, int Gate,
                                                         int Reader, int RSSI, const QString &Time)
{
    // This prefix starts with a lower-case h, unlike the KeyTest and KeyMonitor lines. Time is
    // printed as the string it arrives as.
    shell_.ShowMsg(QStringLiteral("hardwareTest_AttendanceLocationSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=")
                   + KeySN + QStringLiteral(",Gate=") + QString::number(Gate) + QStringLiteral(",Reader=")
                   + QString::number(Reader) + QStringLiteral(",RSSI=") + QString::number(RSSI)
                   + QStringLiteral(",Time=") + Time);
}

void THardwareTestPage::hardwareTestAttendanceLocationSN2(const QString &BaseTag, const QString &KeySN, int Gate,
                                                          int Reader, double BatteryVoltage, int Sign, int Seconds)
{
    // Only the voltage uses locale float formatting; Gate, Reader, Sign and Seconds print as plain
    // integers.
    shell_.ShowMsg(QStringLiteral("hardwareTest_AttendanceLocationSN2:BaseTag=") + BaseTag + QStringLiteral(",KeySN=")
                   + KeySN + QStringLiteral(",Gate=") + QString::number(Gate) + QStringLiteral(",Reader=")
                   + QString::number(Reader) + QStringLiteral(",BatteryVoltage=") + sdk::formatFloatLocale(BatteryVoltage)
                   + QStringLiteral(",Sign=") + QString::number(Sign) + QStringLiteral(",Seconds=")
                   + QString::number(Seconds));
    // Only this attendance event feeds the pass counter; the SN event above is logged only.
    CountAttendancePass(KeySN);
}
