/*
 * Declares the page for the base station's one-off operations. Buttons call baseManage, and the
 * baseManage events land in the log-only handlers.
 */
#pragma once
// tsBaseOther: hardware information, pairing, channel evaluation and the
// automatic channel change, the radio test mode and the firmware-upgrade mode.

#include <QWidget>

class IShell;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TBaseOtherPage : public QWidget {
    Q_OBJECT
public:
    TBaseOtherPage(IShell &shell, QWidget *parent = nullptr);

    void btnReadBaseHInfoClick();
    // Besides being bound to the combo, this is registered with the shell under the name
    // "cbbMatchModeChange". It can therefore be rerun when the protocol changes and at start-up.
    void cbbMatchModeChange();
    // Copies the pairing mode, the first key ID and, under protocol 4, the password onto
    // baseManage, then calls StartMatch for the shell's BaseID.
    void btnEnterMateClick();
    void btnExitMateClick();
    void btnEnterEstimateChannelClick();
    void btnExitEstimateChannelClick();
    void btnAutoChangeChannelClick();
    void btnIntoRFTestModeClick();
    void btnExitRFTestModeClick();
    void btnEnterBootLoaderClick();

    // The handlers from here down only write a line to the shell's message log.
    void baseManageBaseModelInfo(int BaseID, int HModel, int HVer, int SVer, const QString &HSerial);
    void baseManageBaseModelInfoEx(int BaseID, int HModel, const QString &HVer, const QString &SVer, const QString &HSerial);
    void baseManageTestMode(int BaseID, int Mode);
    void baseManageBaseBootLoader(int BaseID, int LoaderState);
    void baseManageMatchStatus(int KeyID, int HModel, int HVer, int SVer, const QString &HSerial);
    void baseManageMatchStatusEx(int KeyID, int HModel, const QString &HVer, const QString &SVer, const QString &HSerial);
    void baseManageMatchStatusPwd(const QString &KeySN, int HModel, const QString &HVer, const QString &SVer,
                                  const QString &Pwd);
    void baseManageBaseMatchCode(int BaseID, const QString &MatchCode);
    void baseManageChannelEvaluate(int BaseID, int ChannelNo, int RssiMax, int RssiAvg);
    void baseManageChannelInterference(int BaseID, int ChannelNo);
    void baseManageChannelAutoChange(int BaseID, int ChannelNo);

    QPushButton *btnReadBaseHInfo = nullptr;
    QComboBox *cbbMatchMode = nullptr;
    // The six quick-pairing widgets starting here are hidden at construction. cbbMatchModeChange
    // shows them again.
    QLabel *lblMatchBeginKeyID = nullptr;
    TSpinEdit *seMatchBeginKeyID = nullptr;
    QLabel *lblMatchBeginKeyIDTip = nullptr;
    QLabel *lblQuickMatchPwd = nullptr;
    QLineEdit *edtQuickMatchPwd = nullptr;
    QLabel *lblQuickMatchPwdTip = nullptr;
    QPushButton *btnEnterMate = nullptr;
    QPushButton *btnExitMate = nullptr;
    QPushButton *btnEnterEstimateChannel = nullptr;
    QPushButton *btnExitEstimateChannel = nullptr;
    QPushButton *btnAutoChangeChannel = nullptr;
    // The test channel ranges from 1 to 80 and is shared by the enter and exit radio test calls.
    TSpinEdit *speBaseTestChannel = nullptr;
    QPushButton *btnIntoRFTestMode = nullptr;
    QPushButton *btnExitRFTestMode = nullptr;
    QPushButton *btnEnterBootLoader = nullptr;

private:
    IShell &shell_;
};
