/*
 * Declares the ordering page, a TQuestionPage that answers the satSequence Start and Stop calls
 * and handles three Sequence events; its controls are public members.
 */
#pragma once
// The ordering page: each keypad puts the options in an order.

#include "activities/TQuestionPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TSpinEdit;

class TSequencePage : public TQuestionPage {
    Q_OBJECT
public:
    TSequencePage(IShell &shell, QWidget *parent = nullptr);

    // Start copies the setup controls, and Stop copies the prompt mode and answer.
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    // Items 2 (blocked key values) and 3 (question number) come from the language pack.
    void cbbOrderShowModelChange();

    void sequenceKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void sequenceKeyStatusAndQuestionID(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime,
                                        int QuestionID);
    void sequenceKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);

    QComboBox *cbbOrderShowModel = nullptr;
    QComboBox *cbbOrderModifyModel = nullptr;
    QComboBox *cbbOrderSecrecyModel = nullptr;
    QComboBox *cbbOrderSubmitModel = nullptr;
    TSpinEdit *speOrderOptions = nullptr;
    TSpinEdit *speOrderChoices = nullptr;
    // Enabled only for option-number item 2.
    QLineEdit *edtOrderForbitKeyValue = nullptr;
    // This label and spin are hidden unless option-number item 3 is chosen, but StartBranch reads
    // the spin either way.
    QLabel *lblOrderQuestionID = nullptr;
    TSpinEdit *speOrderQuestionID = nullptr;
    QComboBox *cbbOrderPromptMode = nullptr;
    QLineEdit *edtOrderAnswer = nullptr;
};
