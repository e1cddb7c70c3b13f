/*
 * Turns the download events of the SDK objects into message-log lines and drives one progress bar
 * for the download started last. The constructor binds each object's per-keypad events to a
 * handler: the common-form handlers come from two macros that log through ShowDownloadProgress or
 * ShowDownloadProgressSN, and the rest log through ownFormat. Every handler then passes the same
 * event to track, which counts it only when it comes from the object and event family that
 * downloadStarted recorded in bar_. showBar turns bar_ into the bar's range, value, text, tooltip
 * and palette. It runs after each counted event, on each start, and again when a language is
 * applied.
 */
#include "download/TDownloadReports.h"

#include "app/Controls.h"
#include "sdk/IdList.h"

#include <QApplication>
#include <QBoxLayout>
#include <QProgressBar>
#include <QSet>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace {

// The download bar: its text on one line, cut with an ellipsis where the bar
// is too narrow (the tooltip has it whole).
class TDownloadBar : public TProgressBar {
public:
    using TProgressBar::TProgressBar;

protected:
    // The bar asks for room for its text on one line; where the layout has
    // less, the text is cut with an ellipsis (the tooltip holds it whole).
    void paintEvent(QPaintEvent *) override
    {
        followText();
        QStylePainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        // The label rectangle comes from the current style, so the width left for text follows
        // that style. Six pixels are kept free as a margin, and std::max stops the width going
        // negative on a very narrow bar; for example, a 100-pixel label area elides to 94 pixels.
        const QRect area = style()->subElementRect(QStyle::SE_ProgressBarLabel, &option, this);
        // simplified() folds line breaks and runs of blanks into single spaces, so the format text
        // always fits on one line before it is elided.
        option.text = fontMetrics().elidedText(text().simplified(), Qt::ElideRight, std::max(0, area.width() - 6));
        painter.drawControl(QStyle::CE_ProgressBar, option);
    }
};

// Maps a status to the word appended to each log line: 1, -1 and 0 each have a word, and any other
// status gives an empty string, so the line simply ends after DownloadInfo. The two leading spaces
// keep the word apart from DownloadInfo.
QString statusWord(int status)
{
    switch (status) {
    case 1: return QStringLiteral("  Download success");
    case -1: return QStringLiteral("  Download failure");
    case 0: return QStringLiteral("  Download complete");
    default: return QString();
    }
}

// Only keypad 0 together with status 0 closes a download; status 0 from any other keypad is an
// ordinary report.
bool isFinal(int keyId, int status) { return keyId == 0 && status == 0; }
// The serial form compares the exact string "0", so a serial such as "00" or " 0" is never final.
bool isFinalSN(const QString &keySN, int status) { return keySN == QLatin1String("0") && status == 0; }

} // namespace

// The panel is the parent, so the reporter is destroyed together with the panel.
TDownloadReports::TDownloadReports(IShell &shell, QWidget *panel) : QObject(panel), shell_(shell)
{
    setObjectName(QStringLiteral("downloadReports"));
    pbDownload = new TDownloadBar(panel);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setTextVisible(true);
    pbDownload->setMinimumWidth(220);
    // The bar stays hidden until showBar has a started download to show.
    pbDownload->setVisible(false);
    // Only a box layout receives the bar; under any other layout it remains a child of the panel
    // without a place in a layout.
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->addWidget(pbDownload);

    const SdkObjects &s = shell.Sdk();
    using R = TDownloadReports;
    // Each handler fixes the log word and the summary lists it reads. Election has two event
    // families, data and ballots, and each has a handler of its own for the numbered and the
    // serial form.
    Bind(s.Vote, &sdk::Vote::OnDataDownload, this, &R::VoteDataDownload);
    Bind(s.Vote, &sdk::Vote::OnDataDownloadSN, this, &R::VoteDataDownloadSN);
    Bind(s.Evaluation, &sdk::Evaluation::OnDataDownload, this, &R::EvaluationDataDownload);
    Bind(s.Evaluation, &sdk::Evaluation::OnDataDownloadSN, this, &R::EvaluationDataDownloadSN);
    Bind(s.BatchVote, &sdk::BatchVote::OnDataDownload, this, &R::BatchVoteDataDownload);
    Bind(s.BatchVote, &sdk::BatchVote::OnDataDownloadSN, this, &R::BatchVoteDataDownloadSN);
    Bind(s.BatchEvaluation, &sdk::BatchEvaluation::OnDataDownload, this, &R::BatchEvaluationDataDownload);
    Bind(s.BatchEvaluation, &sdk::BatchEvaluation::OnDataDownloadSN, this, &R::BatchEvaluationDataDownloadSN);
    Bind(s.BatchScore, &sdk::BatchScore::OnDataDownload, this, &R::BatchScoreDataDownload);
    Bind(s.MultipleAssess, &sdk::MultipleAssess::OnDataDownload, this, &R::MultipleAssessDataDownload);
    Bind(s.Election, &sdk::Election::OnDataDownload, this, &R::ElectionDataDownload);
    Bind(s.Election, &sdk::Election::OnDataDownloadSN, this, &R::ElectionDataDownloadSN);
    Bind(s.Election, &sdk::Election::OnBallotesDownload, this, &R::ElectionBallotesDownload);
    Bind(s.Election, &sdk::Election::OnBallotesDownloadSN, this, &R::ElectionBallotesDownloadSN);
    Bind(s.WordStock, &sdk::WordStock::OnDataDownload, this, &R::WordStockDataDownload);
    Bind(s.ScoreRuleExplain, &sdk::ScoreRuleExplain::OnDataDownload, this, &R::ScoreRuleExplainDataDownload);
    Bind(s.EvaluationRuleExplain, &sdk::EvaluationRuleExplain::OnDataDownload, this, &R::EvaluationRuleExplainDataDownload);
    Bind(s.FileDownload, &sdk::FileDownload::OnDataDownload, this, &R::FileDownloadDataDownload);
    Bind(s.AvoidItemsDownload, &sdk::AvoidItemsDownload::OnDataDownload, this, &R::AvoidItemsDownloadDataDownload);
    Bind(s.AvoidItemsDownload, &sdk::AvoidItemsDownload::OnDataDownloadSN, this, &R::AvoidItemsDownloadDataDownloadSN);
    Bind(s.Examination, &sdk::Examination::OnDataDownload, this, &R::ExaminationDataDownload);
    Bind(s.Examination, &sdk::Examination::OnDataDownloadSN, this, &R::ExaminationDataDownloadSN);
    Bind(s.Homework, &sdk::Homework::OnDataDownload, this, &R::HomeworkDataDownload);
    Bind(s.Homework, &sdk::Homework::OnDataDownloadSN, this, &R::HomeworkDataDownloadSN);
    Bind(s.SelfExercise, &sdk::SelfExercise::OnDataDownload, this, &R::SelfExerciseDataDownLoad);

    // Shareholder information reports through the message family's sending reports
    // (the message page logs them); only the bar follows them here.
    sdk::Message *message = s.Message;
    // These reports write no log line here; they only feed track under the Sending family. The
    // lambda captures the same pointer that a started sending records, so the source comparison in
    // track can match it.
    BindFn(message, &sdk::Message::OnKeyStatus, this, [this, message](int KeyID, int SendStatus) {
        track(message, DownloadEvents::Sending, QString::number(KeyID), isFinal(KeyID, SendStatus), SendStatus);
    });
    BindFn(message, &sdk::Message::OnKeyStatusSN, this, [this, message](const QString &KeySN, int SendStatus) {
        track(message, DownloadEvents::Sending, KeySN, isFinalSN(KeySN, SendStatus), SendStatus);
    });

    // Every start replaces whatever the bar was following before.
    BindFn(&shell.Notifier(), &ShellNotifier::downloadStarted, this,
           [this](QObject *source, const QString &word, DownloadEvents events, const QString &keys, bool bySerial) {
               downloadStarted(source, word, events, keys, bySerial);
           });
    // The texts come from LangMsg, so redrawing after a language change puts them into the new
    // pack's wording.
    BindFn(&shell.Notifier(), &ShellNotifier::languageApplied, this, [this]() { showBar(); });
}

// ---------------------------------------------------------------- report steps

void TDownloadReports::ShowDownloadProgress(const QString &Source, int KeyID, int DownloadStatus, const QString &DownloadInfo,
                                            const QString &SuccessKeys, const QString &ErrorKeys)
{
    // For example, Source "Vote", KeyID 5, status 1 and info "ok" give
    // "Vote_Download:KeyID=5,DownloadStatus=1,DownloadInfo = ok  Download success".
    shell_.ShowMsg(Source + QStringLiteral("_Download:KeyID=") + QString::number(KeyID) + QStringLiteral(",DownloadStatus=")
                   + QString::number(DownloadStatus) + QStringLiteral(",DownloadInfo = ") + DownloadInfo
                   + statusWord(DownloadStatus));
    // The two summary lines follow only the final event; for other events the lists passed in are
    // empty and unused.
    if (isFinal(KeyID, DownloadStatus)) {
        shell_.ShowMsg(Source + QStringLiteral("_Download: DownloadSuccessKeyIDs=") + SuccessKeys);
        shell_.ShowMsg(Source + QStringLiteral("_Download: DownloadErrorKeyIDs=") + ErrorKeys);
    }
}

void TDownloadReports::ShowDownloadProgressSN(const QString &Source, const QString &KeySN, int DownloadStatus,
                                              const QString &DownloadInfo, const QString &SuccessKeys, const QString &ErrorKeys)
{
    // Same layout as the numbered form, with the serial string in place of the number.
    shell_.ShowMsg(Source + QStringLiteral("_Download:KeySN=") + KeySN + QStringLiteral(",DownloadStatus=")
                   + QString::number(DownloadStatus) + QStringLiteral(",DownloadInfo = ") + DownloadInfo
                   + statusWord(DownloadStatus));
    if (isFinalSN(KeySN, DownloadStatus)) {
        shell_.ShowMsg(Source + QStringLiteral("_Download: DownloadSuccessKeySNs=") + SuccessKeys);
        shell_.ShowMsg(Source + QStringLiteral("_Download: DownloadErrorKeySNs=") + ErrorKeys);
    }
}

// The summary lists are read only for the final event.
#define DOWNLOAD_HANDLER(Handler, Object, Word, SuccessList, ErrorList)                                                       \
    void TDownloadReports::Handler(int KeyID, int DownloadStatus, const QString &DownloadInfo)                                \
    {                                                                                                                         \
        sdk::Object *o = shell_.Sdk().Object;                                                                                 \
        const bool final = isFinal(KeyID, DownloadStatus);                                                                    \
        ShowDownloadProgress(QStringLiteral(Word), KeyID, DownloadStatus, DownloadInfo,                                       \
                             final ? o->SuccessList.value() : QString(), final ? o->ErrorList.value() : QString());           \
        track(o, DownloadEvents::Data, QString::number(KeyID), final, DownloadStatus);                                                               \
    }
// Mirrors the macro above for serial keys. The serial string goes to track unchanged, so it must
// equal a serial in the pending set exactly to count.
#define DOWNLOAD_HANDLER_SN(Handler, Object, Word, SuccessList, ErrorList)                                                    \
    void TDownloadReports::Handler(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo)                     \
    {                                                                                                                         \
        sdk::Object *o = shell_.Sdk().Object;                                                                                 \
        const bool final = isFinalSN(KeySN, DownloadStatus);                                                                  \
        ShowDownloadProgressSN(QStringLiteral(Word), KeySN, DownloadStatus, DownloadInfo,                                     \
                               final ? o->SuccessList.value() : QString(), final ? o->ErrorList.value() : QString());         \
        track(o, DownloadEvents::Data, KeySN, final, DownloadStatus);                                                               \
    }

// Each expansion defines the member named first and logs under the quoted word. The numbered forms
// pass the key to track as QString::number(KeyID), which matches the way downloadStarted stores
// ids; for example, keypad 5 becomes "5".
DOWNLOAD_HANDLER(VoteDataDownload, Vote, "Vote", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER_SN(VoteDataDownloadSN, Vote, "Vote", DownloadSuccessKeySNs, DownloadErrorKeySNs)
DOWNLOAD_HANDLER(EvaluationDataDownload, Evaluation, "Evaluation", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER_SN(EvaluationDataDownloadSN, Evaluation, "Evaluation", DownloadSuccessKeySNs, DownloadErrorKeySNs)
DOWNLOAD_HANDLER(BatchVoteDataDownload, BatchVote, "BatchVote", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER_SN(BatchVoteDataDownloadSN, BatchVote, "BatchVote", DownloadSuccessKeySNs, DownloadErrorKeySNs)
DOWNLOAD_HANDLER(BatchEvaluationDataDownload, BatchEvaluation, "BatchEvaluation", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER_SN(BatchEvaluationDataDownloadSN, BatchEvaluation, "BatchEvaluation", DownloadSuccessKeySNs, DownloadErrorKeySNs)
DOWNLOAD_HANDLER(BatchScoreDataDownload, BatchScore, "BatchScore", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER(MultipleAssessDataDownload, MultipleAssess, "MultipleAssess", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER(ElectionDataDownload, Election, "Election", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER_SN(ElectionDataDownloadSN, Election, "Election", DownloadSuccessKeySNs, DownloadErrorKeySNs)
DOWNLOAD_HANDLER(WordStockDataDownload, WordStock, "WordStock", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER(ScoreRuleExplainDataDownload, ScoreRuleExplain, "ScoreRuleExplain", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER(EvaluationRuleExplainDataDownload, EvaluationRuleExplain, "EvaluationRuleExplain", DownloadSuccessKeyIDs,
                 DownloadErrorKeyIDs)
DOWNLOAD_HANDLER(FileDownloadDataDownload, FileDownload, "FileDownload", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER(AvoidItemsDownloadDataDownload, AvoidItemsDownload, "AvoidItemsDownload", DownloadSuccessKeyIDs, DownloadErrorKeyIDs)
DOWNLOAD_HANDLER_SN(AvoidItemsDownloadDataDownloadSN, AvoidItemsDownload, "AvoidItemsDownload", DownloadSuccessKeySNs,
                    DownloadErrorKeySNs)

// The cumulative ballots report through their own events and lists.
void TDownloadReports::ElectionBallotesDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo)
{
    // The ballots events log under the same "Election" word as the data events but read the ballot
    // lists.
    sdk::Election *e = shell_.Sdk().Election;
    const bool final = isFinal(KeyID, DownloadStatus);
    ShowDownloadProgress(QStringLiteral("Election"), KeyID, DownloadStatus, DownloadInfo,
                         final ? e->DownloadBallotsSuccessKeyIDs.value() : QString(),
                         final ? e->DownloadBallotsErrorKeyIDs.value() : QString());
    // The Ballots family keeps a ballots download from moving a bar that was started for Election
    // data, and the reverse.
    track(e, DownloadEvents::Ballots, QString::number(KeyID), final, DownloadStatus);
}

void TDownloadReports::ElectionBallotesDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo)
{
    sdk::Election *e = shell_.Sdk().Election;
    const bool final = isFinalSN(KeySN, DownloadStatus);
    ShowDownloadProgressSN(QStringLiteral("Election"), KeySN, DownloadStatus, DownloadInfo,
                           final ? e->DownloadBallotsSuccessKeySNs.value() : QString(),
                           final ? e->DownloadBallotsErrorKeySNs.value() : QString());
    track(e, DownloadEvents::Ballots, KeySN, final, DownloadStatus);
}

// ---------------------------------------------------------------- own-format handlers

void TDownloadReports::ownFormat(const QString &linePrefix, const QString &summaryPrefix, const QString &who, bool final,
                                 int DownloadStatus, const QString &DownloadInfo, const QString &successList,
                                 const QString &errorList, bool bySerial)
{
    // Unlike ShowDownloadProgress, DownloadInfo comes before DownloadStatus; for example,
    // "Homework_DataDownload:KeyID=" with "5", info "ok" and status 1 gives
    // "Homework_DataDownload:KeyID=5,DownloadInfo = ok,DownloadStatus=1  Download success".
    shell_.ShowMsg(linePrefix + who + QStringLiteral(",DownloadInfo = ") + DownloadInfo + QStringLiteral(",DownloadStatus=")
                   + QString::number(DownloadStatus) + statusWord(DownloadStatus));
    if (final) {
        // bySerial picks the KeySNs or KeyIDs label for both summary lines, and it must agree with
        // the key form the caller used.
        shell_.ShowMsg(summaryPrefix + (bySerial ? QStringLiteral("DownloadSuccessKeySNs=") : QStringLiteral("DownloadSuccessKeyIDs="))
                       + successList);
        shell_.ShowMsg(summaryPrefix + (bySerial ? QStringLiteral("DownloadErrorKeySNs=") : QStringLiteral("DownloadErrorKeyIDs="))
                       + errorList);
    }
}

void TDownloadReports::ExaminationDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo)
{
    sdk::Examination *o = shell_.Sdk().Examination;
    const bool final = isFinal(KeyID, DownloadStatus);
    // The line prefix already holds the key label, and the summary prefix ends with a space,
    // because ownFormat appends the key and the list label directly after them.
    ownFormat(QStringLiteral("Examination_DataDownload:KeyID="), QStringLiteral("Examination_DataDownload: "),
              QString::number(KeyID), final, DownloadStatus, DownloadInfo, final ? o->DownloadSuccessKeyIDs.value() : QString(),
              final ? o->DownloadErrorKeyIDs.value() : QString(), false);
    track(o, DownloadEvents::Data, QString::number(KeyID), final, DownloadStatus);
}

void TDownloadReports::ExaminationDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo)
{
    sdk::Examination *o = shell_.Sdk().Examination;
    const bool final = isFinalSN(KeySN, DownloadStatus);
    // The serial handlers log under a "DataDownloadSN" prefix, so their lines can be told apart
    // from the numbered ones in the log.
    ownFormat(QStringLiteral("Examination_DataDownloadSN:KeySN="), QStringLiteral("Examination_DataDownloadSN: "), KeySN, final,
              DownloadStatus, DownloadInfo, final ? o->DownloadSuccessKeySNs.value() : QString(),
              final ? o->DownloadErrorKeySNs.value() : QString(), true);
    track(o, DownloadEvents::Data, KeySN, final, DownloadStatus);
}

void TDownloadReports::HomeworkDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo)
{
    sdk::Homework *o = shell_.Sdk().Homework;
    const bool final = isFinal(KeyID, DownloadStatus);
    ownFormat(QStringLiteral("Homework_DataDownload:KeyID="), QStringLiteral("Homework_DataDownload: "), QString::number(KeyID),
              final, DownloadStatus, DownloadInfo, final ? o->DownloadSuccessKeyIDs.value() : QString(),
              final ? o->DownloadErrorKeyIDs.value() : QString(), false);
    track(o, DownloadEvents::Data, QString::number(KeyID), final, DownloadStatus);
}

void TDownloadReports::HomeworkDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo)
{
    sdk::Homework *o = shell_.Sdk().Homework;
    const bool final = isFinalSN(KeySN, DownloadStatus);
    ownFormat(QStringLiteral("Homework_DataDownloadSN:KeySN="), QStringLiteral("Homework_DataDownloadSN: "), KeySN, final,
              DownloadStatus, DownloadInfo, final ? o->DownloadSuccessKeySNs.value() : QString(),
              final ? o->DownloadErrorKeySNs.value() : QString(), true);
    track(o, DownloadEvents::Data, KeySN, final, DownloadStatus);
}

void TDownloadReports::SelfExerciseDataDownLoad(int KeyID, int DownloadStatus, const QString &DownloadInfo)
{
    sdk::SelfExercise *o = shell_.Sdk().SelfExercise;
    const bool final = isFinal(KeyID, DownloadStatus);
    ownFormat(QStringLiteral("SelfExercise_DataDownload:KeyID="), QStringLiteral("SelfExercise_DataDownload: "),
              QString::number(KeyID), final, DownloadStatus, DownloadInfo, final ? o->DownloadSuccessKeyIDs.value() : QString(),
              final ? o->DownloadErrorKeyIDs.value() : QString(), false);
    track(o, DownloadEvents::Data, QString::number(KeyID), final, DownloadStatus);
}

// ---------------------------------------------------------------- progress bar

void TDownloadReports::downloadStarted(QObject *source, const QString &word, DownloadEvents events, const QString &keys,
                                       bool bySerial)
{
    // Counted as the base station counts them: numbers and ranges, or one serial per item.
    QSet<QString> pending;
    if (bySerial) {
        // A QSet drops repeated serials, so the total counts each distinct keypad once.
        const QStringList serials = sdk::parseSerialList(keys);
        pending = QSet<QString>(serials.cbegin(), serials.cend());
    } else {
        // Ids outside 1 to 65535 are not accepted by the parse, and text it rejects leaves the set
        // empty, which gives a total of 0. For example, a list naming keypads 1, 2 and 3 gives
        // pending {"1","2","3"} and a total of 3.
        for (int id : sdk::parseIdList(keys, 1, 65535).value_or(QList<int>{}))
            pending.insert(QString::number(id));
    }
    // Counters start at zero and done is false. The QPointer turns null if the source object is
    // destroyed, and track then ignores every further event.
    bar_ = Tracked{source, word, events, int(pending.size()), 0, 0, false, std::move(pending)};
    showBar();
}

// Only the keypads the download addressed move the bar, each once, so that
// reports of another sending of the same object do not count.
void TDownloadReports::track(QObject *source, DownloadEvents events, const QString &keypad, bool final, int DownloadStatus)
{
    // Events are ignored when nothing is being followed, when they come from another object or
    // another event family, or when the download has already closed.
    if (!bar_.source || bar_.source != source || bar_.events != events || bar_.done)
        return;
    if (final) {
        bar_.done = true;
    } else if ((DownloadStatus == 1 || DownloadStatus == -1) && bar_.pending.remove(keypad)) {
        ++bar_.reported;
        if (DownloadStatus == -1)
            ++bar_.failed;
    } else {
        // Nothing changed, so there is no redraw; this covers, among others, a status-0 report
        // from a keypad other than 0.
        return;
    }
    showBar();
}

void TDownloadReports::showBar()
{
    // No start has been seen yet, so the bar stays hidden. Once a word is set, the bar keeps
    // showing even after the source object is gone.
    if (!bar_.source && bar_.word.isEmpty())
        return;
    pbDownload->setVisible(true);
    // The maximum is at least 1 because QProgressBar shows a busy indicator when its minimum and
    // maximum are equal. A total of 0 therefore still gives a plain bar, which fills completely
    // when the download closes.
    pbDownload->setRange(0, qMax(1, bar_.total));
    QString text;
    if (bar_.done) {
        pbDownload->setValue(pbDownload->maximum());
        // The arguments are the word, the keypads that succeeded (reported minus failed), the
        // failures and the total. For example, 5 reported with 2 failures out of 6 gives 3, 2 and
        // 6. A keypad that never reported counts in the total only.
        text = shell_.LangMsg(QStringLiteral("MsgDownloadDone"))
                   .arg(bar_.word)
                   .arg(bar_.reported - bar_.failed)
                   .arg(bar_.failed)
                   .arg(bar_.total);
    } else if (bar_.failed > 0) {
        pbDownload->setValue(bar_.reported);
        // The argument order here is the word, reported, total and failed, so the pack text's
        // placeholders have to follow that order.
        text = shell_.LangMsg(QStringLiteral("MsgDownloadProgressFailed"))
                   .arg(bar_.word)
                   .arg(bar_.reported)
                   .arg(bar_.total)
                   .arg(bar_.failed);
    } else {
        pbDownload->setValue(bar_.reported);
        text = shell_.LangMsg(QStringLiteral("MsgDownloadProgress")).arg(bar_.word).arg(bar_.reported).arg(bar_.total);
    }
    pbDownload->setFormat(text);
    pbDownload->setToolTip(text);
    // Failed keypads colour the bar, so a failure is seen at a glance.
    QPalette palette = QApplication::palette(pbDownload);
    if (bar_.failed > 0) {
        palette.setColor(QPalette::Highlight, QColor(198, 40, 40));
        palette.setColor(QPalette::HighlightedText, Qt::white);
    }
    pbDownload->setPalette(palette);
    // The state is also set as a dynamic property, so code or a style can read it from the widget.
    pbDownload->setProperty("failed", bar_.failed > 0);
}
