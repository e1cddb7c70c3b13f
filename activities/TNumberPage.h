#pragma once
// The number page: each keypad enters a number, free or as a score within limits.

#include "activities/TQuestionPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TNumberPage : public TQuestionPage {
    Q_OBJECT
public:
    TNumberPage(IShell &shell, QWidget *parent = nullptr);

    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbNumberModeChange();
    void btnNumberShowResultClick();

    void numberKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime);
    void NumberKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime);
    void NumberBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State);

    // A score limit as typed: the locale's decimal separator, 0 when it is not a number.
    static double ScoreLimit(const QString &text);

    QComboBox *cbbNumberMode = nullptr;
    QComboBox *cbbNumberModifyModel = nullptr;
    QComboBox *cbbNumberSecrecyModel = nullptr;
    QLabel *lblNumberMin = nullptr;
    QLineEdit *edtNumberMin = nullptr;
    QLabel *lblNumberMax = nullptr;
    QLineEdit *edtNumberMax = nullptr;
    QLabel *lblNumberDecimal = nullptr;
    TSpinEdit *speNumberDecimal = nullptr;
    QLabel *lblNumberDefault = nullptr;
    TSpinEdit *speNumberDefault = nullptr;
    QComboBox *cbbNumberPromptMode = nullptr;
    QLineEdit *edtNumberAnswer = nullptr;
    QLineEdit *edtNumberShowResult = nullptr;
    QPushButton *btnNumberShowResult = nullptr;
};
