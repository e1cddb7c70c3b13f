/*
 * Builds the fill-in page. Type, maximum length, modify mode and secrecy mode are copied into the
 * Cloze SDK object before Start, and the prompt mode and correct answer before Stop. The page
 * binds the object's two key-status signals and registers itself as the satCloze branch. Both
 * kinds of report are only written to the log through the base class's text helpers.
 */
#include "activities/TClozePage.h"

#include "app/Controls.h"

TClozePage::TClozePage(IShell &shell, QWidget *parent) : TQuestionPage(shell, parent)
{
    FormBuilder f(this, 2);
    cbbClozeType = f.row(QStringLiteral("lblClozeType"), QStringLiteral("填空类型"),
                         f.combo(QStringLiteral("cbbClozeType"), {QStringLiteral("0-任意字母"), QStringLiteral("1-数字选项")}, 0));
    speClozeMaxLength = f.row(QStringLiteral("lblClozeMaxLength"), QStringLiteral("最大长度"),
                              f.spin(QStringLiteral("speClozeMaxLength"), 1, 16, 16));
    cbbClozeModifyModel = f.row(QStringLiteral("lblClozeModifyModel"), QStringLiteral("修改模式"),
                                f.combo(QStringLiteral("cbbClozeModifyModel"), ModifyModeItems(), 1));
    cbbClozeSecrecyModel = f.row(QStringLiteral("lblClozeSecrecyModel"), QStringLiteral("保密模式"),
                                 f.combo(QStringLiteral("cbbClozeSecrecyModel"), SecrecyModeItems(), 0));
    f.nextRow();
    cbbClozePromptMode = f.row(QStringLiteral("lblClozePromptMode"), QStringLiteral("答案提示模式"),
                               f.combo(QStringLiteral("cbbClozePromptMode"), PromptModeItems(), 0));
    edtClozeAnswer = f.row(QStringLiteral("lblClozeAnswer"), QStringLiteral("正确答案"),
                           f.edit(QStringLiteral("edtClozeAnswer"), QString(), 16));
    f.stretch();

    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.Cloze, &sdk::Cloze::OnKeyStatus, this, &TClozePage::ClozeKeyStatus);
    Bind(sdk.Cloze, &sdk::Cloze::OnKeyStatusSN, this, &TClozePage::ClozeKeyStatusSN);
    shell_.RegisterBranch(satCloze, this);
}

std::optional<ActivityBranch::BranchLine> TClozePage::StartBranch(TSDKAppType)
{
    sdk::Cloze *c = shell_.Sdk().Cloze;
    // Index 0 allows any letters and index 1 digit options. The index itself is what the SDK
    // object receives.
    c->ClozeType = cbbClozeType->currentIndex();
    c->MaxLength = speClozeMaxLength->typedValue();
    c->ModifyMode = cbbClozeModifyModel->currentIndex();
    c->SecrecyMode = cbbClozeSecrecyModel->currentIndex();
    c->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("Cloze: StartState= "), c->Start()};
}

std::optional<ActivityBranch::BranchLine> TClozePage::StopBranch(TSDKAppType)
{
    // The answer settings are written first, so the object holds the controls' values at the
    // moment Stop() runs.
    sdk::Cloze *c = shell_.Sdk().Cloze;
    c->PromptMode = cbbClozePromptMode->currentIndex();
    c->CorrectAnswer = edtClozeAnswer->text();
    return BranchLine{QStringLiteral("Cloze: StopState="), c->Stop()};
}

// Fill-in answers are only logged: the statistics window shows no texts of this kind.
void TClozePage::ClozeKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(KeyStatusText(QStringLiteral("Cloze_KeyStatus:"), BaseTag, KeyID, KeyValue, KeyTime));
}

void TClozePage::ClozeKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime)
{
    // Serial-number reports carry the Cloze_KeyStatusSN prefix, so both the prefix and the KeySN
    // field set them apart from keypad-number reports.
    shell_.ShowMsg(KeyStatusSNText(QStringLiteral("Cloze_KeyStatusSN:"), BaseTag, KeySN, KeyValue, KeyTime));
}
