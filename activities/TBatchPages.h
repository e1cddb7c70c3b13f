#pragma once
// The three batch pages (batch vote, batch evaluation, batch scoring). They
// share one layout whose control names differ only in their middle part
// (BatchVote, BatchGrade, BatchScore); each copies its options into its SDK
// object at Start and reports the keypads' batch submissions.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class TSpinEdit;

class TBatchPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    enum class Kind { Vote, Evaluation, Score };

    TBatchPage(Kind kind, IShell &shell, QWidget *parent = nullptr);

    Kind kind() const { return kind_; }
    // The middle part of the page's control names: "BatchVote", "BatchGrade", "BatchScore".
    QString controlPart() const;

    // ActivityBranch (satBatchVote, satBatchEvaluation or satBatchScore)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // cbbBatchVoteModeChange / cbbBatchGradeModeChange / cbbBatchScoreModeChange
    void cbbModeChange();
    // cbbBatchVoteFixBallotModeChange / cbbBatchGradeFixBallotModeChange
    void cbbFixBallotModeChange();

    // The shared reports of the three pages.
    void KeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue);
    void KeyStatusSN(const QString &BaseTag, const QString &KeySN, int CommitOK, const QString &KeyValue);

    // The handlers under their own names, one page each.
    void cbbBatchVoteModeChange() { cbbModeChange(); }
    void cbbBatchGradeModeChange() { cbbModeChange(); }
    void cbbBatchScoreModeChange() { cbbModeChange(); }
    void cbbBatchVoteFixBallotModeChange() { cbbFixBallotModeChange(); }
    void cbbBatchGradeFixBallotModeChange() { cbbFixBallotModeChange(); }
    void BatchVoteKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
    {
        KeyStatus(BaseTag, KeyID, CommitOK, KeyValue);
    }
    void BatchVoteKeyStatusSN(const QString &BaseTag, const QString &KeySN, int CommitOK, const QString &KeyValue)
    {
        KeyStatusSN(BaseTag, KeySN, CommitOK, KeyValue);
    }
    void BatchEvaluationKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
    {
        KeyStatus(BaseTag, KeyID, CommitOK, KeyValue);
    }
    void BatchEvaluationKeyStatusSN(const QString &BaseTag, const QString &KeySN, int CommitOK, const QString &KeyValue)
    {
        KeyStatusSN(BaseTag, KeySN, CommitOK, KeyValue);
    }
    void BatchScoreKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
    {
        KeyStatus(BaseTag, KeyID, CommitOK, KeyValue);
    }

    QLabel *lblNumBegin = nullptr;
    TSpinEdit *speNumBegin = nullptr;
    QLabel *lblNumEnd = nullptr;
    TSpinEdit *speNumEnd = nullptr;
    QComboBox *cbbMode = nullptr;
    QComboBox *cbbSecrecyMode = nullptr;
    QComboBox *cbbLessMode = nullptr;
    QComboBox *cbbModifyMode = nullptr;
    QLabel *lblAvoidMode = nullptr;
    QComboBox *cbbAvoidMode = nullptr;
    QLabel *lblLimitItemNumber = nullptr;
    QLineEdit *edtLimitItemNumber = nullptr;
    QLabel *lblLimitItemNumberTip = nullptr;
    // Ballot limits: vote and evaluation pages only (nullptr on the scoring page).
    QComboBox *cbbFixBallotMode = nullptr;
    QLabel *lblBallots = nullptr;
    QLineEdit *edtBallots = nullptr;
    QLabel *lblBallotsTip = nullptr;

private:
    QString name(const char *prefix, const char *suffix = "") const;
    // Prefix of the key-status report lines.
    QString reportPrefix() const;

    Kind kind_;
    IShell &shell_;
};
