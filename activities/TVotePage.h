#pragma once
// The simple-vote page: vote options copied into the Vote object at Start,
// result display and vote-record clearing on single keypads, and the
// reports of the Vote object's events.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TVotePage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TVotePage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satVote)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // TitleVoteMode sent for an item of cbbTitleVoteMode.
    static int TitleVoteModeOf(int itemIndex);

    void btnVoteShowResultClick();
    void btnVoteCleanRecordClick();
    void cbbTitleVoteModeChange();

    void VoteKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue);
    void VoteKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);
    void VoteKeyBallotStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, int Ballots, double KeyTime);
    void VoteKeyBallotStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, int Ballots,
                               double KeyTime);
    void VoteKeyCleanRecord(int KeyID, int CleanStatus);
    void VoteKeyCleanRecordSN(const QString &KeySN, int CleanStatus);

    QComboBox *cbbVoteMode = nullptr;
    QComboBox *cbbVoteSecrecyMode = nullptr;
    QComboBox *cbbVoteModifyMode = nullptr;
    TSpinEdit *speVoteRecordID = nullptr;
    TSpinEdit *speVoteDelayCommitSecond = nullptr;
    QLineEdit *edtVoteTitle = nullptr;
    QComboBox *cbbTitleVoteMode = nullptr;
    QLineEdit *edtVoteShowResult = nullptr;
    QPushButton *btnVoteShowResult = nullptr;
    QLineEdit *edtVoteCleanRecordKey = nullptr;
    QPushButton *btnVoteCleanRecord = nullptr;

private:
    IShell &shell_;
};
