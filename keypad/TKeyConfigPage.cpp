/*
 * Keypad settings page: a power-off time spin and a pairing-mode combo, written to one keypad in a
 * single SetConfigMatchMode call and filled back from the keypad's reports. Reading is a request
 * only. GetConfig returns nothing here, and the values arrive later through the OnKeyConfig or
 * OnKeyConfigMatchMode signals bound in the constructor.
 */
#include "keypad/TKeyConfigPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TKeyConfigPage::TKeyConfigPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    speCloseTime = f.spin(QStringLiteral("speCloseTime"), 0, 255, 10);
    f.addLabelled(f.label(QStringLiteral("lblCloseTime"), QStringLiteral("自动关机时间")),
                  pages::WithUnit(this, speCloseTime, f.label(QStringLiteral("lblCloseTimeUnit"), QStringLiteral("分"))));
    cbbKeyMatchMode = f.row(QStringLiteral("lblKeyMatchMode"), QStringLiteral("配对模式"),
                            f.combo(QStringLiteral("cbbKeyMatchMode"), {QStringLiteral("1-固定配对"), QStringLiteral("2-动态配对")}, 0));
    btnReadKeypadSet = f.button(QStringLiteral("btnReadKeypadSet"), QStringLiteral("读键盘设置"));
    btnWriteKeypadSet = f.button(QStringLiteral("btnWriteKeypadSet"), QStringLiteral("写键盘设置"));
    f.line({btnReadKeypadSet, btnWriteKeypadSet});
    f.stretch();

    Bind(btnReadKeypadSet, &QPushButton::clicked, this, &TKeyConfigPage::btnReadKeypadSetClick);
    Bind(btnWriteKeypadSet, &QPushButton::clicked, this, &TKeyConfigPage::btnWriteKeypadSetClick);
    sdk::KeypadManage *k = shell_.Sdk().keypadManage;
    Bind(k, &sdk::KeypadManage::OnKeyConfig, this, &TKeyConfigPage::keypadManageKeyConfig);
    Bind(k, &sdk::KeypadManage::OnKeyConfigMatchMode, this, &TKeyConfigPage::keypadManageKeyConfigMatchMode);
}

void TKeyConfigPage::btnReadKeypadSetClick()
{
    shell_.Sdk().keypadManage->GetConfig();
}

void TKeyConfigPage::btnWriteKeypadSetClick()
{
    const int keyId = pages::KeypadID(shell_);
    // A keypad number of 0 is refused with the MsgKeyIDError text, and nothing is sent to the
    // keypad.
    if (keyId == 0) {
        ShowMessage(shell_.LangMsg(QStringLiteral("MsgKeyIDError")));
        return;
    }
    // The combo index is 0-based while the mode is 1-based: index 0 ("1-固定配对") sends MatchMode 1,
    // and index 1 sends MatchMode 2.
    shell_.Sdk().keypadManage->SetConfigMatchMode(keyId, speCloseTime->typedValue(), cbbKeyMatchMode->currentIndex() + 1);
}

// 0 and 255 get words of their own, and 1..254 gets "Minute" with no leading space, so OffTime 5
// logs "OffTime=5Minute". Anything else, for example 300 or -1, adds nothing.
QString TKeyConfigPage::OffTimeWord(int OffTime)
{
    if (OffTime == 0)
        return QStringLiteral(" Defult offTime");
    if (OffTime == 255)
        return QStringLiteral(" Never Auto Close");
    if (OffTime >= 1 && OffTime <= 254)
        return QStringLiteral("Minute");
    return QString();
}

void TKeyConfigPage::keypadManageKeyConfig(int KeyID, int OffTime)
{
    shell_.ShowMsg(QStringLiteral("KeyConfig: KeyID=") + N(KeyID) + QStringLiteral(",OffTime=") + N(OffTime)
                   + OffTimeWord(OffTime));
    pages::SetKeypadID(shell_, KeyID);
    speCloseTime->setValueSilently(OffTime);
}

void TKeyConfigPage::keypadManageKeyConfigMatchMode(int KeyID, int OffTime, int MatchMode)
{
    shell_.ShowMsg(QStringLiteral("KeyConfigMatchMode: KeyID=") + N(KeyID) + QStringLiteral(",OffTime=") + N(OffTime)
                   + OffTimeWord(OffTime) + QStringLiteral(",MatchMode:") + N(MatchMode));
    pages::SetKeypadID(shell_, KeyID);
    speCloseTime->setValueSilently(OffTime);
    // Inverse of the write mapping: MatchMode 2 selects index 1. pages::SelectItem gets MatchMode
    // - 1 as it is, so a report of mode 0 passes -1.
    pages::SelectItem(cbbKeyMatchMode, MatchMode - 1);
}
