/*
 * Builds a one-setting page for the mobile-base switch: a two-item combo, a read and a write
 * button, and a handler for the base station's reply. Both the read and the write address the
 * shell's current base ID, and the reply updates the combo.
 */
#include "base/TEnabledMobileBasePage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TEnabledMobileBasePage::TEnabledMobileBasePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    cbbEnabledMobileBase =
        f.row(QStringLiteral("lblEnabledMobileBase"), QStringLiteral("启用移动基站"),
              f.combo(QStringLiteral("cbbEnabledMobileBase"), {QStringLiteral("0-不启用"), QStringLiteral("1-启用")}, 0));
    btnGetEnabledMobileBase = f.button(QStringLiteral("btnGetEnabledMobileBase"), QStringLiteral("读启用移动基站"));
    btnSetEnabledMobileBase = f.button(QStringLiteral("btnSetEnabledMobileBase"), QStringLiteral("写启用移动基站"));
    f.line({btnGetEnabledMobileBase, btnSetEnabledMobileBase});
    f.stretch();

    Bind(btnGetEnabledMobileBase, &QPushButton::clicked, this, &TEnabledMobileBasePage::btnGetEnabledMobileBaseClick);
    Bind(btnSetEnabledMobileBase, &QPushButton::clicked, this, &TEnabledMobileBasePage::btnSetEnabledMobileBaseClick);
    Bind(shell_.Sdk().baseManage, &sdk::BaseManage::OnBaseEnabledMobileBase, this,
         &TEnabledMobileBasePage::baseManageBaseEnabledMobileBase);
}

void TEnabledMobileBasePage::btnGetEnabledMobileBaseClick()
{
    // This read addresses the base station of the page, not all of them.
    shell_.Sdk().baseManage->GetEnabledMobileBase(shell_.BaseID());
}

void TEnabledMobileBasePage::btnSetEnabledMobileBaseClick()
{
    // Any index other than 0 is sent as true, so "1-启用" writes an enabled switch and "0-不启用" a
    // disabled one.
    shell_.Sdk().baseManage->SetEnabledMobileBase(shell_.BaseID(), sdk::Bool16(cbbEnabledMobileBase->currentIndex() != 0));
}

void TEnabledMobileBasePage::baseManageBaseEnabledMobileBase(int BaseID, sdk::Bool16 Enabled)
{
    // A true Enabled selects index 1 and a false one index 0.
    cbbEnabledMobileBase->setCurrentIndex(Enabled ? 1 : 0);
    // The message reports the combo's new index, not the raw value, so it always reads 0 or 1.
    shell_.ShowMsg(QStringLiteral("BaseEnabledMobileBase:BaseID=") + N(BaseID) + QStringLiteral(", Enabled=")
                   + N(cbbEnabledMobileBase->currentIndex()));
}
