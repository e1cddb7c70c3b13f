/*
 * Builds one form for the batch vote, batch evaluation and batch scoring pages, chosen by the Kind
 * given to the constructor, and names every control from a prefix, the kind's middle part and a
 * suffix. The constructor lays out the controls and sets their first enabled states through the
 * two mode handlers. It then binds the combo boxes and the kind's SDK object signals, and
 * registers the page as the branch for its activity type. StartBranch copies the form into that
 * SDK object and starts it, while StopBranch only stops it. Key-status signals become log lines,
 * and keypad-number reports also reach the statistics window when there is one.
 */
#include "activities/TBatchPages.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"

#include <QHBoxLayout>

namespace {

// An edit with its format hint to the right, as one cell of the form.
QWidget *withTip(QWidget *owner, QLineEdit *edit, QLabel *tip)
{
    // The box is parented to the page, and adding the edit and tip to its layout reparents them
    // into the box.
    auto *box = new QWidget(owner);
    auto *h = new QHBoxLayout(box);
    // Zero margins keep the edit lined up with plain edits placed in the other cells of the grid.
    h->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the edit all spare width, so the tip keeps only its natural size.
    h->addWidget(edit, 1);
    h->addWidget(tip);
    return box;
}

} // namespace

TBatchPage::TBatchPage(Kind kind, IShell &shell, QWidget *parent) : QWidget(parent), kind_(kind), shell_(shell)
{
    FormBuilder f(this, 2);
    // On the vote page this name comes out as speBatchVoteNumBegin, and on the evaluation page as
    // speBatchGradeNumBegin.
    speNumBegin = f.spin(name("spe", "NumBegin"), 1, 65535, 1);
    // The label is built apart from row() and kept because cbbModeChange enables or disables it
    // together with its spin.
    lblNumBegin = f.label(name("lbl", "NumBegin"), QStringLiteral("编号开始值"));
    f.addLabelled(lblNumBegin, speNumBegin);
    speNumEnd = f.spin(name("spe", "NumEnd"), 0, 65535, 3);
    lblNumEnd = f.label(name("lbl", "NumEnd"), QStringLiteral("编号结束值"));
    f.addLabelled(lblNumEnd, speNumEnd);
    // row() hands back only the control, so these labels are not kept and are never toggled.
    // StartBranch sends the item index, so 0-连续编号 goes out as 0.
    cbbMode = f.row(name("lbl", "Mode"), QStringLiteral("批次模式"),
                    f.combo(name("cbb", "Mode"), {QStringLiteral("0-连续编号"), QStringLiteral("1-随机编号")}, 0));
    cbbSecrecyMode = f.row(name("lbl", "SecrecyMode"), QStringLiteral("保密模式"),
                           f.combo(name("cbb", "SecrecyMode"), {QStringLiteral("0-不保密"), QStringLiteral("1-保密")}, 0));
    cbbLessMode = f.row(name("lbl", "LessMode"), QStringLiteral("迫交模式"),
                        f.combo(name("cbb", "LessMode"), {QStringLiteral("0-可缺选"), QStringLiteral("1-不可缺选")}, 0));
    cbbModifyMode = f.row(name("lbl", "ModifyMode"), QStringLiteral("修改模式"),
                          f.combo(name("cbb", "ModifyMode"), {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")}, 1));
    cbbAvoidMode = f.combo(name("cbb", "AvoidMode"), {QStringLiteral("0-不启用"), QStringLiteral("1-启用")}, 0);
    lblAvoidMode = f.label(name("lbl", "AvoidMode"), QStringLiteral("回避模式"));
    f.addLabelled(lblAvoidMode, cbbAvoidMode);
    f.nextRow();
    // The text is sent as typed. The tip beside it shows the list syntax, where 1,3-5 stands for
    // items 1, 3, 4 and 5.
    edtLimitItemNumber = f.edit(name("edt", "LimitItemNumber"), QStringLiteral("1-88"));
    lblLimitItemNumber = f.label(name("lbl", "LimitItemNumber"), QStringLiteral("限定项目编号"));
    lblLimitItemNumberTip = f.label(name("lbl", "LimitItemNumberTip"), QStringLiteral("( 1,3-5=1,3,4,5 )"));
    f.addLabelled(lblLimitItemNumber, withTip(this, edtLimitItemNumber, lblLimitItemNumberTip));
    f.nextRow();
    // The scoring page gets no ballot-limit controls. Their pointers stay nullptr, which the
    // checks below and the Score path of StartBranch depend on.
    if (kind_ != Kind::Score) {
        cbbFixBallotMode = f.row(name("lbl", "FixBallotMode"), QStringLiteral("限定票数模式"),
                                 f.combo(name("cbb", "FixBallotMode"), {QStringLiteral("0-不限定"), QStringLiteral("1-限定")}, 0));
        f.nextRow();
        edtBallots = f.edit(name("edt", "Ballots"));
        lblBallots = f.label(name("lbl", "Ballots"), QStringLiteral("限定票数"));
        lblBallotsTip = f.label(name("lbl", "BallotsTip"), QStringLiteral("( 1,2,3 )"));
        f.addLabelled(lblBallots, withTip(this, edtBallots, lblBallotsTip));
        f.nextRow();
    }
    f.stretch();

    // Initial states: those of batch mode 0 and ballot-limit mode 0.
    cbbModeChange();
    // On the scoring page cbbFixBallotMode is nullptr, so only the batch-mode states are set.
    if (cbbFixBallotMode)
        cbbFixBallotModeChange();

    // activated fires only on a user pick, not when code changes the index. The shell can still
    // run the handler by the name registered next.
    Bind(cbbMode, &QComboBox::activated, this, &TBatchPage::cbbModeChange);
    // The key is built per page, for example cbbBatchVoteModeChange on the vote page, so the three
    // pages never share a handler key.
    shell_.RegisterHandler(name("cbb", "ModeChange"), [this] { cbbModeChange(); });
    if (cbbFixBallotMode) {
        Bind(cbbFixBallotMode, &QComboBox::activated, this, &TBatchPage::cbbFixBallotModeChange);
        shell_.RegisterHandler(name("cbb", "FixBallotModeChange"), [this] { cbbFixBallotModeChange(); });
    }

    const SdkObjects &sdk = shell_.Sdk();
    // Each kind binds only its own SDK object. The scoring object has no serial-number signal
    // bound here, so only KeyStatus reaches that page.
    switch (kind_) {
    case Kind::Vote:
        Bind(sdk.BatchVote, &sdk::BatchVote::OnKeyStatus, this, &TBatchPage::BatchVoteKeyStatus);
        Bind(sdk.BatchVote, &sdk::BatchVote::OnKeyStatusSN, this, &TBatchPage::BatchVoteKeyStatusSN);
        // The page registers itself as the ActivityBranch for satBatchVote, and its StartBranch
        // and StopBranch are the overrides reached through that interface.
        shell_.RegisterBranch(satBatchVote, this);
        break;
    case Kind::Evaluation:
        Bind(sdk.BatchEvaluation, &sdk::BatchEvaluation::OnKeyStatus, this, &TBatchPage::BatchEvaluationKeyStatus);
        Bind(sdk.BatchEvaluation, &sdk::BatchEvaluation::OnKeyStatusSN, this, &TBatchPage::BatchEvaluationKeyStatusSN);
        shell_.RegisterBranch(satBatchEvaluation, this);
        break;
    case Kind::Score:
        Bind(sdk.BatchScore, &sdk::BatchScore::OnKeyStatus, this, &TBatchPage::BatchScoreKeyStatus);
        shell_.RegisterBranch(satBatchScore, this);
        break;
    }
}

// Evaluation yields BatchGrade, so its control names (for example cbbBatchGradeMode) differ from
// its SDK object and report prefix. Score breaks out of the switch to share the final return,
// which also covers any value outside the enum.
QString TBatchPage::controlPart() const
{
    switch (kind_) {
    case Kind::Vote: return QStringLiteral("BatchVote");
    case Kind::Evaluation: return QStringLiteral("BatchGrade");
    case Kind::Score: break;
    }
    return QStringLiteral("BatchScore");
}

QString TBatchPage::name(const char *prefix, const char *suffix) const
{
    // The suffix defaults to empty, so name("cbb") on the scoring page gives cbbBatchScore.
    return QString::fromLatin1(prefix) + controlPart() + QString::fromLatin1(suffix);
}

QString TBatchPage::reportPrefix() const
{
    // Unlike controlPart, the evaluation page reports as BatchEvaluation here.
    switch (kind_) {
    case Kind::Vote: return QStringLiteral("BatchVote_KeyStatus:BaseTag=");
    case Kind::Evaluation: return QStringLiteral("BatchEvaluation_KeyStatus:BaseTag=");
    case Kind::Score: break;
    }
    return QStringLiteral("BatchScore_KeyStatus:BaseTag=");
}

// Each object takes its properties in its own order; every listed property
// is sent on each start, also from a disabled control.
std::optional<ActivityBranch::BranchLine> TBatchPage::StartBranch(TSDKAppType)
{
    const SdkObjects &sdk = shell_.Sdk();
    switch (kind_) {
    case Kind::Vote: {
        sdk::BatchVote *o = sdk.BatchVote;
        o->NumberBegin = speNumBegin->typedValue();
        o->NumberEnd = speNumEnd->typedValue();
        o->BatchMode = cbbMode->currentIndex();
        o->LessMode = cbbLessMode->currentIndex();
        // cbbFixBallotMode is used without a check. It exists here because the constructor builds
        // it for every kind except Score.
        o->FixBallotMode = cbbFixBallotMode->currentIndex();
        o->SecrecyMode = cbbSecrecyMode->currentIndex();
        o->ModifyMode = cbbModifyMode->currentIndex();
        o->AvoidMode = cbbAvoidMode->currentIndex();
        o->LimitItemNumber = edtLimitItemNumber->text();
        // Ballots is written only in limit mode 1. In mode 0 this code does not assign it at all.
        if (cbbFixBallotMode->currentIndex() == 1)
            o->Ballots = edtBallots->text();
        // StartMode comes from the shell, not from any control on this page.
        o->StartMode = shell_.StartMode();
        // Start() runs after all properties are set, and its result is paired with the label text
        // in the returned line.
        return BranchLine{QStringLiteral("BatchVote: StartState="), o->Start()};
    }
    case Kind::Evaluation: {
        sdk::BatchEvaluation *o = sdk.BatchEvaluation;
        o->NumberBegin = speNumBegin->typedValue();
        o->NumberEnd = speNumEnd->typedValue();
        o->BatchMode = cbbMode->currentIndex();
        o->SecrecyMode = cbbSecrecyMode->currentIndex();
        o->LessMode = cbbLessMode->currentIndex();
        o->FixBallotMode = cbbFixBallotMode->currentIndex();
        if (cbbFixBallotMode->currentIndex() == 1)
            o->Ballots = edtBallots->text();
        o->StartMode = shell_.StartMode();
        o->LimitItemNumber = edtLimitItemNumber->text();
        o->ModifyMode = cbbModifyMode->currentIndex();
        o->AvoidMode = cbbAvoidMode->currentIndex();
        return BranchLine{QStringLiteral("BatchEvaluation: StartState="), o->Start()};
    }
    // Score breaks out so that the scoring code after the switch also serves as the fallback.
    case Kind::Score: break;
    }
    // The scoring object gets no FixBallotMode or Ballots, matching the page, which has no such
    // controls.
    sdk::BatchScore *o = sdk.BatchScore;
    o->NumberBegin = speNumBegin->typedValue();
    o->NumberEnd = speNumEnd->typedValue();
    o->BatchMode = cbbMode->currentIndex();
    o->SecrecyMode = cbbSecrecyMode->currentIndex();
    o->LessMode = cbbLessMode->currentIndex();
    o->StartMode = shell_.StartMode();
    o->ModifyMode = cbbModifyMode->currentIndex();
    o->AvoidMode = cbbAvoidMode->currentIndex();
    o->LimitItemNumber = edtLimitItemNumber->text();
    return BranchLine{QStringLiteral("BatchScore: StartState="), o->Start()};
}

std::optional<ActivityBranch::BranchLine> TBatchPage::StopBranch(TSDKAppType)
{
    const SdkObjects &sdk = shell_.Sdk();
    switch (kind_) {
    // The evaluation stop line is labelled BatchGrade, while its start line says BatchEvaluation.
    case Kind::Vote: return BranchLine{QStringLiteral("BatchVote: StopState= "), sdk.BatchVote->Stop()};
    case Kind::Evaluation: return BranchLine{QStringLiteral("BatchGrade: StopState= "), sdk.BatchEvaluation->Stop()};
    case Kind::Score: break;
    }
    return BranchLine{QStringLiteral("BatchScore: StopState= "), sdk.BatchScore->Stop()};
}

void TBatchPage::cbbModeChange()
{
    // Item 2 exists only when a language pack supplies a third batch mode
    // (restricted item numbers). Other indexes leave the controls as they are.
    const int mode = cbbMode->currentIndex();
    if (mode < 0 || mode > 2)
        return;
    // Mode 0 enables the start and end numbers. Mode 1 turns both off and enables avoid mode. Mode
    // 2 enables the item list and the start number only. For example, mode 1 gives limit=false,
    // begin=false, end=false, avoid=true.
    const bool limit = mode == 2;
    const bool begin = mode != 1;
    const bool end = mode == 0;
    const bool avoid = mode == 1;
    lblLimitItemNumber->setEnabled(limit);
    lblNumBegin->setEnabled(begin);
    lblNumEnd->setEnabled(end);
    lblAvoidMode->setEnabled(avoid);
    // The controls follow their labels (the format hint follows its edit).
    lblLimitItemNumberTip->setEnabled(limit);
    edtLimitItemNumber->setEnabled(limit);
    speNumBegin->setEnabled(begin);
    speNumEnd->setEnabled(end);
    cbbAvoidMode->setEnabled(avoid);
}

void TBatchPage::cbbFixBallotModeChange()
{
    const int mode = cbbFixBallotMode->currentIndex();
    // Index -1 (no current item) or any extra item leaves the ballot controls unchanged.
    if (mode != 0 && mode != 1)
        return;
    // Mode 1 enables the ballot edit and its hint, and mode 0 disables them. This matches
    // StartBranch, which sends Ballots only in mode 1.
    lblBallots->setEnabled(mode == 1);
    lblBallotsTip->setEnabled(mode == 1);
    edtBallots->setEnabled(mode == 1);
}

void TBatchPage::KeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
{
    // A line reads, for example,
    // BatchVote_KeyStatus:BaseTag=<tag>,KeyID=5,CommitOK=1,KeyValue=<value>.
    shell_.ShowMsg(reportPrefix() + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID) + QStringLiteral(",CommitOK=")
                   + QString::number(CommitOK) + QStringLiteral(",KeyValue=") + KeyValue);
    // Statistics() may return nullptr, and then only the log line is written.
    if (TfrmKeypadResponse *stats = shell_.Statistics())
        stats->SetBatchValue(KeyID, CommitOK, KeyValue);
}

void TBatchPage::KeyStatusSN(const QString &BaseTag, const QString &KeySN, int CommitOK, const QString &KeyValue)
{
    // Same prefix as the keypad-number report; the statistics window is keyed by number only.
    shell_.ShowMsg(reportPrefix() + BaseTag + QStringLiteral(",KeySN=") + KeySN + QStringLiteral(",CommitOK=")
                   + QString::number(CommitOK) + QStringLiteral(",KeyValue=") + KeyValue);
}
