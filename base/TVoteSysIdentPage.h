/*
 * Declares a settings page for a base station's keypad behaviour. One block of controls (the
 * buzzer, report, backlight and submit combos and the key-off spin edit) has a single read and
 * write button pair, and baseManageBasicFeature takes five values in one call. Eleven further
 * settings each have a control, a Get and a Set click handler, and a baseManage method that takes
 * a base ID and one value. Control pointers are public and default to null, and the page holds its
 * shell by reference.
 */
#pragma once
// tsVoteSysIdent: the keypad behaviour a base station imposes (voting-system
// features), with its CRS2 panel of attendance settings.

#include <QWidget>

class IShell;
class QComboBox;
class QPushButton;
class TSpinEdit;

class TVoteSysIdentPage : public QWidget {
    Q_OBJECT
public:
    TVoteSysIdentPage(IShell &shell, QWidget *parent = nullptr);

    void btnReadVoteSysIdentClick();
    void btnWriteVoteSysIdentClick();
    void btnGetKeyLanguageClick();
    void btnSetKeyLanguageClick();
    void btnGetKeyVibrationClick();
    void btnSetKeyVibrationClick();
    void btnGetCheckCodeFirstClick();
    void btnSetCheckCodeFirstClick();
    void btnGetKeyIDHideClick();
    void btnSetKeyIDHideClick();
    void btnGetKeySharesShowClick();
    void btnSetKeySharesShowClick();
    void btnGetEnabledHomeworkClick();
    void btnSetEnabledHomeworkClick();
    void btnGetTimedListenVoteAttribClick();
    void btnSetTimedListenVoteAttribClick();
    void btnGetAttSignalTimesClick();
    void btnSetAttSignalTimesClick();
    void btnGetAttSignalPowerClick();
    void btnSetAttSignalPowerClick();
    void btnGetKeyNotPowerOffClick();
    void btnSetKeyNotPowerOffClick();
    void btnGetAttRemoveSameInSecondsClick();
    void btnSetAttRemoveSameInSecondsClick();

    void baseManageBasicFeature(int BaseID, int KeyReportMode, int KeyOffTime, int BackLightMode, int BuzzerMode,
                                int CommitMode);
    void baseManageKeyLanguage(int BaseID, int Language);
    void baseManageKeyVibration(int BaseID, int Vibration);
    void baseManageCheckCodeFirst(int BaseID, int CheckMode);
    void baseManageKeyIDHide(int BaseID, int KeyIDHide);
    void baseManageKeySharesShow(int BaseID, int SharesShow);
    void baseManageEnabledHomework(int BaseID, int Enabled);
    void baseManageTimedListenVoteAttrib(int BaseID, int Status);
    void baseManageAttSignalTimes(int BaseID, int SignalTimes);
    void baseManageAttSignalPower(int BaseID, int SignalPower);
    void baseManageKeyNotPowerOff(int BaseID, int NotPowerOff);
    void baseManageAttRemoveSameInSeconds(int BaseID, int Seconds);

    QComboBox *cbbBuzzerMode = nullptr;
    QComboBox *cbbKeyReportMode = nullptr;
    QComboBox *cbbBackLightMode = nullptr;
    QComboBox *cbbSubmitMode = nullptr;
    TSpinEdit *speKeyOffTime = nullptr;
    QPushButton *btnReadVoteSysIdent = nullptr;
    QPushButton *btnWriteVoteSysIdent = nullptr;
    QComboBox *cbbKeyLanguage = nullptr;
    QComboBox *cbbKeyVibration = nullptr;
    QComboBox *cbbCheckCodeFirst = nullptr;
    QComboBox *cbbKeyIDHide = nullptr;
    QComboBox *cbbKeySharesShow = nullptr;
    QComboBox *cbbEnabledHomework = nullptr;
    QWidget *pnlVoteSysIdentCRS2 = nullptr;
    QComboBox *cbbTimedListenVoteAttrib = nullptr;
    TSpinEdit *speAttSignalTimes = nullptr;
    TSpinEdit *speAttSignalPower = nullptr;
    QComboBox *cbbKeyNotPowerOff = nullptr;
    TSpinEdit *speAttRemoveSameInSeconds = nullptr;

private:
    // A reference, so it is bound once at construction and can never point at another shell; the
    // shell object must outlive the page.
    IShell &shell_;
};
