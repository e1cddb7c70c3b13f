/*
 * Builds the multiple-assessment page's option form and copies every option into the shell's
 * MultipleAssess object at Start. Each keypad's submission goes to the shell's log, and also to
 * the statistics window when the shell has one. The display-format combo enables the criteria
 * range only for formats 2 and 3. That handler runs once in the constructor, again on each user
 * choice, and by name through the shell's handler registry. The page registers itself as the
 * satMultipleAssess branch, so the shell can start and stop it.
 */
#include "activities/TMultipleAssessPage.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"

TMultipleAssessPage::TMultipleAssessPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    cbbMulAssessMode = f.row(QStringLiteral("lblMulAssessMode"), QStringLiteral("测评模式"),
                             f.combo(QStringLiteral("cbbMulAssessMode"),
                                     {QStringLiteral("0-带名称（实名制）"), QStringLiteral("1-编号式（匿名制）")}, 0));
    cbbMulAssessDisplayFormat =
        f.row(QStringLiteral("lblMulAssessDisplayFormat"), QStringLiteral("显示格式"),
              f.combo(QStringLiteral("cbbMulAssessDisplayFormat"),
                      {QStringLiteral("0-Y轴是被评测对象,X轴是指标"), QStringLiteral("1-Y轴是指标,X轴是被评测对象"),
                       QStringLiteral("2-Y轴是被评测对象,并仅使用部分指标"), QStringLiteral("3-X轴是被评测对象,并仅使用部分指标")},
                      0));
    // The person numbers range from 0 to 65535 and start as 1 to 3. The criteria spin edits below
    // range from 0 to 255, with the same defaults.
    speMulAssessNumBegin = f.row(QStringLiteral("lblMulAssessNumBegin"), QStringLiteral("编号开始值"),
                                 f.spin(QStringLiteral("speMulAssessNumBegin"), 0, 65535, 1));
    speMulAssessNumEnd = f.row(QStringLiteral("lblMulAssessNumEnd"), QStringLiteral("编号结束值"),
                               f.spin(QStringLiteral("speMulAssessNumEnd"), 0, 65535, 3));
    speMulAssessRuleBegin = f.row(QStringLiteral("lblMulAssessRuleBegin"), QStringLiteral("指标开始值"),
                                  f.spin(QStringLiteral("speMulAssessRuleBegin"), 0, 255, 1));
    speMulAssessRuleEnd = f.row(QStringLiteral("lblMulAssessRuleEnd"), QStringLiteral("指标结束值"),
                                f.spin(QStringLiteral("speMulAssessRuleEnd"), 0, 255, 3));
    cbbMulAssessEnterMove = f.row(QStringLiteral("lblMulAssessEnterMove"), QStringLiteral("回车后焦点移动"),
                                  f.combo(QStringLiteral("cbbMulAssessEnterMove"),
                                          {QStringLiteral("0-不动"), QStringLiteral("1-自动向下"), QStringLiteral("2-自动向右")}, 0));
    f.nextRow();
    speMulAssessColWidthFirst = f.row(QStringLiteral("lblMulAssessColWidthFirst"), QStringLiteral("第一列列宽"),
                                      f.spin(QStringLiteral("speMulAssessColWidthFirst"), 1, 255, 8));
    speMulAssessColWidthOther = f.row(QStringLiteral("lblMulAssessColWidthOther"), QStringLiteral("其他列列宽"),
                                      f.spin(QStringLiteral("speMulAssessColWidthOther"), 1, 255, 10));
    cbbMulAssessLessMode = f.row(QStringLiteral("lblMulAssessLessMode"), QStringLiteral("迫交模式"),
                                 f.combo(QStringLiteral("cbbMulAssessLessMode"),
                                         {QStringLiteral("0-可缺选"), QStringLiteral("1-不可缺选")}, 0));
    cbbMulAssessSecrecyMode = f.row(QStringLiteral("lblMulAssessSecrecyMode"), QStringLiteral("保密模式"),
                                    f.combo(QStringLiteral("cbbMulAssessSecrecyMode"),
                                            {QStringLiteral("0-不保密"), QStringLiteral("1-保密")}, 0));
    // The modify mode is the only combo here whose default is index 1, so changes are allowed
    // unless the user picks otherwise.
    cbbMulAssessModifyMode = f.row(QStringLiteral("lblMulAssessModifyMode"), QStringLiteral("修改模式"),
                                   f.combo(QStringLiteral("cbbMulAssessModifyMode"),
                                           {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")}, 1));
    cbbMulAssessAvoidMode = f.row(QStringLiteral("lblMulAssessAvoidMode"), QStringLiteral("回避模式"),
                                  f.combo(QStringLiteral("cbbMulAssessAvoidMode"),
                                          {QStringLiteral("0-不启用"), QStringLiteral("1-启用")}, 0));
    f.nextRow();
    f.stretch();

    // The window's creation runs it again by name; the criteria start disabled.
    cbbMulAssessDisplayFormatChange();
    Bind(cbbMulAssessDisplayFormat, &QComboBox::activated, this, &TMultipleAssessPage::cbbMulAssessDisplayFormatChange);
    shell_.RegisterHandler(QStringLiteral("cbbMulAssessDisplayFormatChange"), [this] { cbbMulAssessDisplayFormatChange(); });

    Bind(shell_.Sdk().MultipleAssess, &sdk::MultipleAssess::OnKeyStatus, this, &TMultipleAssessPage::MultipleAssessKeyStatus);
    shell_.RegisterBranch(satMultipleAssess, this);
}

std::optional<ActivityBranch::BranchLine> TMultipleAssessPage::StartBranch(TSDKAppType)
{
    // Every option is sent, also the criteria range while its spin edits are disabled.
    sdk::MultipleAssess *o = shell_.Sdk().MultipleAssess;
    o->Mode = cbbMulAssessMode->currentIndex();
    o->DisplayFormat = cbbMulAssessDisplayFormat->currentIndex();
    o->NumberBegin = speMulAssessNumBegin->typedValue();
    o->NumberEnd = speMulAssessNumEnd->typedValue();
    o->RuleBegin = speMulAssessRuleBegin->typedValue();
    o->RuleEnd = speMulAssessRuleEnd->typedValue();
    o->EnterMove = cbbMulAssessEnterMove->currentIndex();
    o->LessMode = cbbMulAssessLessMode->currentIndex();
    o->ColWidthFirst = speMulAssessColWidthFirst->typedValue();
    o->ColWidthOther = speMulAssessColWidthOther->typedValue();
    // The start mode comes from the shell, not from this page, so all activities share it.
    o->StartMode = shell_.StartMode();
    o->SecrecyMode = cbbMulAssessSecrecyMode->currentIndex();
    o->ModifyMode = cbbMulAssessModifyMode->currentIndex();
    o->AvoidMode = cbbMulAssessAvoidMode->currentIndex();
    // Start is called only after every option has been written, so it sees the whole set of
    // options.
    return BranchLine{QStringLiteral("MultipleAssess: StartState="), o->Start()};
}

std::optional<ActivityBranch::BranchLine> TMultipleAssessPage::StopBranch(TSDKAppType)
{
    // The state that Stop returns is reported after the prefix; nothing is read from the form.
    return BranchLine{QStringLiteral("MultipleAssess: StopState= "), shell_.Sdk().MultipleAssess->Stop()};
}

void TMultipleAssessPage::cbbMulAssessDisplayFormatChange()
{
    // Only the "some criteria" formats (2 and up) take a criteria range.
    const bool someCriteria = cbbMulAssessDisplayFormat->currentIndex() >= 2;
    speMulAssessRuleBegin->setEnabled(someCriteria);
    speMulAssessRuleEnd->setEnabled(someCriteria);
}

void TMultipleAssessPage::MultipleAssessKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("MultipleAssess_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",CommitOK=") + QString::number(CommitOK)
                   + QStringLiteral(",KeyValue=") + KeyValue);
    // Without a statistics window the submission is only logged.
    if (TfrmKeypadResponse *stats = shell_.Statistics()) {
        // The value is added before speSelectKeyChange runs, so the window's redraw can include
        // this submission.
        stats->AddKeyValue(KeyID, CommitOK, KeyValue);
        stats->speSelectKeyChange();
    }
}
