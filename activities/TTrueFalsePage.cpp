/*
 * Builds the true/false form on top of TQuestionPage, binds the two TrueFalse SDK events and
 * registers the page as the satTrueFalse branch. StartBranch copies the key, modify and secrecy
 * modes into the shared TrueFalse object before calling Start. StopBranch copies the prompt mode
 * and correct answer before calling Stop, so those two controls are read only when the activity
 * ends. Key events are echoed to the shell's message area, and only the ID-based event also
 * updates the statistics window.
 */
#include "activities/TTrueFalsePage.h"

#include "app/Controls.h"

TTrueFalsePage::TTrueFalsePage(IShell &shell, QWidget *parent) : TQuestionPage(shell, parent)
{
    FormBuilder f(this, 2);
    cbbTrueFalseMode = f.row(QStringLiteral("lblTrueFalseMode"), QStringLiteral("按键模式"),
                             f.combo(QStringLiteral("cbbTrueFalseMode"),
                                     {QStringLiteral("1-对/错"), QStringLiteral("2-Yes/No"), QStringLiteral("3-Yes/No/Abstain")}, 0));
    cbbTrueFalseModifyMode = f.row(QStringLiteral("lblTrueFalseModifyMode"), QStringLiteral("修改模式"),
                                   f.combo(QStringLiteral("cbbTrueFalseModifyMode"), ModifyModeItems(), 1));
    cbbTrueFalseSecrecyMode = f.row(QStringLiteral("lblTrueFalseSecrecyMode"), QStringLiteral("保密模式"),
                                    f.combo(QStringLiteral("cbbTrueFalseSecrecyMode"), SecrecyModeItems(), 0));
    // The second row holds the two controls that StopBranch reads, not StartBranch.
    f.nextRow();
    cbbTrueFalsePromptMode = f.row(QStringLiteral("lblTrueFalsePromptMode"), QStringLiteral("答案提示模式"),
                                   f.combo(QStringLiteral("cbbTrueFalsePromptMode"), PromptModeItems(), 0));
    // The text goes unchanged into CorrectAnswer at Stop, and nothing here checks it against the
    // chosen key mode.
    edtTrueFalseAnswer = f.row(QStringLiteral("lblTrueFalseAnswer"), QStringLiteral("正确答案(123)"),
                               f.edit(QStringLiteral("edtTrueFalseAnswer"), QString(), 16));
    f.stretch();

    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.trueFalse, &sdk::TrueFalse::OnKeyStatus, this, &TTrueFalsePage::trueFalseKeyStatus);
    Bind(sdk.trueFalse, &sdk::TrueFalse::OnKeyStatusSN, this, &TTrueFalsePage::trueFalseKeyStatusSN);
    // Through this registration the shell calls StartBranch and StopBranch for satTrueFalse.
    shell_.RegisterBranch(satTrueFalse, this);
}

std::optional<ActivityBranch::BranchLine> TTrueFalsePage::StartBranch(TSDKAppType)
{
    sdk::TrueFalse *t = shell_.Sdk().trueFalse;
    // For example, the third item, Yes/No/Abstain, has index 2 and sends Mode 3.
    t->Mode = cbbTrueFalseMode->currentIndex() + 1; // items are numbered from 1
    // Unlike Mode, the modify and secrecy modes pass the raw combo index.
    t->ModifyMode = cbbTrueFalseModifyMode->currentIndex();
    t->SecrecyMode = cbbTrueFalseSecrecyMode->currentIndex();
    t->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("TrueFalse: StartState= "), t->Start()};
}

std::optional<ActivityBranch::BranchLine> TTrueFalsePage::StopBranch(TSDKAppType)
{
    sdk::TrueFalse *t = shell_.Sdk().trueFalse;
    t->PromptMode = cbbTrueFalsePromptMode->currentIndex();
    t->CorrectAnswer = edtTrueFalseAnswer->text();
    return BranchLine{QStringLiteral("TrueFalse: StopState="), t->Stop()};
}

void TTrueFalsePage::trueFalseKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    // KeyTime goes into the message text but not into the statistics window.
    shell_.ShowMsg(KeyStatusText(QStringLiteral("TrueFalse_KeyStatus:"), BaseTag, KeyID, KeyValue, KeyTime));
    // The time column keeps what it had: true/false answers pass no key time.
    ToStatistics(KeyID, KeyValue, 0);
}

void TTrueFalsePage::trueFalseKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue,
                                          double KeyTime)
{
    // Serial-number answers are only logged and never reach the statistics window.
    shell_.ShowMsg(KeyStatusSNText(QStringLiteral("TrueFalse_KeyStatusSN:"), BaseTag, KeySN, KeyValue, KeyTime));
}
