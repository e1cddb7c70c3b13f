/*
 * Builds the number-entry page as a TQuestionPage and ties it to the shell's Number object. Start
 * copies the key mode, the modify and secrecy modes, the shell's start mode, the score limits, the
 * decimals and the default. Stop copies the prompt mode and the correct answer before it stops.
 * The key-mode combo enables only the controls its mode uses. The show-result button sends a value
 * to the keypad that the shell names. Key and base-command events are logged through the base
 * class's text helpers, and key values reported by keypad ID also go to ToStatistics.
 */
#include "activities/TNumberPage.h"

#include "app/Controls.h"

#include <QLocale>

TNumberPage::TNumberPage(IShell &shell, QWidget *parent) : TQuestionPage(shell, parent)
{
    FormBuilder f(this, 2);
    cbbNumberMode = f.row(QStringLiteral("lblNumberMode"), QStringLiteral("按键模式"),
                          f.combo(QStringLiteral("cbbNumberMode"),
                                  {QStringLiteral("0-无规则，带小数点最多8位"), QStringLiteral("1-整数评分1-100"),
                                   QStringLiteral("2-小数评分")},
                                  0));
    cbbNumberModifyModel = f.row(QStringLiteral("lblNumberModifyModel"), QStringLiteral("修改模式"),
                                 f.combo(QStringLiteral("cbbNumberModifyModel"), ModifyModeItems(), 1));
    cbbNumberSecrecyModel = f.row(QStringLiteral("lblNumberSecrecyModel"), QStringLiteral("保密模式"),
                                  f.combo(QStringLiteral("cbbNumberSecrecyModel"), SecrecyModeItems(), 0));
    f.nextRow();
    lblNumberMin = f.label(QStringLiteral("lblNumberMin"), QStringLiteral("最低分"));
    edtNumberMin = f.edit(QStringLiteral("edtNumberMin"), QStringLiteral("0"));
    f.addLabelled(lblNumberMin, edtNumberMin);
    lblNumberMax = f.label(QStringLiteral("lblNumberMax"), QStringLiteral("最高分"));
    edtNumberMax = f.edit(QStringLiteral("edtNumberMax"), QStringLiteral("100"));
    f.addLabelled(lblNumberMax, edtNumberMax);
    lblNumberDecimal = f.label(QStringLiteral("lblNumberDecimal"), QStringLiteral("小数位数"));
    // Decimal places range from 0 to 7, and the default score from 0 to 100.
    speNumberDecimal = f.spin(QStringLiteral("speNumberDecimal"), 0, 7, 0);
    f.addLabelled(lblNumberDecimal, speNumberDecimal);
    lblNumberDefault = f.label(QStringLiteral("lblNumberDefault"), QStringLiteral("缺省值"));
    speNumberDefault = f.spin(QStringLiteral("speNumberDefault"), 0, 100, 0);
    f.addLabelled(lblNumberDefault, speNumberDefault);
    // As the form starts: the four labels and the two score edits disabled,
    // the two spin edits enabled until the key mode is first chosen.
    for (QWidget *w : {static_cast<QWidget *>(lblNumberMin), static_cast<QWidget *>(edtNumberMin),
                       static_cast<QWidget *>(lblNumberMax), static_cast<QWidget *>(edtNumberMax),
                       static_cast<QWidget *>(lblNumberDecimal), static_cast<QWidget *>(lblNumberDefault)})
        w->setEnabled(false);
    f.nextRow();
    cbbNumberPromptMode = f.row(QStringLiteral("lblNumberPromptMode"), QStringLiteral("答案提示模式"),
                                f.combo(QStringLiteral("cbbNumberPromptMode"), PromptModeItems(), 0));
    edtNumberAnswer = f.row(QStringLiteral("lblNumberAnswer"), QStringLiteral("正确答案"),
                            f.edit(QStringLiteral("edtNumberAnswer"), QString(), 16));
    edtNumberShowResult = f.row(QStringLiteral("lblNumberShowResult"), QStringLiteral("数值结果"),
                                f.edit(QStringLiteral("edtNumberShowResult"), QStringLiteral("1234.567")));
    btnNumberShowResult = f.button(QStringLiteral("btnNumberShowResult"), QStringLiteral("显示结果"));
    f.line({btnNumberShowResult});
    f.stretch();

    Bind(cbbNumberMode, &QComboBox::activated, this, &TNumberPage::cbbNumberModeChange);
    Bind(btnNumberShowResult, &QPushButton::clicked, this, &TNumberPage::btnNumberShowResultClick);
    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.Number, &sdk::Number::OnKeyStatus, this, &TNumberPage::numberKeyStatus);
    Bind(sdk.Number, &sdk::Number::OnKeyStatusSN, this, &TNumberPage::NumberKeyStatusSN);
    Bind(sdk.Number, &sdk::Number::OnBaseCmdStatus, this, &TNumberPage::NumberBaseCmdStatus);
    shell_.RegisterBranch(satNumber, this);
}

// Parses a score limit in the system locale and rejects group separators. Example: in an English
// locale "1,000" fails and gives 0.0, and so does empty text; in a locale that uses a decimal
// comma, "12,5" gives 12.5.
double TNumberPage::ScoreLimit(const QString &text)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

void TNumberPage::cbbNumberModeChange()
{
    // Example: mode 1 enables the default and the limits, mode 2 enables the limits and the
    // decimals, and mode 0 disables all of them, including the two spin edits that start enabled.
    const int item = cbbNumberMode->currentIndex();
    const bool defaultOn = item == 1;
    const bool limitsOn = item == 1 || item == 2;
    const bool decimalOn = item == 2;
    lblNumberDefault->setEnabled(defaultOn);
    speNumberDefault->setEnabled(defaultOn);
    lblNumberMin->setEnabled(limitsOn);
    edtNumberMin->setEnabled(limitsOn);
    lblNumberMax->setEnabled(limitsOn);
    edtNumberMax->setEnabled(limitsOn);
    lblNumberDecimal->setEnabled(decimalOn);
    speNumberDecimal->setEnabled(decimalOn);
}

std::optional<ActivityBranch::BranchLine> TNumberPage::StartBranch(TSDKAppType)
{
    sdk::Number *n = shell_.Sdk().Number;
    n->Mode = cbbNumberMode->currentIndex();
    n->ModifyMode = cbbNumberModifyModel->currentIndex();
    n->SecrecyMode = cbbNumberSecrecyModel->currentIndex();
    n->StartMode = shell_.StartMode();
    // Copied whatever the enabled state of the controls.
    n->Min = ScoreLimit(edtNumberMin->text());
    n->Max = ScoreLimit(edtNumberMax->text());
    n->Decimal = speNumberDecimal->typedValue();
    n->Default = speNumberDefault->typedValue();
    return BranchLine{QStringLiteral("Number: StartState= "), n->Start()};
}

std::optional<ActivityBranch::BranchLine> TNumberPage::StopBranch(TSDKAppType)
{
    sdk::Number *n = shell_.Sdk().Number;
    // The prompt mode and the answer are read only at Stop, so they can still be changed while the
    // activity runs.
    n->PromptMode = cbbNumberPromptMode->currentIndex();
    n->CorrectAnswer = edtNumberAnswer->text();
    return BranchLine{QStringLiteral("Number: StopState= "), n->Stop()};
}

void TNumberPage::btnNumberShowResultClick()
{
    // Sent whether or not a number activity runs; nothing is logged.
    shell_.Sdk().Number->ShowResult(shell_.ShowResultKeyID(), edtNumberShowResult->text());
}

void TNumberPage::numberKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(KeyStatusText(QStringLiteral("Number_KeyStatus:"), BaseTag, KeyID, KeyValue, KeyTime));
    // Only key values reported by keypad ID reach the statistics; the serial-number form is only
    // logged.
    ToStatistics(KeyID, KeyValue, KeyTime);
}

void TNumberPage::NumberKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(KeyStatusSNText(QStringLiteral("Number_KeyStatusSN:"), BaseTag, KeySN, KeyValue, KeyTime));
}

void TNumberPage::NumberBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State)
{
    shell_.ShowMsg(BaseCmdStatusText(QStringLiteral("Number_BaseCmdStatus:"), BaseTag, BaseCmd, State));
}
