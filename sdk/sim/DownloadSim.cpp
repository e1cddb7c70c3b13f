// Content downloads on the virtual base station: rules, items, questions,
// answers, avoid lists, rule texts, the word stock, files, cumulative
// ballots and shareholder information. The host checks the keypad list
// ("-2") and the data ("-3") before anything is sent. The base station then
// sends the content keypad by keypad: each keypad reports success or failure
// (a keypad that is not there, switched off or paired to a base station the
// host has not attached fails after the retries; in demo mode a demo keypad
// now and then fails its checksum), then the summary lists are set and the
// final report (keypad 0, status 0) closes the download. The reports carry
// no base tag: the first attached base station sends them all. A keypad
// keeps what it received from the moment its success is reported (a Stop
// before drops it); the activities it takes part in read it from there.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/BaseConnectionCore.h"
#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"

#include <QFileInfo>

#include <algorithm>

namespace sdk::sim {

namespace {

using namespace basesim;

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 200;
// Largest content a keypad stores: rows of a table, and characters in all.
constexpr int kMaxRows = 4096;
constexpr qint64 kMaxChars = 256 * 1024;
// Largest file a keypad stores.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
// In demo mode one keypad in this many fails its checksum.
constexpr int kDemoFailureOneIn = 8;

enum class Data { Table, List, Text, FileName, Ballots };

struct DownloadOp {
    const char *cls;
    const char *op;
    bool bySerial;
    int keysArg;  // index of KeyIDs / KeySNs
    int dataArg;  // index of the content
    Data data;
    Content content; // what keypads keep it as
    // Election ballots report through their own events and summaries, the
    // shareholder information through the message family's sending reports.
    enum Reports { DataReports, Ballots, Sending } reports = DataReports;
};

// Every download operation of the SDK.
const QList<DownloadOp> &downloadOps()
{
    static const QList<DownloadOp> ops = [] {
        QList<DownloadOp> o;
        auto both = [&o](const char *cls, const char *op, const char *opSN, int dataArg, Data d, Content content) {
            o.append({cls, op, false, 0, dataArg, d, content});
            if (opSN)
                o.append({cls, opSN, true, 0, dataArg, d, content});
        };
        both("Vote", "StartDownloadRules", "StartDownloadRulesSN", 1, Data::Table, Content::VoteRules);
        both("Homework", "StartDownload", nullptr, 3, Data::Table, Content::HomeworkQuestions);
        both("Homework", "StartDownloadAnswers", "StartDownloadAnswersSN", 4, Data::Table, Content::HomeworkAnswers);
        both("SelfExercise", "StartDownload", nullptr, 3, Data::Table, Content::SelfExerciseQuestions);
        both("Examination", "StartDownload", nullptr, 2, Data::Table, Content::ExamQuestions);
        both("Examination", "StartDownloadAnswers", "StartDownloadAnswersSN", 3, Data::Table, Content::ExamAnswers);
        both("Evaluation", "StartDownloadRules", "StartDownloadRulesSN", 1, Data::Table, Content::EvaluationRules);
        both("BatchEvaluation", "StartDownloadItems", "StartDownloadItemsSN", 1, Data::Table, Content::BatchEvaluationItems);
        both("BatchEvaluation", "StartDownloadRandomItems", "StartDownloadRandomItemsSN", 1, Data::List, Content::BatchEvaluationRandomItems);
        both("BatchEvaluation", "StartDownloadRules", "StartDownloadRulesSN", 1, Data::Table, Content::BatchEvaluationRules);
        both("BatchVote", "StartDownloadItems", "StartDownloadItemsSN", 1, Data::Table, Content::BatchVoteItems);
        both("BatchVote", "StartDownloadRandomItems", "StartDownloadRandomItemsSN", 1, Data::List, Content::BatchVoteRandomItems);
        both("BatchScore", "StartDownloadItems", nullptr, 1, Data::Table, Content::BatchScoreItems);
        both("BatchScore", "StartDownloadRandomItems", nullptr, 1, Data::List, Content::BatchScoreRandomItems);
        both("BatchScore", "StartDownloadRules", nullptr, 1, Data::Table, Content::BatchScoreRules);
        both("MultipleAssess", "StartDownloadItemsName", nullptr, 1, Data::List, Content::AssessPersons);
        both("MultipleAssess", "StartDownloadAssessRules", nullptr, 1, Data::Table, Content::AssessRules);
        both("MultipleAssess", "StartDownloadScoreRules", nullptr, 1, Data::Table, Content::AssessScoreRules);
        both("MultipleAssess", "StartDownloadEvaluationRules", nullptr, 1, Data::Table, Content::AssessEvaluationRules);
        both("Election", "StartDownloadItems", "StartDownloadItemsSN", 1, Data::List, Content::ElectionItems);
        both("Election", "StartDownloadRandomItems", "StartDownloadRandomItemsSN", 1, Data::List, Content::ElectionRandomItems);
        both("ScoreRuleExplain", "StartDownload", nullptr, 1, Data::List, Content::ScoreRuleText);
        both("EvaluationRuleExplain", "StartDownload", nullptr, 1, Data::List, Content::EvaluationRuleText);
        both("FileDownload", "StartDownload", nullptr, 1, Data::FileName, Content::File);
        both("AvoidItemsDownload", "StartDownload", "StartDownloadSN", 1, Data::Table, Content::AvoidItems);
        o.append({"WordStock", "StartDownload", false, 1, 2, Data::Text, Content::WordStock});
        o.append({"Election", "StartDownloadBallots", false, 0, 1, Data::Ballots, Content::Ballots, DownloadOp::Ballots});
        o.append({"Election", "StartDownloadBallotsSN", true, 0, 1, Data::Ballots, Content::Ballots, DownloadOp::Ballots});
        o.append({"Message", "StartDownShareholderInfo", false, 0, 1, Data::Text, Content::ShareholderInfo, DownloadOp::Sending});
        o.append({"Message", "StartDownShareholderInfoSN", true, 0, 1, Data::Text, Content::ShareholderInfo, DownloadOp::Sending});
        return o;
    }();
    return ops;
}

QString qualified(const DownloadOp &d)
{
    return QString::fromLatin1(d.cls) + QLatin1Char('.') + QString::fromLatin1(d.op);
}

// Which download of a class a stop or a newer start cancels.
Lane laneOf(const DownloadOp &d)
{
    switch (d.reports) {
    case DownloadOp::Ballots: return Lane::Ballots;
    case DownloadOp::Sending: return Lane::Shareholder;
    case DownloadOp::DataReports: break;
    }
    return Lane::Download;
}

template <typename T>
const T *argAs(const Values &args, int index)
{
    if (index < 0 || index >= args.size())
        return nullptr;
    return std::get_if<T>(&args.at(index));
}

bool validKeys(const DownloadOp &d, const Values &args)
{
    const QString *keys = argAs<QString>(args, d.keysArg);
    if (!keys)
        return false;
    if (d.bySerial) {
        // Serial numbers are digits only; a list such as "1-3" names no keypad.
        const QStringList serials = parseSerialList(*keys);
        for (const QString &sn : serials) {
            if (sn.size() > 20 || !std::all_of(sn.cbegin(), sn.cend(), [](QChar c) { return c.isDigit(); }))
                return false;
        }
        return !serials.isEmpty();
    }
    return parseIdList(*keys, 1, 65535).has_value();
}

bool validData(const DownloadOp &d, const Values &args)
{
    switch (d.data) {
    case Data::Table: {
        const Table *t = argAs<Table>(args, d.dataArg);
        if (!t || t->isEmpty() || t->size() > kMaxRows)
            return false;
        qint64 chars = 0;
        for (const QStringList &row : *t) {
            for (const QString &cell : row)
                chars += cell.size();
        }
        return chars <= kMaxChars;
    }
    case Data::List: {
        const QStringList *l = argAs<QStringList>(args, d.dataArg);
        if (!l || l->isEmpty() || l->size() > kMaxRows)
            return false;
        qint64 chars = 0;
        for (const QString &s : *l)
            chars += s.size();
        return chars <= kMaxChars;
    }
    case Data::Text: {
        const QString *s = argAs<QString>(args, d.dataArg);
        return s && !s->trimmed().isEmpty() && s->size() <= kMaxChars;
    }
    case Data::FileName: {
        const QString *s = argAs<QString>(args, d.dataArg);
        if (!s || s->trimmed().isEmpty())
            return false;
        const QFileInfo fi(*s);
        return fi.isFile() && fi.isReadable() && fi.size() > 0 && fi.size() <= kMaxFileBytes;
    }
    case Data::Ballots: {
        // One ballot count per keypad: whole numbers 0-65535 separated by commas.
        const QString *s = argAs<QString>(args, d.dataArg);
        if (!s || s->trimmed().isEmpty())
            return false;
        for (const QString &piece : s->split(QLatin1Char(','))) {
            bool ok = false;
            const int n = piece.trimmed().toInt(&ok);
            if (!ok || n < 0 || n > 65535)
                return false;
        }
        return true;
    }
    }
    return false;
}

// The keypads a download names, as the host names them (numbers or serial
// numbers), with the keypad each names (nullptr: no such keypad).
void targetsOf(const DownloadOp &d, const CallContext &ctx, QStringList *targets, QList<Keypad *> *keypads)
{
    const QString *text = argAs<QString>(ctx.args, d.keysArg);
    const QString keysText = text ? *text : QString();
    if (d.bySerial) {
        *targets = parseSerialList(keysText);
        for (const QString &sn : *targets)
            keypads->append(ctx.hall().keypadBySerial(sn));
    } else {
        for (int id : parseIdList(keysText, 1, 65535).value_or(QList<int>{})) {
            targets->append(QString::number(id));
            keypads->append(ctx.hall().keypadNumbered(id));
        }
    }
}

// The ballots of each keypad of a ballots download: the i-th number for the
// i-th keypad of the list; keypads beyond the numbers get the last one.
QList<int> ballotsOf(const QString &text, qsizetype keypads)
{
    QList<int> numbers;
    for (const QString &piece : text.split(QLatin1Char(',')))
        numbers.append(piece.trimmed().toInt());
    QList<int> out;
    for (qsizetype i = 0; i < keypads && !numbers.isEmpty(); ++i)
        out.append(numbers.at(std::min(i, numbers.size() - 1)));
    return out;
}

// Rows (or lines, or bytes) the keypads receive, for the progress texts.
int packetsOf(const DownloadOp &d, const Values &args)
{
    switch (d.data) {
    case Data::Table:
        if (const Table *t = argAs<Table>(args, d.dataArg))
            return int(t->size());
        break;
    case Data::List:
        if (const QStringList *l = argAs<QStringList>(args, d.dataArg))
            return int(l->size());
        break;
    case Data::FileName:
        if (const QString *f = argAs<QString>(args, d.dataArg))
            return int(qMax<qint64>(1, (QFileInfo(*f).size() + 1023) / 1024));
        break;
    case Data::Text:
    case Data::Ballots:
        break;
    }
    return 1;
}

void startDownload(const DownloadOp &d, CallContext &ctx)
{
    const Lane lane = laneOf(d);
    ctx.base.bumpGeneration(ctx.classId, lane);
    if (!ctx.firstAttached())
        return;
    QStringList targets;
    QList<Keypad *> keypads;
    targetsOf(d, ctx, &targets, &keypads);

    const int packets = packetsOf(d, ctx.args);
    const bool sending = d.reports == DownloadOp::Sending;
    const bool ballots = d.reports == DownloadOp::Ballots;
    const char *event = ballots   ? (d.bySerial ? "OnBallotesDownloadSN" : "OnBallotesDownload")
                        : sending ? (d.bySerial ? "OnKeyStatusSN" : "OnKeyStatus")
                                  : (d.bySerial ? "OnDataDownloadSN" : "OnDataDownload");
    const QList<int> ballotCounts = ballots ? ballotsOf(argText(ctx, d.dataArg), targets.size()) : QList<int>();
    const Value content = ctx.args.value(d.dataArg);
    VirtualBus *bus = &ctx.bus;
    QStringList ok, failed;
    qint64 at = 0;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Keypad *k = keypads.at(i);
        const bool present = ctx.reachable(k);
        const bool checksum = present && ctx.isDemoKeypad(*k) && randomIn(ctx.bus, 1, kDemoFailureOneIn) == 1;
        const bool success = present && !checksum;
        at += randomIn(ctx.bus, 30, 80) + qMin(packets, 200) * 2 + (present ? 0 : kRetryMs);
        const QString info = success ? QStringLiteral("%1/%1").arg(packets)
                             : present ? QStringLiteral("Checksum error")
                                       : QStringLiteral("No answer");
        const Value who = d.bySerial ? Value(targets.at(i)) : Value(targets.at(i).toInt());
        Values report = {who, success ? 1 : -1};
        if (!sending)
            report.append(info);
        std::function<void()> keep;
        if (success) {
            // The keypad keeps what it received once its success is reported.
            const int slot = k->slot;
            const int count = ballots ? ballotCounts.value(i, 0) : 0;
            const Content kind = d.content;
            keep = [bus, slot, ballots, count, kind, content]() {
                Keypad &pad = bus->hall().keypad(slot);
                if (ballots)
                    pad.ballots = count;
                else
                    pad.keep(kind, content);
                bus->touchKeypad(slot);
            };
        }
        ctx.emitInLane(lane, 0, event, report, at, std::move(keep));
        (success ? ok : failed).append(targets.at(i));
    }
    at += 10;
    const QString summary = ballots ? QStringLiteral("Ballots") : QString();
    const QString form = d.bySerial ? QStringLiteral("KeySNs") : QStringLiteral("KeyIDs");
    setPropertyLater(ctx, QStringLiteral("Download") + summary + QStringLiteral("Success") + form, ok.join(QLatin1Char(',')),
                     at, lane);
    setPropertyLater(ctx, QStringLiteral("Download") + summary + QStringLiteral("Error") + form,
                     failed.join(QLatin1Char(',')), at, lane);
    const Value done = d.bySerial ? Value(QStringLiteral("0")) : Value(0);
    Values final = {done, 0};
    if (!sending)
        final.append(QString());
    ctx.emitInLane(lane, 0, event, final, at);
}

} // namespace

void registerDownloadHandlers(QHash<QString, CallHandler> &table)
{
    for (const DownloadOp &d : downloadOps()) {
        const QString name = qualified(d);
        table.insert(name, [d](CallContext &ctx) { startDownload(d, ctx); });
        BaseConnectionCore::registerValidator(name, [d](const SdkObject &, const Values &args) {
            if (!validKeys(d, args))
                return QStringLiteral("-2");
            if (!validData(d, args))
                return QStringLiteral("-3");
            return QStringLiteral("0");
        });
    }
    // Stops drop the reports still due.
    for (const char *cls : {"Vote", "Homework", "SelfExercise", "Examination", "Evaluation", "BatchEvaluation",
                            "BatchVote", "BatchScore", "MultipleAssess", "Election", "ScoreRuleExplain",
                            "EvaluationRuleExplain", "FileDownload", "AvoidItemsDownload", "WordStock"}) {
        table.insert(QString::fromLatin1(cls) + QStringLiteral(".StopDownload"),
                     [](CallContext &ctx) { ctx.base.bumpGeneration(ctx.classId, Lane::Download); });
    }
    table.insert(QStringLiteral("Election.StoptDownloadBallots"),
                 [](CallContext &ctx) { ctx.base.bumpGeneration(ctx.classId, Lane::Ballots); });
}

} // namespace sdk::sim
