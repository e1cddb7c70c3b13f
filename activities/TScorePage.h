#pragma once
// The simple-scoring page: score options copied into the Score object at
// Start (the correct answer and its prompt mode at Stop), result display and
// score-record clearing on single keypads, and the reports of the Score
// object's events.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TScorePage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TScorePage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satScore)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // A score limit typed in the locale's format; `def` when it is not a number.
    static double DecimalLimit(const QString &text, double def);

    void cbbScoreModeChange();
    void btnScoreShowResultClick();
    void btnCleanKeyScoreRecordClick();

    void ScoreKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void ScoreKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);
    void ScoreKeyBatchStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue);
    void ScoreKeyCleanRecord(int KeyID, int CleanStatus);

    QComboBox *cbbScoreMode = nullptr;
    QComboBox *cbbScoreSecrecyMode = nullptr;
    QComboBox *cbbScoreModifyMode = nullptr;
    QLabel *lblScoreDefault = nullptr;
    TSpinEdit *speScoreDefault = nullptr;
    QLabel *lblScoreMin = nullptr;
    QLineEdit *edtScoreMin = nullptr;
    QLabel *lblScoreMax = nullptr;
    QLineEdit *edtScoreMax = nullptr;
    QLabel *lblScoreDecimal = nullptr;
    TSpinEdit *speScoreDecimal = nullptr;
    QLabel *lblScoreTitel = nullptr;
    QLineEdit *edtScoreTitel = nullptr;
    QLabel *lblScoreID = nullptr;
    TSpinEdit *speScoreID = nullptr;
    QLabel *lblScoreItemNumber = nullptr;
    TSpinEdit *speScoreItemNumber = nullptr;
    QLabel *lblScoreLessMode = nullptr;
    QComboBox *cbbScoreLessMode = nullptr;
    QComboBox *cbbScorePromptMode = nullptr;
    QLineEdit *edtScoreAnswer = nullptr;
    QLineEdit *edtScoreShowResult = nullptr;
    QPushButton *btnScoreShowResult = nullptr;
    TSpinEdit *speCleanScoreRecordKeyID = nullptr;
    QPushButton *btnCleanKeyScoreRecord = nullptr;

private:
    IShell &shell_;
};
