/*
 * Declares the true/false question page, a TQuestionPage that is also the ActivityBranch for
 * satTrueFalse and handles two TrueFalse key events.
 */
#pragma once
// The true/false page: right/wrong, yes/no or yes/no/abstain.

#include "activities/TQuestionPage.h"

class QComboBox;
class QLineEdit;

class TTrueFalsePage : public TQuestionPage {
    Q_OBJECT
public:
    TTrueFalsePage(IShell &shell, QWidget *parent = nullptr);

    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void trueFalseKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void trueFalseKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);

    // These stay null until the constructor builds the form. StartBranch reads the first three and
    // StopBranch the last two.
    QComboBox *cbbTrueFalseMode = nullptr;
    QComboBox *cbbTrueFalseModifyMode = nullptr;
    QComboBox *cbbTrueFalseSecrecyMode = nullptr;
    QComboBox *cbbTrueFalsePromptMode = nullptr;
    QLineEdit *edtTrueFalseAnswer = nullptr;
};
