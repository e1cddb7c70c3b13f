/*
 * Buzz-in page: a note, a combo for the buzz-in type, and three SDK event handlers. StartBranch
 * copies the combo index and the shell's start mode into the SDK rush-answer object before calling
 * Start. The Start and Stop results are returned as branch lines. Key presses from identified
 * keypads are reported and also passed to the statistics window. Serial-number presses and base
 * commands are only reported.
 */
#include "activities/TRushAnswerPage.h"

#include "app/Controls.h"

TRushAnswerPage::TRushAnswerPage(IShell &shell, QWidget *parent) : TQuestionPage(shell, parent)
{
    FormBuilder f(this, 2);
    lblRushAnswerNote = f.label(QStringLiteral("lblRushAnswerNote"),
                                QStringLiteral("抢答特指按特定的按键进行抢答，如要求直接提交答案，可用单选功能实现。"));
    lblRushAnswerNote->setWordWrap(true);
    f.add(lblRushAnswerNote);
    // The combo index, 0 or 1, is written as is into the SDK Mode at each start.
    cbbRushAnswerMode = f.row(QStringLiteral("lblRushAnswerMode"), QStringLiteral("抢答类型"),
                              f.combo(QStringLiteral("cbbRushAnswerMode"),
                                      {QStringLiteral("0-普通抢答"), QStringLiteral("1-按键游戏")}, 0));
    f.stretch();

    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.rushAnswer, &sdk::RushAnswer::OnKeyStatus, this, &TRushAnswerPage::rushAnswerKeyStatus);
    Bind(sdk.rushAnswer, &sdk::RushAnswer::OnKeyStatusSN, this, &TRushAnswerPage::rushAnswerKeyStatusSN);
    Bind(sdk.rushAnswer, &sdk::RushAnswer::OnBaseCmdStatus, this, &TRushAnswerPage::rushAnswerBaseCmdStatus);
    // The page hands itself to the shell under satRushAnswer, so the shell can ask it for that
    // activity's Start and Stop lines.
    shell_.RegisterBranch(satRushAnswer, this);
}

std::optional<ActivityBranch::BranchLine> TRushAnswerPage::StartBranch(TSDKAppType)
{
    sdk::RushAnswer *r = shell_.Sdk().rushAnswer;
    // Both settings are read at each start, so changes made while stopped take effect on the next
    // Start.
    r->Mode = cbbRushAnswerMode->currentIndex();
    r->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("RushAnswer: StartState= "), r->Start()};
}

std::optional<ActivityBranch::BranchLine> TRushAnswerPage::StopBranch(TSDKAppType)
{
    return BranchLine{QStringLiteral("RushAnswer: StopState="), shell_.Sdk().rushAnswer->Stop()};
}

void TRushAnswerPage::rushAnswerKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(KeyStatusText(QStringLiteral("RushAnswer_KeyStatus:"), BaseTag, KeyID, KeyValue, KeyTime));
    // Only presses with a KeyID reach the statistics window; the serial-number handler below only
    // reports.
    ToStatistics(KeyID, KeyValue, KeyTime);
}

void TRushAnswerPage::rushAnswerKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue,
                                            double KeyTime)
{
    shell_.ShowMsg(KeyStatusSNText(QStringLiteral("RushAnswer_KeyStatusSN:"), BaseTag, KeySN, KeyValue, KeyTime));
}

void TRushAnswerPage::rushAnswerBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State)
{
    shell_.ShowMsg(BaseCmdStatusText(QStringLiteral("RushAnswer_BaseCmdStatus:"), BaseTag, BaseCmd, State));
}
