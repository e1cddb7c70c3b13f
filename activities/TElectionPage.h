#pragma once
// The election page: election options copied into the Election object at
// Start, the dependent controls of the interface, candidate-list and
// forced-submission modes, the cumulative-ballot download fields (the
// download dispatcher finds and wires them by name), and the reports of the
// Election object's events.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TElectionPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TElectionPage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satElection)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbElectionUIModeChange();
    void cbbElectionModeChange();
    void cbbElectionLessModeChange();

    void ElectionKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue);
    void ElectionKeyStatusSN(const QString &BaseTag, const QString &KeySN, int CommitOK, const QString &KeyValue);
    void ElectionElector(const QString &BaseTag, int KeyID, int NameID, const QString &Name);
    void ElectionReferrer(const QString &BaseTag, int KeyID, int CommitOK, int NameID, const QString &Name,
                          const QString &Memo);

    QComboBox *cbbElectionUIMode = nullptr;
    QLabel *lblElectionMode = nullptr;
    QComboBox *cbbElectionMode = nullptr;
    QLabel *lblElectionNumberOptions = nullptr;
    TSpinEdit *speElectionNumberOptions = nullptr;
    QComboBox *cbbElectionOthersMode = nullptr;
    TSpinEdit *speElectionSelects = nullptr;
    QLabel *lblElectionMinSelects = nullptr;
    TSpinEdit *speElectionMinSelects = nullptr;
    QComboBox *cbbElectionLessMode = nullptr;
    QComboBox *cbbElectionSecrecyMode = nullptr;
    QComboBox *cbbElectionModifyMode = nullptr;
    QLabel *lblElectionEquityMode = nullptr;
    QComboBox *cbbElectionEquityMode = nullptr;
    QLabel *lblElcItemStartID = nullptr;
    TSpinEdit *speElcItemStartID = nullptr;
    QLabel *lblElcItemEndID = nullptr;
    TSpinEdit *speElcItemEndID = nullptr;
    QLabel *lblElectionLimitItemNumber = nullptr;
    QLineEdit *edtElectionLimitItemNumber = nullptr;

    // Cumulative-ballot download (wired by the download dispatcher).
    QLineEdit *edtElectionDownBallotsModes = nullptr;
    QLineEdit *edtElectionDownBallots = nullptr;
    QLineEdit *edtElectionDownBallotsKeys = nullptr;
    QPushButton *btnElectionStartDownloadBallots = nullptr;
    QPushButton *btnElectionStopDownloadBallots = nullptr;

private:
    IShell &shell_;
};
