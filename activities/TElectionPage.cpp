/*
 * Builds the election page, whose controls depend on three combos: the interface mode, the
 * candidate-list mode and the forced-submission mode. Each has a handler that enables, disables,
 * shows or hides the controls tied to it. StartBranch copies the options into the Election SDK
 * object and starts it, while StopBranch only stops it. The four Election signals are only written
 * to the log.
 */
#include "activities/TElectionPage.h"

#include "app/Controls.h"

namespace {

// Interface modes the dependent controls know by item index.
constexpr int kWeightedUiItem = 2;       // vote weights: the equity mode applies
constexpr int kCandidateCountUiItem = 4; // a candidate count instead of a candidate list

} // namespace

TElectionPage::TElectionPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    // Interface mode starts on item 1. The item index, not the number at the start of the text, is
    // what StartBranch sends as UIMode.
    cbbElectionUIMode = f.row(QStringLiteral("lblElectionUIMode"), QStringLiteral("人机界面模式"),
                              f.combo(QStringLiteral("cbbElectionUIMode"),
                                      {QStringLiteral("0-缺省，使用打勾模式"), QStringLiteral("1-使用赞成、反对模式"),
                                       QStringLiteral("2-4 空"), QStringLiteral("5-推荐模式1，仅输入姓名"),
                                       QStringLiteral("6-推荐模式2，可输入姓名和备注")},
                                      1));

    // The candidate count takes the place of the candidate-list mode: same cells, one pair visible.
    lblElectionMode = f.label(QStringLiteral("lblElectionMode"), QStringLiteral("候选名单模式"));
    // Built apart from row() so the label and combo can be hidden together and their grid cell
    // read below.
    cbbElectionMode = f.combo(QStringLiteral("cbbElectionMode"),
                              {QStringLiteral("0-操作所有选举项目"), QStringLiteral("1-指定连续的选举项目")}, 1);
    f.addLabelled(lblElectionMode, cbbElectionMode);
    lblElectionNumberOptions = f.label(QStringLiteral("lblElectionNumberOptions"), QStringLiteral("候选人数"));
    speElectionNumberOptions = f.spin(QStringLiteral("speElectionNumberOptions"), 1, 255, 4);
    {
        // Reads the cell where the candidate-list label landed and puts the count label and spin
        // in that cell and the one to its right. The two pairs overlap, so only their visibility
        // decides which one shows.
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        f.grid()->getItemPosition(f.grid()->indexOf(lblElectionMode), &row, &col, &rowSpan, &colSpan);
        f.grid()->addWidget(lblElectionNumberOptions, row, col, Qt::AlignRight | Qt::AlignVCenter);
        f.grid()->addWidget(speElectionNumberOptions, row, col + 1);
    }
    // Hidden at first because interface mode starts on item 1, not the count item.
    // cbbElectionUIModeChange swaps the pairs.
    lblElectionNumberOptions->hide();
    speElectionNumberOptions->hide();

    cbbElectionOthersMode = f.row(QStringLiteral("lblElectionOthersMode"), QStringLiteral("是否允许另选他人"),
                                  f.combo(QStringLiteral("cbbElectionOthersMode"),
                                          {QStringLiteral("0-不允许"), QStringLiteral("1-允许（在名称表中选）"),
                                           QStringLiteral("2-允许（另外输入）")},
                                          1));
    speElectionSelects = f.row(QStringLiteral("lblElectionSelects"), QStringLiteral("要选出的人数"),
                               f.spin(QStringLiteral("speElectionSelects"), 1, 255, 1));
    cbbElectionLessMode = f.row(QStringLiteral("lblElectionLessMode"), QStringLiteral("迫交模式"),
                                f.combo(QStringLiteral("cbbElectionLessMode"),
                                        {QStringLiteral("0-可缺选"), QStringLiteral("1-不可缺选")}, 0));
    // Built apart so cbbElectionLessModeChange can hide this label and spin together. Both stay
    // visible until that handler first runs.
    lblElectionMinSelects = f.label(QStringLiteral("lblElectionMinSelects"), QStringLiteral("最少必选人数"));
    speElectionMinSelects = f.spin(QStringLiteral("speElectionMinSelects"), 1, 255, 1);
    f.addLabelled(lblElectionMinSelects, speElectionMinSelects);
    cbbElectionSecrecyMode = f.row(QStringLiteral("lblElectionSecrecyMode"), QStringLiteral("保密模式"),
                                   f.combo(QStringLiteral("cbbElectionSecrecyMode"),
                                           {QStringLiteral("0-不保密"), QStringLiteral("1-保密")}, 0));
    cbbElectionModifyMode = f.row(QStringLiteral("lblElectionModifyMode"), QStringLiteral("修改模式"),
                                  f.combo(QStringLiteral("cbbElectionModifyMode"),
                                          {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")}, 1));
    // Equity mode starts disabled, matching interface item 1. Only item kWeightedUiItem enables
    // it.
    lblElectionEquityMode = f.label(QStringLiteral("lblElectionEquityMode"), QStringLiteral("投票权加减模式"));
    cbbElectionEquityMode = f.combo(QStringLiteral("cbbElectionEquityMode"),
                                    {QStringLiteral("0-1"), QStringLiteral("1-1%"), QStringLiteral("2-0.1%")}, 0);
    f.addLabelled(lblElectionEquityMode, cbbElectionEquityMode);
    // The constructor never runs cbbElectionUIModeChange or cbbElectionModeChange. These first
    // states are set directly and must agree with the starting items.
    lblElectionEquityMode->setEnabled(false);
    cbbElectionEquityMode->setEnabled(false);
    f.nextRow();
    lblElcItemStartID = f.label(QStringLiteral("lblElcItemStartID"), QStringLiteral("指定开始的选举项目"));
    speElcItemStartID = f.spin(QStringLiteral("speElcItemStartID"), 1, 255, 1);
    f.addLabelled(lblElcItemStartID, speElcItemStartID);
    lblElcItemEndID = f.label(QStringLiteral("lblElcItemEndID"), QStringLiteral("指定结束的选举项目"));
    speElcItemEndID = f.spin(QStringLiteral("speElcItemEndID"), 1, 255, 1);
    f.addLabelled(lblElcItemEndID, speElcItemEndID);
    lblElectionLimitItemNumber = f.label(QStringLiteral("lblElectionLimitItemNumber"), QStringLiteral("限定项目编号"));
    // Here the list syntax hint is a tooltip, not a label beside the edit.
    edtElectionLimitItemNumber = f.edit(QStringLiteral("edtElectionLimitItemNumber"), QStringLiteral("1-88"));
    edtElectionLimitItemNumber->setToolTip(QStringLiteral("( 1,3-5=1,3,4,5 )"));
    f.addLabelled(lblElectionLimitItemNumber, edtElectionLimitItemNumber);
    // Disabled at first because the candidate-list mode starts on item 1, a consecutive range,
    // where cbbElectionModeChange also turns the item list off.
    lblElectionLimitItemNumber->setEnabled(false);
    edtElectionLimitItemNumber->setEnabled(false);
    f.nextRow();

    edtElectionDownBallotsModes = f.row(QStringLiteral("lblElectionDownBallotsModes"), QStringLiteral("累计投票制模式"),
                                        f.edit(QStringLiteral("edtElectionDownBallotsModes"), QStringLiteral("0,1,0")));
    edtElectionDownBallots = f.row(QStringLiteral("lblElectionDownBallots"), QStringLiteral("累计投票制票数"),
                                   f.edit(QStringLiteral("edtElectionDownBallots"), QStringLiteral("10,20,30")));
    edtElectionDownBallotsKeys = f.row(QStringLiteral("lblElectionDownBallotsKeys"), QStringLiteral("累计投票制键盘"),
                                       f.edit(QStringLiteral("edtElectionDownBallotsKeys"), QStringLiteral("1,2,3")));
    btnElectionStartDownloadBallots = f.button(QStringLiteral("btnElectionStartDownloadBallots"), QStringLiteral("开始下载"));
    btnElectionStopDownloadBallots = f.button(QStringLiteral("btnElectionStopDownloadBallots"), QStringLiteral("停止下载"));
    f.line({btnElectionStartDownloadBallots, btnElectionStopDownloadBallots});
    f.stretch();

    // These handlers run on user picks only, not when code changes an index.
    Bind(cbbElectionUIMode, &QComboBox::activated, this, &TElectionPage::cbbElectionUIModeChange);
    Bind(cbbElectionMode, &QComboBox::activated, this, &TElectionPage::cbbElectionModeChange);
    Bind(cbbElectionLessMode, &QComboBox::activated, this, &TElectionPage::cbbElectionLessModeChange);

    sdk::Election *election = shell_.Sdk().Election;
    Bind(election, &sdk::Election::OnKeyStatus, this, &TElectionPage::ElectionKeyStatus);
    Bind(election, &sdk::Election::OnKeyStatusSN, this, &TElectionPage::ElectionKeyStatusSN);
    Bind(election, &sdk::Election::OnElector, this, &TElectionPage::ElectionElector);
    Bind(election, &sdk::Election::OnReferrer, this, &TElectionPage::ElectionReferrer);

    // FormCreate applies the forced-submission mode once.
    shell_.RegisterHandler(QStringLiteral("cbbElectionLessModeChange"), [this]() { cbbElectionLessModeChange(); });
    // The page registers itself as the branch for satElection, and the StartBranch and StopBranch
    // below are its overrides.
    shell_.RegisterBranch(satElection, this);
}

std::optional<ActivityBranch::BranchLine> TElectionPage::StartBranch(TSDKAppType)
{
    // Every option but the candidate count goes out, whether its control is on, off or hidden.
    sdk::Election *election = shell_.Sdk().Election;
    election->Mode = cbbElectionMode->currentIndex();
    const int uiItem = cbbElectionUIMode->currentIndex();
    election->UIMode = uiItem;
    // NumberOptions is written only for the count item. For other items this code does not assign
    // it, though the hidden spin still holds a value.
    if (uiItem == kCandidateCountUiItem)
        election->NumberOptions = speElectionNumberOptions->typedValue();
    election->Selects = speElectionSelects->typedValue();
    election->MinSelects = speElectionMinSelects->typedValue();
    election->OthersMode = cbbElectionOthersMode->currentIndex();
    election->LessMode = cbbElectionLessMode->currentIndex();
    election->StartMode = shell_.StartMode();
    election->SecrecyMode = cbbElectionSecrecyMode->currentIndex();
    election->ModifyMode = cbbElectionModifyMode->currentIndex();
    election->EquityMode = cbbElectionEquityMode->currentIndex();
    election->ItemStartID = speElcItemStartID->typedValue();
    election->ItemEndID = speElcItemEndID->typedValue();
    election->LimitItemNumber = edtElectionLimitItemNumber->text();
    return BranchLine{QStringLiteral("Election: StartState="), election->Start()};
}

std::optional<ActivityBranch::BranchLine> TElectionPage::StopBranch(TSDKAppType)
{
    return BranchLine{QStringLiteral("Election: StopState= "), shell_.Sdk().Election->Stop()};
}

void TElectionPage::cbbElectionUIModeChange()
{
    // For example, item 2 enables the equity label. Item 4 disables the start-ID spin, shows the
    // count pair and hides the candidate-list pair.
    const int item = cbbElectionUIMode->currentIndex();
    lblElectionEquityMode->setEnabled(item == kWeightedUiItem);
    const bool countMode = item == kCandidateCountUiItem;
    speElcItemStartID->setEnabled(!countMode);
    lblElectionNumberOptions->setVisible(countMode);
    speElectionNumberOptions->setVisible(countMode);
    lblElectionMode->setVisible(!countMode);
    cbbElectionMode->setVisible(!countMode);
    // The controls below read the start spin's state back, so in the count item the end ID,
    // candidate-list mode and others mode all go off. Leaving the count item turns the start and
    // end spins back on whatever the candidate-list mode is, until cbbElectionModeChange runs
    // again.
    const bool itemsOn = speElcItemStartID->isEnabled();
    speElcItemEndID->setEnabled(itemsOn);
    cbbElectionMode->setEnabled(itemsOn);
    cbbElectionOthersMode->setEnabled(itemsOn);
    // The equity combo follows its label, which was set at the top.
    cbbElectionEquityMode->setEnabled(lblElectionEquityMode->isEnabled());
}

void TElectionPage::cbbElectionModeChange()
{
    // Each case sets only the labels, and the three controls then copy their labels' states. Any
    // other index keeps the labels as they are and brings the controls back in line with them.
    switch (cbbElectionMode->currentIndex()) {
    case 0: // all items
        lblElectionLimitItemNumber->setEnabled(false);
        lblElcItemStartID->setEnabled(false);
        lblElcItemEndID->setEnabled(false);
        break;
    case 1: // a consecutive range
        lblElectionLimitItemNumber->setEnabled(false);
        lblElcItemStartID->setEnabled(true);
        lblElcItemEndID->setEnabled(true);
        break;
    case 2: // restricted item numbers (only when a pack offers the item)
        lblElectionLimitItemNumber->setEnabled(true);
        lblElcItemStartID->setEnabled(true);
        lblElcItemEndID->setEnabled(false);
        break;
    default:
        break;
    }
    edtElectionLimitItemNumber->setEnabled(lblElectionLimitItemNumber->isEnabled());
    speElcItemStartID->setEnabled(lblElcItemStartID->isEnabled());
    speElcItemEndID->setEnabled(lblElcItemEndID->isEnabled());
}

void TElectionPage::cbbElectionLessModeChange()
{
    // The minimum number of choices exists only in the third forced-submission mode.
    lblElectionMinSelects->setVisible(cbbElectionLessMode->currentIndex() == 2);
    // The spin copies the label's hidden flag rather than isVisible(), so it follows the label
    // even while the page itself is not shown. With only the two items listed in the constructor,
    // both end up hidden.
    speElectionMinSelects->setVisible(!lblElectionMinSelects->isHidden());
}

void TElectionPage::ElectionKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
{
    // A line reads, for example,
    // Election_KeyStatus:BaseTag=<tag>,KeyID=3,CommitOK=1,KeyValue=<value>.
    shell_.ShowMsg(QStringLiteral("Election_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",CommitOK=") + QString::number(CommitOK)
                   + QStringLiteral(",KeyValue=") + KeyValue);
}

void TElectionPage::ElectionKeyStatusSN(const QString &BaseTag, const QString &KeySN, int CommitOK, const QString &KeyValue)
{
    // Same prefix as the keypad-number report; only the KeySN field tells them apart.
    shell_.ShowMsg(QStringLiteral("Election_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",CommitOK=") + QString::number(CommitOK) + QStringLiteral(",KeyValue=") + KeyValue);
}

// The KeyID and NameID are written as numbers and the name text as received.
void TElectionPage::ElectionElector(const QString &BaseTag, int KeyID, int NameID, const QString &Name)
{
    shell_.ShowMsg(QStringLiteral("Election_Elector:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",NameID=") + QString::number(NameID) + QStringLiteral(",Name=") + Name);
}

void TElectionPage::ElectionReferrer(const QString &BaseTag, int KeyID, int CommitOK, int NameID, const QString &Name,
                                     const QString &Memo)
{
    // The line has the same layout as the Elector line plus CommitOK and Memo, with every field
    // joined as received.
    shell_.ShowMsg(QStringLiteral("Election_Referrer:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",CommitOK=") + QString::number(CommitOK) + QStringLiteral(",NameID=")
                   + QString::number(NameID) + QStringLiteral(",Name=") + Name + QStringLiteral(",Memo=") + Memo);
}
