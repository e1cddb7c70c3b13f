/*
 * Declares the page as a TQuestionPage that overrides StartBranch and StopBranch and has one
 * handler per choices signal. Its controls are public pointers that stay nullptr until the
 * constructor builds them.
 */
#pragma once
// The choice page: single or multiple choice among up to ten options.

#include "activities/TQuestionPage.h"

class QComboBox;
class QLineEdit;
class TSpinEdit;

class TChoicePage : public TQuestionPage {
    Q_OBJECT
public:
    TChoicePage(IShell &shell, QWidget *parent = nullptr);

    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // The constructor binds these to OnKeyStatus, OnKeyStatusSN and OnBaseCmdStatus of the choices
    // object.
    void choicesKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void choicesKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);
    void choicesBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State);

    QComboBox *cbbChoiceShowModel = nullptr;
    QComboBox *cbbChoiceModifyModel = nullptr;
    QComboBox *cbbChoiceSecrecyModel = nullptr;
    QComboBox *cbbChoiceSubmitModel = nullptr;
    TSpinEdit *speChoiceOptions = nullptr;
    TSpinEdit *speChoices = nullptr;
    QComboBox *cbbChoicePromptMode = nullptr;
    QLineEdit *edtChoiceAnswer = nullptr;
};
