/*
 * Builds the grade-evaluation form, copies its options into the SDK's Evaluation object when the
 * shell starts the evaluation activity, and logs that object's key events. The grade-mode combo
 * drives the rest. Its change handler enables the custom-rule or numeric-grade spin box and fills
 * the result text with a preset. StartBranch turns its index into the mode number. The show-result
 * button splits the result text into the values it sends. The page registers with the shell both
 * as the satEvaluation branch and as the handler named cbbGradeModeChange.
 */
#include "activities/TEvaluationPage.h"

#include "activities/TextConvert.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"
#include "sdk/FloatText.h"

namespace {

// Item of cbbGradeMode whose keypads send a numeric grade (Mode 10).
constexpr int kNumericItem = 8;
// kNumericItem is the last combo item, labelled 10. Items 0 to 7 already carry their own mode
// numbers as indexes, so only this one is mapped, to kNumericMode, in StartBranch.
constexpr int kNumericMode = 10;

} // namespace

TEvaluationPage::TEvaluationPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    cbbGradeMode = f.row(QStringLiteral("lblGradeMode"), QStringLiteral("按键模式"),
                         f.combo(QStringLiteral("cbbGradeMode"),
                                 {QStringLiteral("0-自定义评议"), QStringLiteral("1-优秀、称职、不称职"),
                                  QStringLiteral("2-优秀、称职、基本称职、不称职"), QStringLiteral("3-称职、不称职、很不称职"),
                                  QStringLiteral("4-满意、基本满意、不满意"), QStringLiteral("5-满意、不满意、很不满意"),
                                  QStringLiteral("6-优、良、中、差"),
                                  QStringLiteral("7-特等奖、一等奖、二等奖、三等奖、鼓励奖"), QStringLiteral("10-数字等级")},
                                 1));
    f.nextRow();
    cbbGradeSecrecyMode = f.row(QStringLiteral("lblGradeSecrecyMode"), QStringLiteral("保密模式"),
                                f.combo(QStringLiteral("cbbGradeSecrecyMode"), {QStringLiteral("0-不保密"), QStringLiteral("1-保密")}, 0));
    cbbGradeModifyMode = f.row(QStringLiteral("lblGradeModifyMode"), QStringLiteral("修改模式"),
                               f.combo(QStringLiteral("cbbGradeModifyMode"),
                                       {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")}, 1));
    lblGradeCustomRule = f.label(QStringLiteral("lblGradeCustomRule"), QStringLiteral("自定义规则编号"));
    speGradeCustomRule = f.spin(QStringLiteral("speGradeCustomRule"), 1, 16, 1);
    f.addLabelled(lblGradeCustomRule, speGradeCustomRule);
    lblNumericalGrade = f.label(QStringLiteral("lblNumericalGrade"), QStringLiteral("数字等级"));
    speNumericalGrade = f.spin(QStringLiteral("speNumericalGrade"), 1, 10, 1);
    f.addLabelled(lblNumericalGrade, speNumericalGrade);
    // The mode handler runs only on the combo's activated signal, which user choices raise, so the
    // numeric-grade controls get their initial disabled state here.
    lblNumericalGrade->setEnabled(false);
    speNumericalGrade->setEnabled(false);
    f.nextRow();
    edtGradeShowResult = f.row(QStringLiteral("lblGradeShowResult"), QStringLiteral("未按,等级1,等级2,等级3,...,等级n"),
                               f.edit(QStringLiteral("edtGradeShowResult"), QStringLiteral("1,1234,56,789")));
    btnGradeShowResult = f.button(QStringLiteral("btnGradeShowResult"), QStringLiteral("显示结果"));
    // rowCount() - 1 is the row the result edit has just taken, so the button lands in column 2
    // beside it.
    f.grid()->addWidget(btnGradeShowResult, f.grid()->rowCount() - 1, 2, Qt::AlignLeft);
    f.nextRow();
    f.stretch();

    Bind(cbbGradeMode, &QComboBox::activated, this, &TEvaluationPage::cbbGradeModeChange);
    Bind(btnGradeShowResult, &QPushButton::clicked, this, &TEvaluationPage::btnGradeShowResultClick);

    sdk::Evaluation *evaluation = shell_.Sdk().Evaluation;
    Bind(evaluation, &sdk::Evaluation::OnKeyStatus, this, &TEvaluationPage::EvaluationKeyStatus);
    Bind(evaluation, &sdk::Evaluation::OnKeyStatusSN, this, &TEvaluationPage::EvaluationKeyStatusSN);

    // The vote page's title mode runs it too.
    shell_.RegisterHandler(QStringLiteral("cbbGradeModeChange"), [this]() { cbbGradeModeChange(); });
    // This registration is how the shell reaches StartBranch and StopBranch for the evaluation
    // activity.
    shell_.RegisterBranch(satEvaluation, this);
}

std::optional<ActivityBranch::BranchLine> TEvaluationPage::StartBranch(TSDKAppType)
{
    sdk::Evaluation *evaluation = shell_.Sdk().Evaluation;
    const int item = cbbGradeMode->currentIndex();
    evaluation->Mode = item;
    evaluation->SecrecyMode = cbbGradeSecrecyMode->currentIndex();
    evaluation->ModifyMode = cbbGradeModifyMode->currentIndex();
    // CustomRule goes out only for item 0 and NumericalGrade only for item 8, so the spin values
    // of the other modes never reach the object.
    if (item == 0)
        evaluation->CustomRule = speGradeCustomRule->typedValue();
    if (item == kNumericItem) {
        // The item index went out first; the numeric grade mode has its own number.
        evaluation->Mode = kNumericMode;
        evaluation->NumericalGrade = speNumericalGrade->typedValue();
    }
    // StartMode comes from the shell and is set just before Start(); the returned line pairs the
    // label with Start()'s result.
    evaluation->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("Evaluation: StartState="), evaluation->Start()};
}

std::optional<ActivityBranch::BranchLine> TEvaluationPage::StopBranch(TSDKAppType)
{
    return BranchLine{QStringLiteral("Evaluation: StopState= "), shell_.Sdk().Evaluation->Stop()};
}

void TEvaluationPage::cbbGradeModeChange()
{
    // Result texts preset for the fixed grade sets (items 1 to 7).
    static const char *const presets[] = {nullptr,           "10,1,2,3",       "20,21,22,23,24",
                                          "30,31,32,33",     "40,41,42,43",    "50,51,52,53",
                                          "60,61,62,63,64",  "70,71,72,73,74,75"};
    const int item = cbbGradeMode->currentIndex();
    if (item < 0 || item > kNumericItem)
        return; // items a pack adds beyond the form's keep the current states
    const bool custom = item == 0;
    const bool numeric = item == kNumericItem;
    lblGradeCustomRule->setEnabled(custom);
    speGradeCustomRule->setEnabled(custom);
    lblNumericalGrade->setEnabled(numeric);
    speNumericalGrade->setEnabled(numeric);
    // The button is enabled only for items 1 to 7. For these the combo index sent by
    // btnGradeShowResultClick equals the mode, and presets[item] is never the nullptr slot.
    // Example: item 3 fills the edit with "30,31,32,33".
    btnGradeShowResult->setEnabled(!custom && !numeric);
    if (!custom && !numeric)
        edtGradeShowResult->setText(QString::fromLatin1(presets[item]));
}

void TEvaluationPage::btnGradeShowResultClick()
{
    // Up to nine items fill NoKey and Grade1 to Grade8 in order. Items past the ninth are ignored,
    // and fewer items leave the remaining slots at -1. With the default four-item text, NoKey and
    // Grades 1 to 3 are set and Grades 4 to 8 stay -1.
    const QStringList items = DelimitedItems(edtGradeShowResult->text());
    int values[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1}; // NoKey, Grade1 ... Grade8
    for (int i = 0; i < 9 && i < items.size(); ++i)
        values[i] = StrToIntStrict(items.at(i));
    // The keypad number comes from the shell, and the raw combo index goes out as the mode.
    shell_.Sdk().Evaluation->ShowResult(shell_.ShowResultKeyID(), cbbGradeMode->currentIndex(), values[0], values[1],
                                        values[2], values[3], values[4], values[5], values[6], values[7], values[8]);
}

void TEvaluationPage::EvaluationKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("Evaluation_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",KeyValue=") + KeyValue);
    // Without a statistics window the event is only logged. The key status carries no time, so 0
    // is recorded.
    if (TfrmKeypadResponse *stats = shell_.Statistics())
        stats->SetKeyValue(KeyID, KeyValue, 0);
}

void TEvaluationPage::EvaluationKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue,
                                            double KeyTime)
{
    // Serial-number reports are only logged; the statistics window is not updated for them.
    shell_.ShowMsg(QStringLiteral("Evaluation_KeyStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=")
                   + sdk::formatFloatLocale(KeyTime));
}
