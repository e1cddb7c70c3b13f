#pragma once
// tsHardwareMonitor: switches hardware monitoring on and off; while it is on
// the keypads' state reports arrive as events. No Start or Stop of its own.

#include <QWidget>

class IShell;
class QCheckBox;
class QLabel;

class THardwareMonitorPage : public QWidget {
    Q_OBJECT
public:
    THardwareMonitorPage(IShell &shell, QWidget *parent = nullptr);

    void chkKeyMonitorEnabledClick();

    void hardwareMonitorKeyStatus(const QString &BaseTag, int KeyID, int InputStatus, int ChargeStatus,
                                  double BatteryVoltage, int RfIntensity);
    void hardwareMonitorKeyStatusSN(const QString &BaseTag, const QString &KeySN, int InputStatus, int ChargeStatus,
                                    double BatteryVoltage, int RfIntensity, double KeyTime);
    void hardwareMonitorKeyMonitorStatusSN2(const QString &BaseTag, const QString &KeySN, int KeyModel,
                                            const QString &KeyHVer, const QString &KeySVer, double BatteryVoltage,
                                            int RfIntensity);

    QCheckBox *chkKeyMonitorEnabled = nullptr;
    QLabel *lblKeyMonitorEnabled = nullptr;

private:
    IShell &shell_;
};
