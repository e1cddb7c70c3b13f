#pragma once
// The pages whose whole activity is a download: the word stock (run by the
// common Start and Stop buttons), the two rule texts, files and avoid lists
// (run by the download panel).

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;

class TWordStockPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TWordStockPage(IShell &shell, QWidget *parent);

    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    QComboBox *cbbWordKeypadMode = nullptr;
    QPlainTextEdit *mmoWordStock = nullptr;

private:
    IShell &shell_;
};

// The evaluation-rule and the scoring-rule text pages: one memo each, sent
// line by line from the download panel.
class TRuleExplainPage : public QWidget {
    Q_OBJECT
public:
    enum Kind { Evaluation, Score };
    TRuleExplainPage(Kind kind, QWidget *parent);

    QPlainTextEdit *memo = nullptr; // mmoEvaluationRuleExplain / mmoScoreRuleExplain
};

// File and avoid-list downloads: the download panel does all the work; the
// page says what it sends.
class TDownloadHintPage : public QWidget {
    Q_OBJECT
public:
    TDownloadHintPage(const QString &labelName, const QString &text, QWidget *parent);
};
