#pragma once
// The simple-evaluation page (its tab is never offered, the page is complete):
// grade options copied into the Evaluation object at Start, the grade result
// display, and the reports of the Evaluation object's events.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TEvaluationPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TEvaluationPage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satEvaluation)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbGradeModeChange();
    void btnGradeShowResultClick();

    void EvaluationKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue);
    void EvaluationKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);

    QComboBox *cbbGradeMode = nullptr;
    QComboBox *cbbGradeSecrecyMode = nullptr;
    QComboBox *cbbGradeModifyMode = nullptr;
    QLabel *lblGradeCustomRule = nullptr;
    TSpinEdit *speGradeCustomRule = nullptr;
    QLabel *lblNumericalGrade = nullptr;
    TSpinEdit *speNumericalGrade = nullptr;
    QLineEdit *edtGradeShowResult = nullptr;
    QPushButton *btnGradeShowResult = nullptr;

private:
    IShell &shell_;
};
