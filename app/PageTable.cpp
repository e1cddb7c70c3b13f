#include "app/PageTable.h"

QList<PageSpec> AppDemoPages()
{
    return {
        {QStringLiteral("tsSign"), QStringLiteral("签到"), nullptr},
        {QStringLiteral("tsPressSign"), QStringLiteral("按键签到(CRS)"), nullptr},
        {QStringLiteral("tsLoginSign"), QStringLiteral("注册签到"), nullptr},
        {QStringLiteral("tsChoice"), QStringLiteral("选择"), nullptr},
        {QStringLiteral("tsJudge"), QStringLiteral("判断"), nullptr},
        {QStringLiteral("tsSequence"), QStringLiteral("排序"), nullptr},
        {QStringLiteral("tsNumber"), QStringLiteral("数值"), nullptr},
        {QStringLiteral("tsCloze"), QStringLiteral("填空"), nullptr},
        {QStringLiteral("tsRushAnswer"), QStringLiteral("抢答"), nullptr},
        {QStringLiteral("tsHardwareMonitor"), QStringLiteral("硬件监控"), nullptr},
        {QStringLiteral("tsHardwareTest"), QStringLiteral("硬件测试"), nullptr},
        {QStringLiteral("tsExamination"), QStringLiteral("测验"), nullptr},
        {QStringLiteral("tsHomework"), QStringLiteral("作业"), nullptr},
        {QStringLiteral("tsSelfExercise"), QStringLiteral("自我练习"), nullptr},
        {QStringLiteral("tsRequest"), QStringLiteral("键盘请求"), nullptr},
        {QStringLiteral("tsMessage"), QStringLiteral("短信"), nullptr},
        {QStringLiteral("tsVote"), QStringLiteral("简易表决"), nullptr},
        {QStringLiteral("tsEvaluation"), QStringLiteral("简易评议"), nullptr},
        {QStringLiteral("tsScore"), QStringLiteral("简易评分"), nullptr},
        {QStringLiteral("tsBatchVote"), QStringLiteral("批次表决"), nullptr},
        {QStringLiteral("tsBatchEvaluation"), QStringLiteral("批次评议"), nullptr},
        {QStringLiteral("tsBatchScore"), QStringLiteral("批次评分"), nullptr},
        {QStringLiteral("tsMultipleAssess"), QStringLiteral("综合测评"), nullptr},
        {QStringLiteral("tsElection"), QStringLiteral("选举"), nullptr},
        {QStringLiteral("tsWordStock"), QStringLiteral("汉字自造字字库"), nullptr},
        {QStringLiteral("tsEvaluationRuleExplain"), QStringLiteral("评议规则说明"), nullptr},
        {QStringLiteral("tsScoreRuleExplain"), QStringLiteral("评分规则说明"), nullptr},
        {QStringLiteral("tsFileDownload"), QStringLiteral("文件下载"), nullptr},
        {QStringLiteral("tsAvoidItemsDownload"), QStringLiteral("回避表下载"), nullptr},
        {QStringLiteral("tsDeskBrand"), QStringLiteral("桌牌灯控"), nullptr},
        {QStringLiteral("tsDataCapture"), QStringLiteral("数据采集"), nullptr},
    };
}

QList<PageSpec> BaseManagerPages()
{
    return {
        {QStringLiteral("tsBaseSet"), QStringLiteral("基站设置"), nullptr},
        {QStringLiteral("tsVoteSysIdent"), QStringLiteral("表决系统特性"), nullptr},
        {QStringLiteral("tsBaseAddSet"), QStringLiteral("附加配置"), nullptr},
        {QStringLiteral("tsBaseOther"), QStringLiteral("其他"), nullptr},
        {QStringLiteral("tsTcpIp"), QStringLiteral("TCP/IP"), nullptr},
        {QStringLiteral("tsBaseMulChannel"), QStringLiteral("多通道模式"), nullptr},
        {QStringLiteral("tsEnabledMobileBase"), QStringLiteral("使用移动基站"), nullptr},
        {QStringLiteral("tsTabletBase"), QStringLiteral("平板用基站"), nullptr},
        {QStringLiteral("tsBaseEVM"), QStringLiteral("EVM"), nullptr},
        {QStringLiteral("tsBaseCRS2"), QStringLiteral("CRS2"), nullptr},
    };
}

QList<PageSpec> KeyPages()
{
    return {
        {QStringLiteral("tsKeyConfig"), QStringLiteral("键盘设置"), nullptr},
        {QStringLiteral("tsKeyStudentID"), QStringLiteral("学号"), nullptr},
        {QStringLiteral("tsKeyStudentName"), QStringLiteral("姓名"), nullptr},
        {QStringLiteral("tsKeyOther"), QStringLiteral("其他"), nullptr},
        {QStringLiteral("tsKeyMatchIDChannel"), QStringLiteral("配对码+编号+频点"), nullptr},
        {QStringLiteral("tsKeypadSelfTest"), QStringLiteral("检验模式"), nullptr},
    };
}
