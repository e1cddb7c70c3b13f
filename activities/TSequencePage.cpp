/*
 * Builds the ordering form on top of TQuestionPage, reusing its option-number, modify, secrecy and
 * prompt item lists, and serves the satSequence branch of the shell. StartBranch copies the setup
 * controls into the shell's sdk::Sequence object and starts it. StopBranch copies the prompt mode
 * and correct answer and then stops it. The option-number combo decides which of two extra
 * controls can be used. All three Sequence events are logged, and plain key status also goes to
 * ToStatistics.
 */
#include "activities/TSequencePage.h"

#include "app/Controls.h"

TSequencePage::TSequencePage(IShell &shell, QWidget *parent) : TQuestionPage(shell, parent)
{
    FormBuilder f(this, 2);
    cbbOrderShowModel = f.row(QStringLiteral("lblOrderShowModel"), QStringLiteral("选项编号类型"),
                              f.combo(QStringLiteral("cbbOrderShowModel"), OptionNumberItems(), 0));
    cbbOrderModifyModel = f.row(QStringLiteral("lblOrderModifyModel"), QStringLiteral("修改模式"),
                                f.combo(QStringLiteral("cbbOrderModifyModel"), ModifyModeItems(), 1));
    cbbOrderSecrecyModel = f.row(QStringLiteral("lblOrderSecrecyModel"), QStringLiteral("保密模式"),
                                 f.combo(QStringLiteral("cbbOrderSecrecyModel"), SecrecyModeItems(), 0));
    cbbOrderSubmitModel = f.row(QStringLiteral("lblOrderSubmitModel"), QStringLiteral("迫交模式"),
                                f.combo(QStringLiteral("cbbOrderSubmitModel"),
                                        {QStringLiteral("0-可缺选"), QStringLiteral("1-不可缺选"), QStringLiteral("2-允许重复选择")}, 0));
    speOrderOptions = f.row(QStringLiteral("lblOrderOptions"), QStringLiteral("选项个数"),
                            f.spin(QStringLiteral("speOrderOptions"), 1, 10, 4));
    speOrderChoices = f.row(QStringLiteral("lblOrderChoices"), QStringLiteral("可选项个数"),
                            f.spin(QStringLiteral("speOrderChoices"), 1, 10, 4));
    edtOrderForbitKeyValue = f.row(QStringLiteral("lblOrderForbitKeyValue"), QStringLiteral("屏蔽键值(ABCDEF1234)"),
                                   f.edit(QStringLiteral("edtOrderForbitKeyValue"), QString(), 16));
    // The field stays disabled, and the question-number pair stays hidden, until
    // cbbOrderShowModelChange picks item 2 or 3.
    edtOrderForbitKeyValue->setEnabled(false);
    // Built by hand rather than with row so that the label pointer is kept for hiding it.
    lblOrderQuestionID = f.label(QStringLiteral("lblOrderQuestionID"), QStringLiteral("问题ID"));
    speOrderQuestionID = f.spin(QStringLiteral("speOrderQuestionID"), 0, 255, 1);
    f.addLabelled(lblOrderQuestionID, speOrderQuestionID);
    lblOrderQuestionID->setVisible(false);
    speOrderQuestionID->setVisible(false);
    f.nextRow();
    cbbOrderPromptMode = f.row(QStringLiteral("lblOrderPromptMode"), QStringLiteral("答案提示模式"),
                               f.combo(QStringLiteral("cbbOrderPromptMode"), PromptModeItems(), 0));
    edtOrderAnswer = f.row(QStringLiteral("lblOrderAnswer"), QStringLiteral("正确答案(ABCD...)"),
                           f.edit(QStringLiteral("edtOrderAnswer"), QString(), 16));
    f.stretch();

    // Only a user choice fires activated, so these controls keep their built state until the user
    // changes the combo.
    Bind(cbbOrderShowModel, &QComboBox::activated, this, &TSequencePage::cbbOrderShowModelChange);
    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.sequence, &sdk::Sequence::OnKeyStatus, this, &TSequencePage::sequenceKeyStatus);
    Bind(sdk.sequence, &sdk::Sequence::OnKeyStatusAndQuestionID, this, &TSequencePage::sequenceKeyStatusAndQuestionID);
    Bind(sdk.sequence, &sdk::Sequence::OnKeyStatusSN, this, &TSequencePage::sequenceKeyStatusSN);
    shell_.RegisterBranch(satSequence, this);
}

// Item 2 enables the blocked-key field and item 3 shows the question-number pair; every other
// item, -1 included, disables or hides both.
void TSequencePage::cbbOrderShowModelChange()
{
    const int item = cbbOrderShowModel->currentIndex();
    edtOrderForbitKeyValue->setEnabled(item == 2);
    lblOrderQuestionID->setVisible(item == 3);
    speOrderQuestionID->setVisible(item == 3);
}

std::optional<ActivityBranch::BranchLine> TSequencePage::StartBranch(TSDKAppType)
{
    sdk::Sequence *s = shell_.Sdk().sequence;
    s->OptionsMode = cbbOrderShowModel->currentIndex();
    s->ModifyMode = cbbOrderModifyModel->currentIndex();
    s->SecrecyMode = cbbOrderSecrecyModel->currentIndex();
    // LessEnabled takes the submit item index 0 to 2, and the third of these allows repeated
    // choices.
    s->LessEnabled = cbbOrderSubmitModel->currentIndex();
    s->OptionalN = speOrderOptions->typedValue();
    s->OptionalCount = speOrderChoices->typedValue();
    s->StartMode = shell_.StartMode();
    // Copied whether the two controls are disabled or hidden.
    s->ForbitKeyValue = edtOrderForbitKeyValue->text();
    s->QuestionID = speOrderQuestionID->typedValue();
    return BranchLine{QStringLiteral("Sequence: StartState= "), s->Start()};
}

// The answer and prompt mode are read only here, so they can still be edited while the sequence
// runs.
std::optional<ActivityBranch::BranchLine> TSequencePage::StopBranch(TSDKAppType)
{
    sdk::Sequence *s = shell_.Sdk().sequence;
    s->PromptMode = cbbOrderPromptMode->currentIndex();
    s->CorrectAnswer = edtOrderAnswer->text();
    return BranchLine{QStringLiteral("Sequence: StopState= "), s->Stop()};
}

// Logs through the shared text helper and hands the key to ToStatistics.
void TSequencePage::sequenceKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(KeyStatusText(QStringLiteral("Sequence_KeyStatus:"), BaseTag, KeyID, KeyValue, KeyTime));
    ToStatistics(KeyID, KeyValue, KeyTime);
}

// Only logged, with the question number appended; nothing goes to statistics.
void TSequencePage::sequenceKeyStatusAndQuestionID(const QString &BaseTag, int KeyID, const QString &KeyValue,
                                                   double KeyTime, int QuestionID)
{
    shell_.ShowMsg(KeyStatusText(QStringLiteral("Sequence_KeyStatusAndQuestionID:"), BaseTag, KeyID, KeyValue, KeyTime)
                   + QStringLiteral(",KeyStatusAndQuestionID=") + QString::number(QuestionID));
}

// Serial-number reports are only logged.
void TSequencePage::sequenceKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue,
                                        double KeyTime)
{
    shell_.ShowMsg(KeyStatusSNText(QStringLiteral("Sequence_KeyStatusSN:"), BaseTag, KeySN, KeyValue, KeyTime));
}
