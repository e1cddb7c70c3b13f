/*
 * Declares the fill-in page as a TQuestionPage with the two branch overrides and one handler per
 * Cloze signal. Its six controls are public pointers, each nullptr until the constructor creates
 * it.
 */
#pragma once
// The fill-in page: each keypad enters a short text of letters or digits.

#include "activities/TQuestionPage.h"

class QComboBox;
class QLineEdit;
class TSpinEdit;

class TClozePage : public TQuestionPage {
    Q_OBJECT
public:
    TClozePage(IShell &shell, QWidget *parent = nullptr);

    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // Unlike the choice page, no base-command handler is declared.
    void ClozeKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void ClozeKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);

    QComboBox *cbbClozeType = nullptr;
    TSpinEdit *speClozeMaxLength = nullptr;
    QComboBox *cbbClozeModifyModel = nullptr;
    QComboBox *cbbClozeSecrecyModel = nullptr;
    QComboBox *cbbClozePromptMode = nullptr;
    QLineEdit *edtClozeAnswer = nullptr;
};
