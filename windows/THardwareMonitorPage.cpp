/*
 * Builds the hardware monitor page: one check box and a wrapping explanatory label in a
 * single-column form. Each time the box toggles, its state is written straight into the SDK
 * hardware monitor's Enabled flag; there is no Start or Stop step. Each of the monitor's three
 * key-state events becomes one line in the shell's message log. Field formatting comes from
 * KeyStateFields and KeyHardwareFields, which the hardware test page also uses, so both pages
 * print the same reports the same way.
 */
#include "windows/THardwareMonitorPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "sdk/FloatText.h"
#include "windows/HardwareReports.h"

THardwareMonitorPage::THardwareMonitorPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    chkKeyMonitorEnabled = f.check(QStringLiteral("chkKeyMonitorEnabled"), QStringLiteral("启用硬件监控"));
    f.add(chkKeyMonitorEnabled);
    lblKeyMonitorEnabled = f.label(QStringLiteral("lblKeyMonitorEnabled"),
                                   QStringLiteral("启用后收到键盘状态会产生事件KeyStatus否则不产生，不需要开始、停止。"));
    lblKeyMonitorEnabled->setWordWrap(true);
    f.add(lblKeyMonitorEnabled);
    f.stretch();

    // Hooked to toggled rather than clicked, so a checked state set from code reaches the SDK just
    // as a click does.
    Bind(chkKeyMonitorEnabled, &QCheckBox::toggled, this, &THardwareMonitorPage::chkKeyMonitorEnabledClick);

    sdk::HardwareMonitor *monitor = shell_.Sdk().hardwareMonitor;
    Bind(monitor, &sdk::HardwareMonitor::OnKeyStatus, this, &THardwareMonitorPage::hardwareMonitorKeyStatus);
    Bind(monitor, &sdk::HardwareMonitor::OnKeyStatusSN, this, &THardwareMonitorPage::hardwareMonitorKeyStatusSN);
    Bind(monitor, &sdk::HardwareMonitor::OnKeyMonitorStatusSN2, this,
         &THardwareMonitorPage::hardwareMonitorKeyMonitorStatusSN2);
}

void THardwareMonitorPage::chkKeyMonitorEnabledClick()
{
    // Reads isChecked() instead of taking the signal's argument. Assigning Enabled is all that
    // switching monitoring on or off needs.
    shell_.Sdk().hardwareMonitor->Enabled = chkKeyMonitorEnabled->isChecked();
}

void THardwareMonitorPage::hardwareMonitorKeyStatus(const QString &BaseTag, int KeyID, int InputStatus,
                                                    int ChargeStatus, double BatteryVoltage, int RfIntensity)
{
    // The identity goes in as a finished "KeyID=n" pair. The SN report passes "KeySN=..." in the
    // same slot, so one helper formats both.
    shell_.ShowMsg(QStringLiteral("HardwareMonitor_KeyStatus:")
                   + KeyStateFields(BaseTag, QStringLiteral("KeyID=") + QString::number(KeyID), InputStatus,
                                    ChargeStatus, BatteryVoltage, RfIntensity));
}

void THardwareMonitorPage::hardwareMonitorKeyStatusSN(const QString &BaseTag, const QString &KeySN, int InputStatus,
                                                      int ChargeStatus, double BatteryVoltage, int RfIntensity,
                                                      double KeyTime)
{
    // KeyTime comes after the shared fields and is written with locale float formatting, like the
    // voltage inside KeyStateFields.
    shell_.ShowMsg(QStringLiteral("HardwareMonitor_KeyStatusSN:")
                   + KeyStateFields(BaseTag, QStringLiteral("KeySN=") + KeySN, InputStatus, ChargeStatus,
                                    BatteryVoltage, RfIntensity)
                   + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

void THardwareMonitorPage::hardwareMonitorKeyMonitorStatusSN2(const QString &BaseTag, const QString &KeySN,
                                                              int KeyModel, const QString &KeyHVer,
                                                              const QString &KeySVer, double BatteryVoltage,
                                                              int RfIntensity)
{
    // Lower-case "hardware": the report is spelt so.
    shell_.ShowMsg(QStringLiteral("hardwareMonitor_KeyMonitorStatusSN2:")
                   + KeyHardwareFields(BaseTag, KeySN, KeyModel, KeyHVer, KeySVer, BatteryVoltage, RfIntensity));
}
