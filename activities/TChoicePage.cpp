/*
 * Builds the choice page on TQuestionPage's shell and item lists, binds the choices SDK object's
 * three signals and registers the page as the satChoices branch. Question options are written to
 * that object just before Start. The prompt mode and correct answer are written just before Stop,
 * so their values at Stop are the ones sent. Keypad-number reports go to the log and to
 * ToStatistics, while serial-number and base-command reports go only to the log.
 */
#include "activities/TChoicePage.h"

#include "app/Controls.h"

TChoicePage::TChoicePage(IShell &shell, QWidget *parent) : TQuestionPage(shell, parent)
{
    FormBuilder f(this, 2);
    // Question options: copied at Start.
    cbbChoiceShowModel = f.row(QStringLiteral("lblChoiceShowModel"), QStringLiteral("选项编号类型"),
                               f.combo(QStringLiteral("cbbChoiceShowModel"), OptionNumberItems(), 0));
    cbbChoiceModifyModel = f.row(QStringLiteral("lblChoiceModifyModel"), QStringLiteral("修改模式"),
                                 f.combo(QStringLiteral("cbbChoiceModifyModel"), ModifyModeItems(), 1));
    cbbChoiceSecrecyModel = f.row(QStringLiteral("lblChoiceSecrecyModel"), QStringLiteral("保密模式"),
                                  f.combo(QStringLiteral("cbbChoiceSecrecyModel"), SecrecyModeItems(), 0));
    cbbChoiceSubmitModel = f.row(QStringLiteral("lblChoiceSubmitModel"), QStringLiteral("迫交模式"),
                                 f.combo(QStringLiteral("cbbChoiceSubmitModel"),
                                         {QStringLiteral("0-可缺选"), QStringLiteral("1-不可缺选")}, 0));
    speChoiceOptions = f.row(QStringLiteral("lblChoiceOptions"), QStringLiteral("选项个数"),
                             f.spin(QStringLiteral("speChoiceOptions"), 1, 10, 4));
    speChoices = f.row(QStringLiteral("lblChoices"), QStringLiteral("可选项个数"), f.spin(QStringLiteral("speChoices"), 1, 10, 1));
    f.nextRow();
    // Answer settings: copied at Stop.
    cbbChoicePromptMode = f.row(QStringLiteral("lblChoicePromptMode"), QStringLiteral("答案提示模式"),
                                f.combo(QStringLiteral("cbbChoicePromptMode"), PromptModeItems(), 0));
    edtChoiceAnswer = f.row(QStringLiteral("lblChoiceAnswer"), QStringLiteral("正确答案(ABCD...)"),
                            f.edit(QStringLiteral("edtChoiceAnswer"), QString(), 16));
    f.stretch();

    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.choices, &sdk::Choices::OnKeyStatus, this, &TChoicePage::choicesKeyStatus);
    Bind(sdk.choices, &sdk::Choices::OnKeyStatusSN, this, &TChoicePage::choicesKeyStatusSN);
    Bind(sdk.choices, &sdk::Choices::OnBaseCmdStatus, this, &TChoicePage::choicesBaseCmdStatus);
    shell_.RegisterBranch(satChoices, this);
}

std::optional<ActivityBranch::BranchLine> TChoicePage::StartBranch(TSDKAppType)
{
    sdk::Choices *c = shell_.Sdk().choices;
    c->OptionsMode = cbbChoiceShowModel->currentIndex();
    c->ModifyMode = cbbChoiceModifyModel->currentIndex();
    c->SecrecyMode = cbbChoiceSecrecyModel->currentIndex();
    // The submit combo index goes to LessEnabled, and the two spins go to Options and OptionalN.
    c->LessEnabled = cbbChoiceSubmitModel->currentIndex();
    c->Options = speChoiceOptions->typedValue();
    c->OptionalN = speChoices->typedValue();
    c->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("Choices: StartState= "), c->Start()};
}

std::optional<ActivityBranch::BranchLine> TChoicePage::StopBranch(TSDKAppType)
{
    sdk::Choices *c = shell_.Sdk().choices;
    c->PromptMode = cbbChoicePromptMode->currentIndex();
    // The answer is sent as typed. The ABCD hint in its label is not enforced here.
    c->CorrectAnswer = edtChoiceAnswer->text();
    return BranchLine{QStringLiteral("choices: StopState="), c->Stop()};
}

void TChoicePage::choicesKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    // The prefix Choice_KeyStatus is singular, unlike the Choices_ prefixes of the other two
    // reports. The base class's KeyStatusText builds the rest of the line.
    shell_.ShowMsg(KeyStatusText(QStringLiteral("Choice_KeyStatus:"), BaseTag, KeyID, KeyValue, KeyTime));
    // Only keypad-number answers reach the statistics. Serial-number answers are only logged.
    ToStatistics(KeyID, KeyValue, KeyTime);
}

void TChoicePage::choicesKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(KeyStatusSNText(QStringLiteral("Choices_KeyStatusSN:"), BaseTag, KeySN, KeyValue, KeyTime));
}

void TChoicePage::choicesBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State)
{
    shell_.ShowMsg(BaseCmdStatusText(QStringLiteral("Choices_BaseCmdStatus:"), BaseTag, BaseCmd, State));
}
