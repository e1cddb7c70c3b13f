/*
 * Shared helpers for the quick-question pages. Static item lists give each combo its entries,
 * where the leading digit of each entry equals its index. Three formatters build the one-line
 * reports that the pages pass to the shell's ShowMsg. ToStatistics forwards an identified keypad's
 * answer to the statistics window that the shell holds.
 */
#include "activities/TQuestionPage.h"

#include "activities/uFKeypadResponse.h"
#include "app/uFMain.h"
#include "sdk/FloatText.h"

TQuestionPage::TQuestionPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
}

QStringList TQuestionPage::ModifyModeItems()
{
    return {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")};
}

QStringList TQuestionPage::SecrecyModeItems()
{
    return {QStringLiteral("0-不保密"), QStringLiteral("1-保密")};
}

QStringList TQuestionPage::PromptModeItems()
{
    return {QStringLiteral("0-不提示"), QStringLiteral("1-只提示对错"), QStringLiteral("2-提示对错及答案")};
}

QStringList TQuestionPage::OptionNumberItems()
{
    return {QStringLiteral("0-按字母显示"), QStringLiteral("1-按数字显示")};
}

QString TQuestionPage::KeyStatusText(const QString &prefix, const QString &BaseTag, int KeyID,
                                     const QString &KeyValue, double KeyTime)
{
    // KeyTime is formatted with sdk::formatFloatLocale and not QString::number, so the time in
    // these reports is written the way that helper formats it.
    return prefix + QStringLiteral("BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
           + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime);
}

QString TQuestionPage::KeyStatusSNText(const QString &prefix, const QString &BaseTag, const QString &KeySN,
                                       const QString &KeyValue, double KeyTime)
{
    return prefix + QStringLiteral("BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
           + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime);
}

QString TQuestionPage::BaseCmdStatusText(const QString &prefix, const QString &BaseTag, int BaseCmd, int State)
{
    return prefix + QStringLiteral("BaseTag=") + BaseTag + QStringLiteral(",BaseCmd=") + QString::number(BaseCmd)
           + QStringLiteral(",State=") + QString::number(State);
}

void TQuestionPage::ToStatistics(int KeyID, const QString &KeyValue, double KeyTime)
{
    // With no statistics window from the shell, the key press is only reported, never counted.
    TfrmKeypadResponse *stats = shell_.Statistics();
    if (!stats)
        return;
    stats->SetKeyValue(KeyID, KeyValue, KeyTime);
    stats->AddVoteValue(KeyID, KeyValue);
    stats->CountSignNum();
}
