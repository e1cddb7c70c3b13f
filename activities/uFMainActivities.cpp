// The activity frame of the main window: the activity type of each page,
// the page change, the download-content list, and the common steps of Start
// and Stop around each activity's own branch.
#include "app/uFMain.h"

#include "activities/uFKeypadResponse.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Maps the current tab of pgcAppDemo to an activity type and drives the main window's buttons from
// that type. GetAppType takes the type from a fixed table by position, so the table's order must
// follow the tab order; any index outside the table gives satNull. pgcAppDemoChange enables the
// start, stop and download buttons for the type, and for types with download content it refills
// cbbSelectFile through FillSelectFileItems. btnStartClick and btnStopClick find the same type,
// hand it to that type's ActivityBranch, and turn the returned line into a status message and a
// notifier signal.
TSDKAppType TfrmMain::GetAppType(int PageIndex)
{
    static const TSDKAppType kPages[] = {
        satSign, satPressSign, satLoginSign, satChoices, satTrueFalse, satSequence, satNumber, satCloze,
        satRushAnswer, satHardwareMonitor, satHardwareTest, satExamination, satHomework, satSelfExercise,
        satRequest, satMessage, satVote, satEvaluation, satScore, satBatchVote, satBatchEvaluation,
        satBatchScore, satMultipleAssess, satElection, satWordStock, satEvaluationRuleExplain,
        satScoreRuleExplain, satFileDownload, satAvoidItemsDownload, satDeskBrand,
    };
    if (PageIndex < 0 || PageIndex >= int(std::size(kPages)))
        return satNull; // includes the data-capture page (30)
    return kPages[PageIndex];
}

void TfrmMain::pgcAppDemoChange()
{
    const TSDKAppType value = GetAppType(pgcAppDemo->currentIndex());
    // There are three groups: types with download content, the two rule-explain types that can
    // only download, and all other types, including satNull.
    switch (value) {
    case satVote: case satHomework: case satSelfExercise: case satExamination: case satWordStock:
    case satBatchEvaluation: case satBatchScore: case satBatchVote: case satElection: case satEvaluation:
    case satMultipleAssess: case satFileDownload: case satAvoidItemsDownload: case satBusinessResearch: {
        btnStart->setEnabled(true);
        // Word stock has a file list but no download run, so satWordStock enables btnStart and
        // btnDownloadFile and leaves both download buttons off.
        const bool downloads = value != satWordStock;
        btnStartDownload->setEnabled(downloads);
        btnStopDownload->setEnabled(downloads);
        // btnStart was enabled two lines above, so btnStop is always enabled in this case.
        btnStop->setEnabled(btnStart->isEnabled());
        btnDownloadFile->setEnabled(true);
        // The combo's enabled state is left to FillSelectFileItems, which sets it from the number
        // of items.
        FillSelectFileItems(value);
        break;
    }
    case satEvaluationRuleExplain: case satScoreRuleExplain:
        cbbSelectFile->setEnabled(false);
        btnDownloadFile->setEnabled(false);
        btnStartDownload->setEnabled(true);
        btnStopDownload->setEnabled(true);
        btnStop->setEnabled(false);
        btnStart->setEnabled(false);
        break;
    default:
        cbbSelectFile->setEnabled(false);
        btnDownloadFile->setEnabled(false);
        btnStartDownload->setEnabled(false);
        btnStopDownload->setEnabled(false);
        // Only desk brand has neither start nor stop; btnStart and cbbStartMode copy btnStop, so
        // this one condition drives all three.
        btnStop->setEnabled(value != satDeskBrand);
        btnStart->setEnabled(btnStop->isEnabled());
        cbbStartMode->setEnabled(btnStop->isEnabled());
        break;
    }
}

void TfrmMain::FillSelectFileItems(TSDKAppType Value)
{
    // The keys are language-message names, translated by LangMsg as the items are added. A type
    // missing from the table gets an empty list from value(), which leaves the combo empty and
    // disabled.
    static const QHash<int, QStringList> kEntries = {
        {satVote, {"MsgVoteRule"}},
        {satHomework, {"MsgHomework", "MsgHomeworkAnswer"}},
        {satSelfExercise, {"MsgSelfExercise"}},
        {satExamination, {"MsgExamination", "MsgExaminationAnswer"}},
        {satWordStock, {"MsgWordStock"}},
        {satBatchEvaluation, {"MsgItemInfo", "MsgRandomItem", "MsgEvaluationRule"}},
        {satBatchScore, {"MsgItemInfo", "MsgRandomItem", "MsgScoreRule"}},
        {satBatchVote, {"MsgItemInfo", "MsgRandomItem"}},
        {satElection, {"MsgItemInfo", "MsgRandomItem"}},
        {satEvaluation, {"MsgEvaluationRule"}},
        {satMultipleAssess, {"MsgItemInfo", "MsgMultipleAssess", "MsgScoreRule", "MsgEvaluationRule"}},
        {satFileDownload, {"MsgFileDownload"}},
        {satAvoidItemsDownload, {"MsgAvoidItemsDownload"}},
    };
    // Read before clear(), which resets the index. If row 2 was chosen under satBatchEvaluation,
    // it stays row 2 on satMultipleAssess; on satBatchVote, with two items, it falls back to 0.
    const int remembered = cbbSelectFile->currentIndex();
    cbbSelectFile->clear();
    for (const QString &key : kEntries.value(Value))
        cbbSelectFile->addItem(LangMsg(key));
    // With zero or one item there is nothing to choose, so the combo is disabled; a single item is
    // still made current.
    if (cbbSelectFile->count() < 2) {
        if (cbbSelectFile->count() == 1)
            cbbSelectFile->setCurrentIndex(0);
        cbbSelectFile->setEnabled(false);
    } else {
        cbbSelectFile->setEnabled(true);
        cbbSelectFile->setCurrentIndex(remembered >= 0 && remembered < cbbSelectFile->count() ? remembered : 0);
    }
    // Called after every refill, so the handler also runs when the current index ends up
    // unchanged.
    RunHandler(QStringLiteral("cbbSelectFileChange"));
}

void TfrmMain::btnStartClick()
{
    // Statistics() may return null; then nothing is cleared here and nothing is formatted at the
    // end.
    if (TfrmKeypadResponse *stats = Statistics())
        stats->ClearValueList();
    const TSDKAppType value = GetAppType(pgcAppDemo->currentIndex());
    StartNewLogFile();
    ActivityBranch *branch = Branch(value);
    // A type without a branch (satNull, for example) stops here, after the lists were cleared and
    // a new log file was started.
    if (!branch)
        return;
    const std::optional<ActivityBranch::BranchLine> line = branch->StartBranch(value);
    if (!line)
        return; // the branch ended early after its message box
    QString text = line->prefix + line->state;
    // A line without a verdict counts as success; with one, only state "0" does. For example,
    // state "3" shows prefix + "3    Start Failure" and emits succeeded as false.
    const bool succeeded = !line->withVerdict || line->state == QLatin1String("0");
    if (line->withVerdict)
        text += succeeded ? QStringLiteral("    Start Success!") : QStringLiteral("    Start Failure");
    ShowMsg(text);
    // Emitted after the message is shown, with the raw state so listeners can tell failures apart.
    emit notifier_.activityStarted(value, pgcAppDemo->currentWidget(), line->state, succeeded);
    if (TfrmKeypadResponse *stats = Statistics()) {
        stats->FormatStringGrid(value);
        // The answer lists were emptied above: cells still showing the previous
        // activity's answers would stand beside this one's as if they were its own.
        stats->btnClearResponesClick();
    }
}

void TfrmMain::btnStopClick()
{
    const TSDKAppType value = GetAppType(pgcAppDemo->currentIndex());
    ActivityBranch *branch = Branch(value);
    if (!branch)
        return;
    // Stop neither clears the statistics nor starts a log file; it only reports the branch's line,
    // using the same verdict rule as start.
    const std::optional<ActivityBranch::BranchLine> line = branch->StopBranch(value);
    if (!line)
        return;
    QString text = line->prefix + line->state;
    const bool succeeded = !line->withVerdict || line->state == QLatin1String("0");
    if (line->withVerdict)
        text += succeeded ? QStringLiteral("    Stop Success!") : QStringLiteral("    Stop Failure");
    ShowMsg(text);
    emit notifier_.activityStopped(value, pgcAppDemo->currentWidget(), line->state, succeeded);
}

void TfrmMain::btnCountDataClick()
{
    TfrmKeypadResponse *stats = Statistics();
    if (!stats)
        return;
    // Raise and activate bring a hidden or covered statistics window to the front.
    stats->show();
    stats->raise();
    stats->activateWindow();
}
