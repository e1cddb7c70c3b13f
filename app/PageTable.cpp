/*
 * Builds the page lists of the three page controls. Each list is made of PageSpec records that
 * pair a page's object name and caption with a factory taking the shell and a parent widget. The
 * list order is the page order, so inserting or moving an entry moves that page. Making a list
 * builds no page: a page exists only once its factory runs. Each call of a list function returns a
 * new list. Every factory shown here returns a page, so none of these entries yields an empty
 * page.
 */
#include "app/PageTable.h"

#include "base/TBaseAddSetPage.h"
#include "base/TBaseCRS2Page.h"
#include "base/TBaseEVMPage.h"
#include "base/TBaseMulChannelPage.h"
#include "base/TBaseOtherPage.h"
#include "base/TBaseSetPage.h"
#include "base/TBaseTcpIpPage.h"
#include "base/TEnabledMobileBasePage.h"
#include "base/TTabletBasePage.h"
#include "base/TVoteSysIdentPage.h"
#include "keypad/TKeyConfigPage.h"
#include "keypad/TKeyMatchIDChannelPage.h"
#include "keypad/TKeyOtherPage.h"
#include "keypad/TKeyStudentIDPage.h"
#include "keypad/TKeyStudentNamePage.h"
#include "keypad/TKeypadSelfTestPage.h"

#include "activities/TChoicePage.h"
#include "activities/TClozePage.h"
#include "activities/TNumberPage.h"
#include "activities/TRushAnswerPage.h"
#include "activities/TSequencePage.h"
#include "activities/TSignInPages.h"
#include "activities/TTrueFalsePage.h"

#include "activities/TMessagePage.h"
#include "activities/TRequestPage.h"
#include "activities/TVotePage.h"
#include "activities/TExaminationPage.h"
#include "activities/THomeworkPage.h"
#include "activities/TSelfExercisePage.h"
#include "activities/TEvaluationPage.h"
#include "activities/TScorePage.h"
#include "activities/TElectionPage.h"

#include "activities/TBatchPages.h"
#include "activities/TMultipleAssessPage.h"

#include "download/TDownloadContentPages.h"

#include "windows/TDataCapturePage.h"
#include "windows/TDeskBrandPage.h"
#include "windows/THardwareMonitorPage.h"
#include "windows/THardwareTestPage.h"

// Thirty-one activity and tool pages. Each of the three sign-in entries calls TSignInPages::family
// with the shell and parent and keeps one member of the result, so those pages come from one
// shared builder rather than from their own constructors. The three batch entries share TBatchPage
// and differ only by the Kind they pass.
QList<PageSpec> AppDemoPages()
{
    // The two rule-explanation factories and the two download-hint factories ignore the shell and
    // take only the parent. TRuleExplainPage is told evaluation or score by its enum. Each
    // TDownloadHintPage gets the object name of its hint label and the hint text it shows. Every
    // other factory passes the shell first, then the parent, to its page's constructor.
    return {
        {QStringLiteral("tsSign"), QStringLiteral("签到"), [](IShell &s, QWidget *p) { return TSignInPages::family(s, p).tsSign; }},
        {QStringLiteral("tsPressSign"), QStringLiteral("按键签到(CRS)"), [](IShell &s, QWidget *p) { return TSignInPages::family(s, p).tsPressSign; }},
        {QStringLiteral("tsLoginSign"), QStringLiteral("注册签到"), [](IShell &s, QWidget *p) { return TSignInPages::family(s, p).tsLoginSign; }},
        {QStringLiteral("tsChoice"), QStringLiteral("选择"), [](IShell &s, QWidget *p) { return new TChoicePage(s, p); }},
        {QStringLiteral("tsJudge"), QStringLiteral("判断"), [](IShell &s, QWidget *p) { return new TTrueFalsePage(s, p); }},
        {QStringLiteral("tsSequence"), QStringLiteral("排序"), [](IShell &s, QWidget *p) { return new TSequencePage(s, p); }},
        {QStringLiteral("tsNumber"), QStringLiteral("数值"), [](IShell &s, QWidget *p) { return new TNumberPage(s, p); }},
        {QStringLiteral("tsCloze"), QStringLiteral("填空"), [](IShell &s, QWidget *p) { return new TClozePage(s, p); }},
        {QStringLiteral("tsRushAnswer"), QStringLiteral("抢答"), [](IShell &s, QWidget *p) { return new TRushAnswerPage(s, p); }},
        {QStringLiteral("tsHardwareMonitor"), QStringLiteral("硬件监控"), [](IShell &s, QWidget *p) { return new THardwareMonitorPage(s, p); }},
        {QStringLiteral("tsHardwareTest"), QStringLiteral("硬件测试"), [](IShell &s, QWidget *p) { return new THardwareTestPage(s, p); }},
        {QStringLiteral("tsExamination"), QStringLiteral("测验"), [](IShell &s, QWidget *p) { return new TExaminationPage(s, p); }},
        {QStringLiteral("tsHomework"), QStringLiteral("作业"), [](IShell &s, QWidget *p) { return new THomeworkPage(s, p); }},
        {QStringLiteral("tsSelfExercise"), QStringLiteral("自我练习"), [](IShell &s, QWidget *p) { return new TSelfExercisePage(s, p); }},
        {QStringLiteral("tsRequest"), QStringLiteral("键盘请求"), [](IShell &s, QWidget *p) { return new TRequestPage(s, p); }},
        {QStringLiteral("tsMessage"), QStringLiteral("短信"), [](IShell &s, QWidget *p) { return new TMessagePage(s, p); }},
        {QStringLiteral("tsVote"), QStringLiteral("简易表决"), [](IShell &s, QWidget *p) { return new TVotePage(s, p); }},
        {QStringLiteral("tsEvaluation"), QStringLiteral("简易评议"), [](IShell &s, QWidget *p) { return new TEvaluationPage(s, p); }},
        {QStringLiteral("tsScore"), QStringLiteral("简易评分"), [](IShell &s, QWidget *p) { return new TScorePage(s, p); }},
        {QStringLiteral("tsBatchVote"), QStringLiteral("批次表决"), [](IShell &s, QWidget *p) { return new TBatchPage(TBatchPage::Kind::Vote, s, p); }},
        {QStringLiteral("tsBatchEvaluation"), QStringLiteral("批次评议"), [](IShell &s, QWidget *p) { return new TBatchPage(TBatchPage::Kind::Evaluation, s, p); }},
        {QStringLiteral("tsBatchScore"), QStringLiteral("批次评分"), [](IShell &s, QWidget *p) { return new TBatchPage(TBatchPage::Kind::Score, s, p); }},
        {QStringLiteral("tsMultipleAssess"), QStringLiteral("综合测评"), [](IShell &s, QWidget *p) { return new TMultipleAssessPage(s, p); }},
        {QStringLiteral("tsElection"), QStringLiteral("选举"), [](IShell &s, QWidget *p) { return new TElectionPage(s, p); }},
        {QStringLiteral("tsWordStock"), QStringLiteral("汉字自造字字库"), [](IShell &s, QWidget *p) { return new TWordStockPage(s, p); }},
        {QStringLiteral("tsEvaluationRuleExplain"), QStringLiteral("评议规则说明"), [](IShell &, QWidget *p) { return new TRuleExplainPage(TRuleExplainPage::Evaluation, p); }},
        {QStringLiteral("tsScoreRuleExplain"), QStringLiteral("评分规则说明"), [](IShell &, QWidget *p) { return new TRuleExplainPage(TRuleExplainPage::Score, p); }},
        {QStringLiteral("tsFileDownload"), QStringLiteral("文件下载"), [](IShell &, QWidget *p) { return new TDownloadHintPage(QStringLiteral("lblFileDownloadHint"), QStringLiteral("选择要发送给键盘的文件（下方文件框的浏览按钮），再按“开始下载”。"), p); }},
        {QStringLiteral("tsAvoidItemsDownload"), QStringLiteral("回避表下载"), [](IShell &, QWidget *p) { return new TDownloadHintPage(QStringLiteral("lblAvoidItemsHint"), QStringLiteral("回避表规定哪些键盘不得对哪些被测评对象投票、评议或评分；选择回避表文件后按“开始下载”。"), p); }},
        {QStringLiteral("tsDeskBrand"), QStringLiteral("桌牌灯控"), [](IShell &s, QWidget *p) { return new TDeskBrandPage(s, p); }},
        {QStringLiteral("tsDataCapture"), QStringLiteral("数据采集"), [](IShell &s, QWidget *p) { return new TDataCapturePage(s, p); }},
    };
}

// Ten base-station settings pages. Each is built by its own class from the shell and the parent,
// with no shared builder or kind argument, so changing one page's constructor touches only its own
// entry.
QList<PageSpec> BaseManagerPages()
{
    // Within each of the three lists the names are all distinct, but the caption 其他 appears both
    // here and in KeyPages. A caption alone therefore does not tell pages of different controls
    // apart; the control together with the name does.
    return {
        {QStringLiteral("tsBaseSet"), QStringLiteral("基站设置"), [](IShell &s, QWidget *p) { return new TBaseSetPage(s, p); }},
        {QStringLiteral("tsVoteSysIdent"), QStringLiteral("表决系统特性"), [](IShell &s, QWidget *p) { return new TVoteSysIdentPage(s, p); }},
        {QStringLiteral("tsBaseAddSet"), QStringLiteral("附加配置"), [](IShell &s, QWidget *p) { return new TBaseAddSetPage(s, p); }},
        {QStringLiteral("tsBaseOther"), QStringLiteral("其他"), [](IShell &s, QWidget *p) { return new TBaseOtherPage(s, p); }},
        {QStringLiteral("tsTcpIp"), QStringLiteral("TCP/IP"), [](IShell &s, QWidget *p) { return new TBaseTcpIpPage(s, p); }},
        {QStringLiteral("tsBaseMulChannel"), QStringLiteral("多通道模式"), [](IShell &s, QWidget *p) { return new TBaseMulChannelPage(s, p); }},
        {QStringLiteral("tsEnabledMobileBase"), QStringLiteral("使用移动基站"), [](IShell &s, QWidget *p) { return new TEnabledMobileBasePage(s, p); }},
        {QStringLiteral("tsTabletBase"), QStringLiteral("平板用基站"), [](IShell &s, QWidget *p) { return new TTabletBasePage(s, p); }},
        {QStringLiteral("tsBaseEVM"), QStringLiteral("EVM"), [](IShell &s, QWidget *p) { return new TBaseEVMPage(s, p); }},
        {QStringLiteral("tsBaseCRS2"), QStringLiteral("CRS2"), [](IShell &s, QWidget *p) { return new TBaseCRS2Page(s, p); }},
    };
}

// Six keypad pages, built like the base-station pages: one class per entry, constructed from the
// shell and the parent.
QList<PageSpec> KeyPages()
{
    // Adding, removing or reordering an entry here changes the page count and order of the keypad
    // control. The count noted beside each declaration (31, 10 and 6) matches these lists as they
    // stand and must be changed with them.
    return {
        {QStringLiteral("tsKeyConfig"), QStringLiteral("键盘设置"), [](IShell &s, QWidget *p) { return new TKeyConfigPage(s, p); }},
        {QStringLiteral("tsKeyStudentID"), QStringLiteral("学号"), [](IShell &s, QWidget *p) { return new TKeyStudentIDPage(s, p); }},
        {QStringLiteral("tsKeyStudentName"), QStringLiteral("姓名"), [](IShell &s, QWidget *p) { return new TKeyStudentNamePage(s, p); }},
        {QStringLiteral("tsKeyOther"), QStringLiteral("其他"), [](IShell &s, QWidget *p) { return new TKeyOtherPage(s, p); }},
        {QStringLiteral("tsKeyMatchIDChannel"), QStringLiteral("配对码+编号+频点"), [](IShell &s, QWidget *p) { return new TKeyMatchIDChannelPage(s, p); }},
        {QStringLiteral("tsKeypadSelfTest"), QStringLiteral("检验模式"), [](IShell &s, QWidget *p) { return new TKeypadSelfTestPage(s, p); }},
    };
}
