/*
 * Declares the keypad maintenance page: click slots for its buttons, handlers for four
 * KeypadManage reports, and the public widget pointers that the constructor fills.
 */
#pragma once
// tsKeyOther: communication test, remote power-off, keypad information.

#include <QWidget>

class IShell;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TKeyOtherPage : public QWidget {
    Q_OBJECT
public:
    TKeyOtherPage(IShell &shell, QWidget *parent = nullptr);

    void btnStartKeyChannelTestClick();
    void btnStopKeyChannelTestClick();
    void btnCloseKeypadClick();
    void btnShowKeyInfoClick();
    void btnReadKeyHInfoClick();
    void btnRemoteOffRangeClick();

    // Two forms of the hardware information report: numeric HVer and SVer, or the Ex form carrying
    // them as strings.
    void keypadManageKeyModelInfo(int KeyID, int HModel, int HVer, int SVer, const QString &HSerial);
    void keypadManageKeyModelInfoEx(int KeyID, int HModel, const QString &HVer, const QString &SVer, const QString &HSerial);
    // Communication test results keyed by keypad number or by serial, matching the two ways a test
    // is started.
    void keypadManageKeyCommTest(int KeyID, int SendTimes, int ReceiveTimes, int BaseRSSI, int KeyRSSI);
    void keypadManageKeyCommTestSN(const QString &KeySN, int SendTimes, int ReceiveTimes, int BaseRSSI, int KeyRSSI);

    // These stay null until the constructor creates them; the click slots read them.
    QPushButton *btnStartKeyChannelTest = nullptr;
    QPushButton *btnStopKeyChannelTest = nullptr;
    QCheckBox *chkKeyOtherSN = nullptr;
    QLineEdit *edtKeyOtherSN = nullptr;
    QPushButton *btnCloseKeypad = nullptr;
    QPushButton *btnShowKeyInfo = nullptr;
    QPushButton *btnReadKeyHInfo = nullptr;
    TSpinEdit *speOffKeyMin = nullptr;
    TSpinEdit *speOffKeyMax = nullptr;
    QPushButton *btnRemoteOffRange = nullptr;

private:
    IShell &shell_;
};
