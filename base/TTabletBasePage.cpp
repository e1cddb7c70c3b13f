/*
 * Builds the tablet-base page, which reads and writes two wireless settings of a base station: the
 * router name with its link mode, and the router password with its authentication and encryption
 * modes. Each combo's items are numbered from 1, so the handlers send the index plus one and map
 * replies back by subtracting one. Reads pass 0 as the base ID, writes pass the shell's current
 * base ID, and each reply is logged before it fills the controls.
 */
#include "base/TTabletBasePage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TTabletBasePage::TTabletBasePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    // Indexes 0 to 2 stand for modes 1 to 3; btnSetBaseRouterNameClick sends the index plus one.
    cbbBaseRouterBaseMode = f.row(QStringLiteral("lblBaseRouterBaseMode"), QStringLiteral("基站连接模式"),
                                  f.combo(QStringLiteral("cbbBaseRouterBaseMode"),
                                          {QStringLiteral("1-WiFi AP"), QStringLiteral("2-WiFi STA"), QStringLiteral("3-BLE")}, 0));
    // The length hints are for the operator; the program does not enforce them.
    edtBaseRouterName = f.edit(QStringLiteral("edtBaseRouterName"));
    f.addLabelled(f.label(QStringLiteral("lblBaseRouterName"), QStringLiteral("路由器名称")),
                  pages::WithUnit(this, edtBaseRouterName,
                                  f.label(QStringLiteral("lblBaseRouterNameTip"), QStringLiteral("Wifi最多19字符\n蓝牙最多15字符"))));
    btnGetBaseRouterName = f.button(QStringLiteral("btnGetBaseRouterName"), QStringLiteral("读路由器名称"));
    btnSetBaseRouterName = f.button(QStringLiteral("btnSetBaseRouterName"), QStringLiteral("写路由器名称"));
    f.line({btnGetBaseRouterName, btnSetBaseRouterName});
    cbbBaseRouterEncryMode = f.row(QStringLiteral("lblBaseRouterEncryMode"), QStringLiteral("加密模式"),
                                   f.combo(QStringLiteral("cbbBaseRouterEncryMode"),
                                           {QStringLiteral("1-NONE"), QStringLiteral("2-WEP-H"), QStringLiteral("3-WEP-A"),
                                            QStringLiteral("4-TKIP"), QStringLiteral("5-AES")},
                                           0));
    // The screen shows encryption above authentication, but SetRouterPwd and the reply both take
    // authentication first.
    cbbBaseRouterAuthMode = f.row(QStringLiteral("lblBaseRouterAuthMode"), QStringLiteral("认证方式"),
                                  f.combo(QStringLiteral("cbbBaseRouterAuthMode"),
                                          {QStringLiteral("1-OPEN"), QStringLiteral("2-SHARRED"), QStringLiteral("3-WPAPSK"),
                                           QStringLiteral("4-WPA2PSK")},
                                          0));
    edtBaseRouterPwd = f.edit(QStringLiteral("edtBaseRouterPwd"));
    f.addLabelled(f.label(QStringLiteral("lblBaseRouterPwd"), QStringLiteral("路由器密码")),
                  pages::WithUnit(this, edtBaseRouterPwd,
                                  f.label(QStringLiteral("lblBaseRouterPwdTip"), QStringLiteral("等于大于8字符，或空，最多18字符"))));
    btnGetBaseRouterPwd = f.button(QStringLiteral("btnGetBaseRouterPwd"), QStringLiteral("读路由器密码"));
    btnSetBaseRouterPwd = f.button(QStringLiteral("btnSetBaseRouterPwd"), QStringLiteral("写路由器密码"));
    f.line({btnGetBaseRouterPwd, btnSetBaseRouterPwd});
    f.stretch();

    Bind(btnGetBaseRouterName, &QPushButton::clicked, this, &TTabletBasePage::btnGetBaseRouterNameClick);
    Bind(btnSetBaseRouterName, &QPushButton::clicked, this, &TTabletBasePage::btnSetBaseRouterNameClick);
    Bind(btnGetBaseRouterPwd, &QPushButton::clicked, this, &TTabletBasePage::btnGetBaseRouterPwdClick);
    Bind(btnSetBaseRouterPwd, &QPushButton::clicked, this, &TTabletBasePage::btnSetBaseRouterPwdClick);
    sdk::BaseManage *m = shell_.Sdk().baseManage;
    Bind(m, &sdk::BaseManage::OnRouterName, this, &TTabletBasePage::baseManageRouterName);
    Bind(m, &sdk::BaseManage::OnRouterPwd, this, &TTabletBasePage::baseManageRouterPwd);
}

void TTabletBasePage::btnGetBaseRouterNameClick()
{
    // Passes 0 as the base ID, not the shell's base ID that the write uses.
    shell_.Sdk().baseManage->GetRouterName(0);
}

void TTabletBasePage::btnSetBaseRouterNameClick()
{
    // The link mode is sent along with the name: index 2, "3-BLE", sends 3.
    shell_.Sdk().baseManage->SetRouterName(shell_.BaseID(), cbbBaseRouterBaseMode->currentIndex() + 1, edtBaseRouterName->text());
}

void TTabletBasePage::btnGetBaseRouterPwdClick()
{
    shell_.Sdk().baseManage->GetRouterPwd(0);
}

void TTabletBasePage::btnSetBaseRouterPwdClick()
{
    // Authentication goes before encryption, so "4-WPA2PSK" with "5-AES" sends 4 and then 5.
    shell_.Sdk().baseManage->SetRouterPwd(shell_.BaseID(), cbbBaseRouterAuthMode->currentIndex() + 1,
                                          cbbBaseRouterEncryMode->currentIndex() + 1, edtBaseRouterPwd->text());
}

void TTabletBasePage::baseManageRouterName(int BaseID, int BaseMode, const QString &RouterName)
{
    shell_.ShowMsg(QStringLiteral("baseManage_RouterName: BaseID=") + N(BaseID) + QStringLiteral(",BaseMode=") + N(BaseMode)
                   + QStringLiteral(",RouterName=") + RouterName);
    // The reply's mode is 1-based, so mode 3 selects index 2, "3-BLE".
    pages::SelectItem(cbbBaseRouterBaseMode, BaseMode - 1);
    SetReportedText(edtBaseRouterName, RouterName);
}

void TTabletBasePage::baseManageRouterPwd(int BaseID, int AuthMode, int EncryMode, const QString &RouterPwd)
{
    shell_.ShowMsg(QStringLiteral("baseManage_RouterPwd: BaseID=") + N(BaseID) + QStringLiteral(",AuthMode=") + N(AuthMode)
                   + QStringLiteral(",EncryMode=") + N(EncryMode) + QStringLiteral(",RouterPwd=") + RouterPwd);
    // Both modes come back 1-based and in the write's order: authentication, then encryption.
    pages::SelectItem(cbbBaseRouterAuthMode, AuthMode - 1);
    pages::SelectItem(cbbBaseRouterEncryMode, EncryMode - 1);
    SetReportedText(edtBaseRouterPwd, RouterPwd);
}
