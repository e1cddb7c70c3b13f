#pragma once
// Sign-in and login: the pages tsSign, tsPressSign and tsLoginSign, their
// Start and Stop branches, their buttons and lists, and every event handler
// of the SignIn object. One object serves the three pages because the event
// handlers read controls of both the sign-in and the login page.

#include "app/Shell.h"

#include <QObject>
#include <QSet>

class LogListModel;
class LogListView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TSpinEdit;

class TSignInPages : public QObject, public ActivityBranch {
    Q_OBJECT
public:
    // The family built for the page control `tabs`, created at the first call.
    static TSignInPages &family(IShell &shell, QWidget *tabs);

    TSignInPages(IShell &shell, QWidget *tabs);

    // ---- ActivityBranch (satSign, satPressSign, satLoginSign)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // ---- buttons and lists
    void cbbSignModelChange();
    void btnAuthorizesuccessClick();
    void btnAuthorizeErrorClick();
    void btnAuthorizeExitClick();
    void btnExitBackgroupSignInClick();
    void btnSigninShowResultClick();
    void lstLoginSerialIDClick();
    void lstLoginSerialIDDblClick();
    void btnLoginSetDynamicIDClick();
    void lstLoginWaitAuthorizeClick();
    void lstLoginWaitAuthorizeDblClick();
    void btnLoginAuthorizeClick();
    void btnSignAuthorizeBySNClick();

    // ---- SignIn events
    void signInKeyStatus(const QString &BaseTag, int KeyID, int ValueType, const QString &KeyValue);
    void signInKeyStatusSN(const QString &BaseTag, const QString &KeySN, int ValueType, const QString &KeyValue,
                           double KeyTime);
    void signInKeyStatusUID(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime,
                            double BatteryVoltage);
    void signInKeyStatusUID2(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime,
                             double BatteryVoltage, int RfIntensity, const QString &KeySN);
    void signInKeyAuthorize(const QString &BaseTag, int KeyID, int AuthMode);
    void signInKeyAuthorizeSN(const QString &BaseTag, int KeyID, const QString &HSerial, int AuthMode);
    void signInBackgroundSignInStatus(const QString &BaseTag, int State);
    void signInBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State);
    void signInKeyPressStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void signInKeyLoginStatus(const QString &BaseTag, int KeyID, int ValueType, const QString &KeyValue);
    void signInKeyLoginStatusSN(const QString &BaseTag, int KeyID, const QString &HSerial, int ValueType,
                                const QString &KeyValue);
    void signInDynamicID(const QString &BaseTag, int KeyID, const QString &HSerial, int State);
    void signInKeyLoginHardInfo(const QString &BaseTag, int KeyID, int HModel, int HVer, int SVer,
                                const QString &HSerial);
    void signInKeyLoginHardInfoEx(const QString &BaseTag, int KeyID, int HModel, const QString &HVer,
                                  const QString &SVer, const QString &HSerial);
    void signInKeyLoginInfoSN(const QString &BaseTag, const QString &KeySN, int KeyID, int KeyHModel,
                              const QString &KeyHVer, const QString &KeySVer, const QString &KeyValue, double KeyTime);

    // ---- pages and controls (component names)
    QWidget *tsSign = nullptr;
    QComboBox *cbbSignModel = nullptr;
    QLineEdit *edtSignCode = nullptr;
    TSpinEdit *speSingInKeyID = nullptr;
    QPushButton *btnAuthorizesuccess = nullptr;
    QPushButton *btnAuthorizeError = nullptr;
    QPushButton *btnAuthorizeExit = nullptr;
    QCheckBox *chkBackgroudSignIn = nullptr;
    QPushButton *btnExitBackgroupSignIn = nullptr;
    QLineEdit *edtSigninShowResult = nullptr;
    QPushButton *btnSigninShowResult = nullptr;

    QWidget *tsPressSign = nullptr;

    QWidget *tsLoginSign = nullptr;
    QComboBox *cbbLoginMode = nullptr;
    QComboBox *cbbLoginCodeMode = nullptr;
    QComboBox *cbbLoginAuthorizeMode = nullptr;
    QGroupBox *grpLoginSetDynamicID = nullptr;
    LogListView *lstLoginSerialID = nullptr;
    TSpinEdit *speLoginDynamicID = nullptr;
    QPushButton *btnLoginSetDynamicID = nullptr;
    QGroupBox *grpLoginAuthorize = nullptr;
    LogListView *lstLoginWaitAuthorize = nullptr;
    QComboBox *cbbLoginState = nullptr;
    TSpinEdit *speLoginAuthorizeKeyID = nullptr;
    QPushButton *btnLoginAuthorize = nullptr;
    QLineEdit *edtSignKeySN = nullptr;
    QPushButton *btnSignAuthorizeBySN = nullptr;

    // Entries of the two login lists, newest first.
    LogListModel *loginSerialModel() const { return serials_; }
    LogListModel *waitAuthorizeModel() const { return waiting_; }

private:
    void buildSignPage();
    void buildLoginPage();
    void connectEvents();
    // Statistics window: the answer of one keypad.
    void countAnswer(int KeyID, const QString &KeyValue, double KeyTime);
    void queueWaitAuthorize(const QString &entry);
    void addLoginSerial(const QString &HSerial);
    void clearLoginSerials();
    // The authorisation mode chosen in cbbLoginState (sets AuthorizeParam for mode 5).
    int LoginStateAuthMode();
    // The selected entry of a login list, or nullopt.
    static std::optional<QString> selectedEntry(const LogListView *list);

    IShell &shell_;
    LogListModel *serials_ = nullptr;
    LogListModel *waiting_ = nullptr;
    QSet<QString> serialSet_; // entries of lstLoginSerialID, for the duplicate check
};
