/*
 * Declares the tablet-base page: the link-mode, encryption and authentication combos, the router
 * name and password edits, a read and a write button for the name and for the password, and their
 * click and reply handlers.
 */
#pragma once
// tsTabletBase: the wireless link of a base station used with tablets.

#include <QWidget>

class IShell;
class QComboBox;
class QLineEdit;
class QPushButton;

class TTabletBasePage : public QWidget {
    Q_OBJECT
public:
    TTabletBasePage(IShell &shell, QWidget *parent = nullptr);

    void btnGetBaseRouterNameClick();
    void btnSetBaseRouterNameClick();
    void btnGetBaseRouterPwdClick();
    void btnSetBaseRouterPwdClick();
    // BaseMode, AuthMode and EncryMode arrive as the 1-based codes the combos list.
    void baseManageRouterName(int BaseID, int BaseMode, const QString &RouterName);
    void baseManageRouterPwd(int BaseID, int AuthMode, int EncryMode, const QString &RouterPwd);

    QComboBox *cbbBaseRouterBaseMode = nullptr;
    QLineEdit *edtBaseRouterName = nullptr;
    QPushButton *btnGetBaseRouterName = nullptr;
    QPushButton *btnSetBaseRouterName = nullptr;
    QComboBox *cbbBaseRouterEncryMode = nullptr;
    QComboBox *cbbBaseRouterAuthMode = nullptr;
    QLineEdit *edtBaseRouterPwd = nullptr;
    QPushButton *btnGetBaseRouterPwd = nullptr;
    QPushButton *btnSetBaseRouterPwd = nullptr;

private:
    IShell &shell_;
};
