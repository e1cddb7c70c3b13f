/*
 * Builds the simple-vote form, binds its two buttons and the title-mode combo, binds six Vote SDK
 * events, and registers the page as the satVote branch. StartBranch copies every vote option into
 * the shared Vote object and then calls Start. StopBranch only calls Stop. The show-result and
 * clean-record buttons parse their text fields and call the Vote object directly, whether or not a
 * vote is running. Each event handler formats one message for the shell, and only VoteKeyStatus
 * also updates the statistics window.
 */
#include "activities/TVotePage.h"

#include "activities/TextConvert.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"
#include "sdk/FloatText.h"

TVotePage::TVotePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    // The item labels start at 0, so the index that StartBranch sends as Mode equals the label
    // number. The default is the third item.
    cbbVoteMode = f.row(QStringLiteral("lblVoteMode"), QStringLiteral("按键模式"),
                        f.combo(QStringLiteral("cbbVoteMode"),
                                {QStringLiteral("0-三键表决"), QStringLiteral("1-两键表决"), QStringLiteral("2-带标题快速表决")}, 2));
    cbbVoteSecrecyMode = f.row(QStringLiteral("lblVoteSecrecyMode"), QStringLiteral("保密模式"),
                               f.combo(QStringLiteral("cbbVoteSecrecyMode"), {QStringLiteral("0-不保密"), QStringLiteral("1-保密")}, 0));
    cbbVoteModifyMode = f.row(QStringLiteral("lblVoteModifyMode"), QStringLiteral("修改模式"),
                              f.combo(QStringLiteral("cbbVoteModifyMode"),
                                      {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")}, 1));
    speVoteRecordID = f.row(QStringLiteral("lblVoteRecordID"), QStringLiteral("键盘记录表决结果编号"),
                            f.spin(QStringLiteral("speVoteRecordID"), 0, 255, 0));
    speVoteRecordID->setToolTip(QStringLiteral("0表示不启用键盘记录表决结果"));
    speVoteDelayCommitSecond = f.row(QStringLiteral("lblVoteDelayCommitSecond"), QStringLiteral("按键延时提交时间"),
                                     f.spin(QStringLiteral("speVoteDelayCommitSecond"), 0, 15, 0));
    speVoteDelayCommitSecond->setToolTip(QStringLiteral("单位秒,0为键盘默认值"));
    edtVoteTitle = f.row(QStringLiteral("lblVoteTitle"), QStringLiteral("表决名称"), f.edit(QStringLiteral("edtVoteTitle"), QString(), 16));
    f.nextRow();
    // The ten labels run 1 to 9 and then 0. TitleVoteModeOf turns the indexes 0 to 9 into 1 to 10,
    // so the last item, 0-A/B/C/D/E, sends 10.
    cbbTitleVoteMode = f.row(QStringLiteral("lblTitleVoteMode"), QStringLiteral("按键模式"),
                             f.combo(QStringLiteral("cbbTitleVoteMode"),
                                     {QStringLiteral("1-赞成/反对"), QStringLiteral("2-赞成/反对/弃权"),
                                      QStringLiteral("3-优秀/称职/不称职"), QStringLiteral("4-优秀/称职/基本称职/不称职"),
                                      QStringLiteral("5-优秀/良好/一般/较差"), QStringLiteral("6-特等奖/一等奖/二等奖/三等奖"),
                                      QStringLiteral("7-非常满意/满意/不了解/不满意/非常不满意"),
                                      QStringLiteral("8-非常同意/同意/不确定/不同意/非常不同意"), QStringLiteral("9-A/B/C/D"),
                                      QStringLiteral("0-A/B/C/D/E")},
                                     0));
    f.nextRow();
    // The default text has five items, in the order in which btnVoteShowResultClick passes them to
    // ShowResult.
    edtVoteShowResult = f.row(QStringLiteral("lblVoteShowResult"), QStringLiteral("通过状态,未到,赞成,反对,弃权"),
                              f.edit(QStringLiteral("edtVoteShowResult"), QStringLiteral("1,1234,56,789,0")));
    btnVoteShowResult = f.button(QStringLiteral("btnVoteShowResult"), QStringLiteral("显示结果"));
    // This puts the button in column 2 of the row just added, next to its edit, before nextRow
    // moves on.
    f.grid()->addWidget(btnVoteShowResult, f.grid()->rowCount() - 1, 2, Qt::AlignLeft);
    f.nextRow();
    edtVoteCleanRecordKey = f.row(QStringLiteral("lblVoteCleanRecordKey"), QStringLiteral("清除表决记录键盘编号"),
                                  f.edit(QStringLiteral("edtVoteCleanRecordKey"), QStringLiteral("1")));
    btnVoteCleanRecord = f.button(QStringLiteral("btnVoteCleanRecord"), QStringLiteral("清除表决记录"));
    f.grid()->addWidget(btnVoteCleanRecord, f.grid()->rowCount() - 1, 2, Qt::AlignLeft);
    f.nextRow();
    f.stretch();

    Bind(btnVoteShowResult, &QPushButton::clicked, this, &TVotePage::btnVoteShowResultClick);
    Bind(btnVoteCleanRecord, &QPushButton::clicked, this, &TVotePage::btnVoteCleanRecordClick);
    // QComboBox::activated fires only on a user choice, so setting the index from code does not
    // run the handler.
    Bind(cbbTitleVoteMode, &QComboBox::activated, this, &TVotePage::cbbTitleVoteModeChange);

    sdk::Vote *vote = shell_.Sdk().Vote;
    Bind(vote, &sdk::Vote::OnKeyStatus, this, &TVotePage::VoteKeyStatus);
    Bind(vote, &sdk::Vote::OnKeyStatusSN, this, &TVotePage::VoteKeyStatusSN);
    Bind(vote, &sdk::Vote::OnKeyBallotStatus, this, &TVotePage::VoteKeyBallotStatus);
    Bind(vote, &sdk::Vote::OnKeyBallotStatusSN, this, &TVotePage::VoteKeyBallotStatusSN);
    Bind(vote, &sdk::Vote::OnKeyCleanRecord, this, &TVotePage::VoteKeyCleanRecord);
    Bind(vote, &sdk::Vote::OnKeyCleanRecordSN, this, &TVotePage::VoteKeyCleanRecordSN);

    shell_.RegisterBranch(satVote, this);
}

int TVotePage::TitleVoteModeOf(int itemIndex)
{
    // Items 0-10 send 1-11; items a longer pack adds from 11 on send 101, 102, ...
    return itemIndex <= 10 ? itemIndex + 1 : itemIndex + 90;
}

std::optional<ActivityBranch::BranchLine> TVotePage::StartBranch(TSDKAppType)
{
    sdk::Vote *vote = shell_.Sdk().Vote;
    // Mode, secrecy and modify mode send the raw index. Their labels are numbered from 0.
    vote->Mode = cbbVoteMode->currentIndex();
    vote->SecrecyMode = cbbVoteSecrecyMode->currentIndex();
    vote->ModifyMode = cbbVoteModifyMode->currentIndex();
    vote->VoteRecordID = speVoteRecordID->typedValue();
    vote->DelayCommitSecond = speVoteDelayCommitSecond->typedValue();
    vote->Title = edtVoteTitle->text();
    // Only the title mode needs a mapping, because its labels do not follow the index.
    vote->TitleVoteMode = TitleVoteModeOf(cbbTitleVoteMode->currentIndex());
    vote->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("Vote: StartState="), vote->Start()};
}

std::optional<ActivityBranch::BranchLine> TVotePage::StopBranch(TSDKAppType)
{
    // No controls are read here, so options changed during a vote take effect only at the next
    // Start.
    return BranchLine{QStringLiteral("Vote: StopState= "), shell_.Sdk().Vote->Stop()};
}

void TVotePage::btnVoteShowResultClick()
{
    // Items beyond the fifth are ignored, and missing ones stay -1. For example, "1,2" sends
    // PassStatus 1, NoKey 2, and -1 for Yes, No and Abs.
    const QStringList items = DelimitedItems(edtVoteShowResult->text());
    int values[5] = {-1, -1, -1, -1, -1}; // PassStatus, NoKey, Yes, No, Abs
    for (int i = 0; i < 5 && i < items.size(); ++i)
        values[i] = StrToIntStrict(items.at(i));
    // The target keypad comes from the shell, not from a control on this page.
    shell_.Sdk().Vote->ShowResult(shell_.ShowResultKeyID(), values[0], values[1], values[2], values[3], values[4]);
}

void TVotePage::btnVoteCleanRecordClick()
{
    // Twelve characters make a serial number whatever chkUseKeySN says.
    const QString key = edtVoteCleanRecordKey->text();
    // Only a length of exactly 12 selects the serial-number call. "1" becomes CleanRecord(1), and
    // any other text goes through StrToIntDef with 0 as its default.
    if (key.size() == 12)
        shell_.Sdk().Vote->CleanRecordSN(key);
    else
        shell_.Sdk().Vote->CleanRecord(StrToIntDef(key, 0));
}

void TVotePage::cbbTitleVoteModeChange()
{
    // Shared with the evaluation page's grade mode, which acts on its own controls only.
    shell_.RunHandler(QStringLiteral("cbbGradeModeChange"));
}

void TVotePage::VoteKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("Vote_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",KeyValue=") + KeyValue);
    // Statistics() can return null, and then only the message is shown.
    if (TfrmKeypadResponse *stats = shell_.Statistics()) {
        // This event carries no key time, so 0 is passed, and the vote tally is updated after the
        // key value.
        stats->SetKeyValue(KeyID, KeyValue, 0);
        stats->AddVoteValue(KeyID, KeyValue);
    }
}

// This handler and the ballot and clean-record handlers below only log and never touch the
// statistics window.
void TVotePage::VoteKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime)
{
    // KeyTime is formatted with the locale-aware float formatter, so the decimal separator follows
    // the locale.
    shell_.ShowMsg(QStringLiteral("Vote_KeyStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

void TVotePage::VoteKeyBallotStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, int Ballots, double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("Vote_KeyBallotStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",Ballots=") + QString::number(Ballots)
                   + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

void TVotePage::VoteKeyBallotStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, int Ballots,
                                      double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("Vote_KeyBallotStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",Ballots=") + QString::number(Ballots)
                   + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

// Reports the outcome of a CleanRecord call made by btnVoteCleanRecordClick for a numeric keypad
// ID.
void TVotePage::VoteKeyCleanRecord(int KeyID, int CleanStatus)
{
    shell_.ShowMsg(QStringLiteral("Vote_KeyCleanRecord:KeyID=") + QString::number(KeyID) + QStringLiteral(",CleanStatus=")
                   + QString::number(CleanStatus));
}

// Counterpart for CleanRecordSN, reached when the clean-record field held 12 characters.
void TVotePage::VoteKeyCleanRecordSN(const QString &KeySN, int CleanStatus)
{
    shell_.ShowMsg(QStringLiteral("Vote_KeyCleanRecordSN:KeySN=") + KeySN + QStringLiteral(",CleanStatus=")
                   + QString::number(CleanStatus));
}
