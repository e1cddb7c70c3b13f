/*
 * Builds three kinds of option pages with FormBuilder: a word-stock page with a keypad-model combo
 * and a preset character memo, a rule-text page whose label, memo name and preset lines depend on
 * Kind, and a hint page holding one wrapped label. The word-stock page registers itself with the
 * shell as the branch for satWordStock. Its StartBranch sends the keypad model, the shell's key
 * ids and the memo text to the SDK's WordStock object, and StopBranch stops that download. The
 * other two pages only build widgets.
 */
#include "download/TDownloadContentPages.h"

#include "app/Controls.h"

TWordStockPage::TWordStockPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    cbbWordKeypadMode = f.row(QStringLiteral("lblWordKeypadMode"), QStringLiteral("键盘型号"),
                              f.combo(QStringLiteral("cbbWordKeypadMode"), {QStringLiteral("R85"), QStringLiteral("K46")}, 0));
    f.add(f.label(QStringLiteral("lblWordStock"), QStringLiteral("字库汉字")));
    mmoWordStock = f.memo(QStringLiteral("mmoWordStock"),
                          QStringLiteral("旻珺玥弢劼璟琤赟喆堃翀璠甦虓祎韡芃濛昇暐鈃禤垚瑀媺嫚孋瑢昉犇钰鉥汭蒯湧忞燮毰瑄骎燊"));
    f.add(mmoWordStock);
    // Registered last, after both controls exist, because StartBranch reads them once the shell
    // can reach this page.
    shell_.RegisterBranch(satWordStock, this);
}

std::optional<ActivityBranch::BranchLine> TWordStockPage::StartBranch(TSDKAppType)
{
    // The keypad field goes as typed: the word stock is not a panel download.
    const QString keys = shell_.DownloadKeyIds();
    const QString state = shell_.Sdk().WordStock->StartDownload(cbbWordKeypadMode->currentText(), keys, MemoText(mmoWordStock));
    // downloadStarted is emitted only for the result "0", with false as its serial-number flag;
    // the returned line carries the state whatever it is.
    if (state == QLatin1String("0"))
        emit shell_.Notifier().downloadStarted(shell_.Sdk().WordStock, QStringLiteral("WordStock"), DownloadEvents::Data, keys, false);
    return BranchLine{QStringLiteral("WordStock: StartState= "), state, true};
}

std::optional<ActivityBranch::BranchLine> TWordStockPage::StopBranch(TSDKAppType)
{
    shell_.Sdk().WordStock->StopDownload();
    // The stop line has no state value, since StopDownload gives none.
    return BranchLine{QStringLiteral("WordStock: Stop Download!"), QString(), false};
}

TRuleExplainPage::TRuleExplainPage(Kind kind, QWidget *parent) : QWidget(parent)
{
    FormBuilder f(this, 1);
    const bool evaluation = kind == Evaluation;
    f.add(f.label(evaluation ? QStringLiteral("lblEvaluationRuleExplain") : QStringLiteral("lblScoreRuleExplain"),
                  evaluation ? QStringLiteral("评议规则说明（每行一条规则）") : QStringLiteral("评分规则说明（每行一条规则）")));
    // Four preset rules, one per line as the label asks; the evaluation form lists three grades
    // per item, the score form a range of 0 to 25 per item.
    const QString text = evaluation ? QStringLiteral("工作成绩 好/一般/差\n业务能力 好/一般/差\n技术水平 好/一般/差\n工作态度 好/一般/差")
                                    : QStringLiteral("工作成绩 0-25\n业务能力 0-25\n技术水平 0-25\n工作态度 0-25");
    memo = f.memo(evaluation ? QStringLiteral("mmoEvaluationRuleExplain") : QStringLiteral("mmoScoreRuleExplain"), text);
    f.add(memo);
}

TDownloadHintPage::TDownloadHintPage(const QString &labelName, const QString &text, QWidget *parent) : QWidget(parent)
{
    FormBuilder f(this, 1);
    QLabel *hint = f.label(labelName, text);
    hint->setWordWrap(true);
    f.add(hint);
    f.stretch();
}
