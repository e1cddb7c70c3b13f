/*
 * Declares the buzz-in question page: its Start and Stop branch overrides, the three rush-answer
 * event handlers, and the note label and mode combo that the constructor creates.
 */
#pragma once
// The buzz-in page: keypads race to press a key.

#include "activities/TQuestionPage.h"

class QComboBox;
class QLabel;

class TRushAnswerPage : public TQuestionPage {
    Q_OBJECT
public:
    TRushAnswerPage(IShell &shell, QWidget *parent = nullptr);

    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void rushAnswerKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void rushAnswerKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);
    void rushAnswerBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State);

    QLabel *lblRushAnswerNote = nullptr;
    QComboBox *cbbRushAnswerMode = nullptr;
};
