#pragma once
// The multiple-assessment page: every keypad assesses a table of persons
// against criteria in one submission. The options go to the MultipleAssess
// object at Start; each submission enters the statistics window's key list
// and the window redraws the keypad selected there.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class TSpinEdit;

class TMultipleAssessPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TMultipleAssessPage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satMultipleAssess)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbMulAssessDisplayFormatChange();
    void MultipleAssessKeyStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue);

    QComboBox *cbbMulAssessMode = nullptr;
    QComboBox *cbbMulAssessDisplayFormat = nullptr;
    TSpinEdit *speMulAssessNumBegin = nullptr;
    TSpinEdit *speMulAssessNumEnd = nullptr;
    TSpinEdit *speMulAssessRuleBegin = nullptr;
    TSpinEdit *speMulAssessRuleEnd = nullptr;
    QComboBox *cbbMulAssessEnterMove = nullptr;
    TSpinEdit *speMulAssessColWidthFirst = nullptr;
    TSpinEdit *speMulAssessColWidthOther = nullptr;
    QComboBox *cbbMulAssessLessMode = nullptr;
    QComboBox *cbbMulAssessSecrecyMode = nullptr;
    QComboBox *cbbMulAssessModifyMode = nullptr;
    QComboBox *cbbMulAssessAvoidMode = nullptr;

private:
    IShell &shell_;
};
