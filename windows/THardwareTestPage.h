#pragma once
// tsHardwareTest: the keypad hardware test (status reports, simulated key
// presses, serial-number logins, and with a pack's fourth mode the radio
// settings of the attendance test), its Start and Stop, the reports of the
// HardwareTest events, and the attendance pass counter whose controls sit on
// the CRS2 base-station page.

#include "app/Shell.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSpinEdit;

class THardwareTestPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    THardwareTestPage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satHardwareTest)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbAnalogModelChange();
    void btnAttrKeySNClick();

    void hardwareTestKeyTestStatus(const QString &BaseTag, int KeyID, const QString &KeyValue);
    void hardwareTestKeyTestStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue,
                                     double KeyTime);
    void hardwareTestKeyMonitorStatus(const QString &BaseTag, int KeyID, int InputStatus, int ChargeStatus,
                                      double BatteryVoltage, int RfIntensity);
    void hardwareTestKeyMonitorStatusIDAndSN(const QString &BaseTag, int KeyID, int InputStatus, int ChargeStatus,
                                             double BatteryVoltage, int RfIntensity, const QString &KeySN);
    void hardwareTestKeyMonitorStatusSN(const QString &BaseTag, const QString &KeySN, int InputStatus,
                                        int ChargeStatus, double BatteryVoltage, int RfIntensity, double KeyTime);
    void hardwareTestKeyMonitorStatusSN2(const QString &BaseTag, const QString &KeySN, int KeyModel,
                                         const QString &KeyHVer, const QString &KeySVer, double BatteryVoltage,
                                         int RfIntensity);
    void hardwareTestKeyMonitorStatusSN3(const QString &BaseTag, const QString &KeySN, int KeyModel,
                                         const QString &KeyHVer, const QString &KeySVer, double BatteryVoltage,
                                         int RfIntensity, int SendPos);
    void hardwareTestAttendanceLocationSN(const QString &BaseTag, const QString &KeySN, int Gate, int Reader, int RSSI,
                                          const QString &Time);
    void hardwareTestAttendanceLocationSN2(const QString &BaseTag, const QString &KeySN, int Gate, int Reader,
                                           double BatteryVoltage, int Sign, int Seconds);

    QLabel *lblAnalogModel = nullptr;
    QComboBox *cbbAnalogModel = nullptr;
    QWidget *pnlHardwareTestTiming = nullptr; // the two timing rows that pnlHardwareTestMode3 replaces
    QLabel *lblAnalogFirstSubmitTime = nullptr;
    TSpinEdit *speAnalogFirstSubmitTime = nullptr;
    QLabel *lblAnalogIntervalSubmitTime = nullptr;
    TSpinEdit *speAnalogIntervalSubmitTime = nullptr;
    QWidget *pnlHardwareTestMode3 = nullptr;
    QLabel *lblAnalogSendTimesPerSecond = nullptr;
    TSpinEdit *speAnalogSendTimesPerSecond = nullptr;
    QLabel *lblAnalogRFPower = nullptr;
    TSpinEdit *speAnalogRFPower = nullptr;
    QCheckBox *chkHTGetSendPos = nullptr;

    // The attendance pass counter: passes of the watched keypad in the
    // current cycle, and the tick count at which the cycle began.
    qint32 FAttrKeySNTimes = 0;
    quint32 FAttrKeySNRunTime = 0;

private:
    // Counts a pass of KeySN when it is the watched keypad.
    void CountAttendancePass(const QString &KeySN);
    // Finds the counter's controls on the CRS2 page (built after this page)
    // and connects btnAttrKeySN once; false while they are missing.
    bool AttachAttendanceCounter();

    IShell &shell_;
    QPointer<QLineEdit> edtAttrKeySN_;
    QPointer<QLabel> lblAttrKeySNCount_;
    QPointer<QPlainTextEdit> mmoAttrKeySNTime_;
    QPointer<QPushButton> btnAttrKeySN_;
};
