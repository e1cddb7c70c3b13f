// Content downloads on the virtual base station: rules, items, questions,
// answers, avoid lists, rule texts, the word stock, files, cumulative
// ballots and shareholder information. The host checks the keypad list
// ("-2") and the data ("-3") before anything is sent. The base station then
// sends the content keypad by keypad: each keypad reports success or failure
// (a keypad that is not there fails after the retries; in demo mode a demo
// keypad now and then fails its checksum), then the summary lists are set
// and the final report (keypad 0, status 0) closes the download. Keypads
// keep what they received: the activities read it from the base station's
// settings under "Download.<Class>.<Content>".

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
    const char *content; // name under which keypads keep it
    // Election ballots report through their own events and summaries, the
    // shareholder information through the message family's sending reports.
    enum Reports { DataReports, Ballots, Sending } reports = DataReports;
};

// Every download operation of the SDK.
const QList<DownloadOp> &downloadOps()
{
    static const QList<DownloadOp> ops = [] {
        QList<DownloadOp> o;
        auto both = [&o](const char *cls, const char *op, const char *opSN, int dataArg, Data d, const char *content) {
            o.append({cls, op, false, 0, dataArg, d, content});
            if (opSN)
                o.append({cls, opSN, true, 0, dataArg, d, content});
        };
        both("Vote", "StartDownloadRules", "StartDownloadRulesSN", 1, Data::Table, "Rules");
        both("Homework", "StartDownload", nullptr, 3, Data::Table, "Questions");
        both("Homework", "StartDownloadAnswers", "StartDownloadAnswersSN", 4, Data::Table, "Answers");
        both("SelfExercise", "StartDownload", nullptr, 3, Data::Table, "Questions");
        both("Examination", "StartDownload", nullptr, 2, Data::Table, "Questions");
        both("Examination", "StartDownloadAnswers", "StartDownloadAnswersSN", 3, Data::Table, "Answers");
        both("Evaluation", "StartDownloadRules", "StartDownloadRulesSN", 1, Data::Table, "Rules");
        both("BatchEvaluation", "StartDownloadItems", "StartDownloadItemsSN", 1, Data::Table, "Items");
        both("BatchEvaluation", "StartDownloadRandomItems", "StartDownloadRandomItemsSN", 1, Data::List, "RandomItems");
        both("BatchEvaluation", "StartDownloadRules", "StartDownloadRulesSN", 1, Data::Table, "Rules");
        both("BatchVote", "StartDownloadItems", "StartDownloadItemsSN", 1, Data::Table, "Items");
        both("BatchVote", "StartDownloadRandomItems", "StartDownloadRandomItemsSN", 1, Data::List, "RandomItems");
        both("BatchScore", "StartDownloadItems", nullptr, 1, Data::Table, "Items");
        both("BatchScore", "StartDownloadRandomItems", nullptr, 1, Data::List, "RandomItems");
        both("BatchScore", "StartDownloadRules", nullptr, 1, Data::Table, "Rules");
        both("MultipleAssess", "StartDownloadItemsName", nullptr, 1, Data::List, "Items");
        both("MultipleAssess", "StartDownloadAssessRules", nullptr, 1, Data::Table, "AssessRules");
        both("MultipleAssess", "StartDownloadScoreRules", nullptr, 1, Data::Table, "ScoreRules");
        both("MultipleAssess", "StartDownloadEvaluationRules", nullptr, 1, Data::Table, "EvaluationRules");
        both("Election", "StartDownloadItems", "StartDownloadItemsSN", 1, Data::List, "Items");
        both("Election", "StartDownloadRandomItems", "StartDownloadRandomItemsSN", 1, Data::List, "RandomItems");
        both("ScoreRuleExplain", "StartDownload", nullptr, 1, Data::List, "Text");
        both("EvaluationRuleExplain", "StartDownload", nullptr, 1, Data::List, "Text");
        both("FileDownload", "StartDownload", nullptr, 1, Data::FileName, "File");
        both("AvoidItemsDownload", "StartDownload", "StartDownloadSN", 1, Data::Table, "AvoidItems");
        o.append({"WordStock", "StartDownload", false, 1, 2, Data::Text, "Words"});
        o.append({"Election", "StartDownloadBallots", false, 0, 1, Data::Ballots, "Ballots", DownloadOp::Ballots});
        o.append({"Election", "StartDownloadBallotsSN", true, 0, 1, Data::Ballots, "Ballots", DownloadOp::Ballots});
        o.append({"Message", "StartDownShareholderInfo", false, 0, 1, Data::Text, "ShareholderInfo", DownloadOp::Sending});
        o.append({"Message", "StartDownShareholderInfoSN", true, 0, 1, Data::Text, "ShareholderInfo", DownloadOp::Sending});
        return o;
    }();
    return ops;
}

QString qualified(const DownloadOp &d)
{
    return QString::fromLatin1(d.cls) + QLatin1Char('.') + QString::fromLatin1(d.op);
}

// Which download of a class a stop or a newer start cancels.
QString generationName(const DownloadOp &d)
{
    switch (d.reports) {
    case DownloadOp::Ballots: return QStringLiteral("Election.Ballots");
    case DownloadOp::Sending: return QStringLiteral("Message.Shareholder");
    case DownloadOp::DataReports: break;
    }
    return QString::fromLatin1(d.cls) + QStringLiteral(".Download");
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

// Sets a read-only summary property of the host's object after delayMs,
// unless the download was stopped or replaced in the meantime.
void setSummaryLater(CallContext &ctx, const QString &property, const QString &value, qint64 delayMs,
                     const QString &what, int generation)
{
    VirtualBus *bus = &ctx.bus;
    const int baseId = ctx.base.id;
    setPropertyLater(ctx, property, Value(value), delayMs,
                     [bus, baseId, what, generation]() { return generationIs(bus, baseId, what, generation); });
}

// The keypads a download names, as the host names them (numbers or serial
// numbers), with their keypad numbers (0: no such keypad).
void targetsOf(const DownloadOp &d, const CallContext &ctx, QStringList *targets, QList<int> *keyIds)
{
    const QString *text = std::get_if<QString>(&ctx.args[d.keysArg]);
    const QString keysText = text ? *text : QString();
    if (d.bySerial) {
        *targets = parseSerialList(keysText);
        for (const QString &sn : *targets)
            keyIds->append(keypadOfActivitySerial(sn));
    } else {
        *keyIds = parseIdList(keysText, 1, 65535).value_or(QList<int>{});
        for (int id : *keyIds)
            targets->append(QString::number(id));
    }
}

// Rows (or lines, or bytes) the keypads receive, for the progress texts.
int packetsOf(const DownloadOp &d, const Values &args)
{
    switch (d.data) {
    case Data::Table:
        return int(argAs<Table>(args, d.dataArg)->size());
    case Data::List:
        return int(argAs<QStringList>(args, d.dataArg)->size());
    case Data::FileName:
        return int(qMax<qint64>(1, (QFileInfo(*argAs<QString>(args, d.dataArg)).size() + 1023) / 1024));
    case Data::Text:
    case Data::Ballots:
        return 1;
    }
    return 1;
}

void startDownload(const DownloadOp &d, CallContext &ctx)
{
    const QString what = generationName(d);
    const int generation = bumpGeneration(ctx.base, what);
    if (!firstBase(ctx))
        return;
    QStringList targets;
    QList<int> keyIds;
    targetsOf(d, ctx, &targets, &keyIds);

    const QList<int> demo = ctx.demoKeypads();
    const int packets = packetsOf(d, ctx.args);
    const bool sending = d.reports == DownloadOp::Sending;
    const char *event = d.reports == DownloadOp::Ballots ? (d.bySerial ? "OnBallotesDownloadSN" : "OnBallotesDownload")
                        : sending                        ? (d.bySerial ? "OnKeyStatusSN" : "OnKeyStatus")
                                                         : (d.bySerial ? "OnDataDownloadSN" : "OnDataDownload");
    QStringList ok, failed;
    qint64 at = 0;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const int id = keyIds.at(i);
        const bool present = id > 0 && ctx.bus.hasKeypad(id);
        const bool checksum = present && demo.contains(id) && randomIn(ctx.bus, 1, kDemoFailureOneIn) == 1;
        const bool success = present && !checksum;
        at += randomIn(ctx.bus, 30, 80) + qMin(packets, 200) * 2 + (present ? 0 : kRetryMs);
        const QString info = success ? QStringLiteral("%1/%1").arg(packets)
                             : present ? QStringLiteral("Checksum error")
                                       : QStringLiteral("No answer");
        const Value who = d.bySerial ? Value(targets.at(i)) : Value(id);
        Values report = {who, success ? 1 : -1};
        if (!sending)
            report.append(info);
        emitWhile(ctx.bus, ctx.session, ctx.base.id, ctx.classId, event, report, at, what, generation);
        (success ? ok : failed).append(targets.at(i));
    }
    at += 10;
    const QString ballots = d.reports == DownloadOp::Ballots ? QStringLiteral("Ballots") : QString();
    const QString form = d.bySerial ? QStringLiteral("KeySNs") : QStringLiteral("KeyIDs");
    setSummaryLater(ctx, QStringLiteral("Download") + ballots + QStringLiteral("Success") + form,
                    ok.join(QLatin1Char(',')), at, what, generation);
    setSummaryLater(ctx, QStringLiteral("Download") + ballots + QStringLiteral("Error") + form,
                    failed.join(QLatin1Char(',')), at, what, generation);
    const Value done = d.bySerial ? Value(QStringLiteral("0")) : Value(0);
    Values final = {done, 0};
    if (!sending)
        final.append(QString());
    emitWhile(ctx.bus, ctx.session, ctx.base.id, ctx.classId, event, final, at, what, generation);

    // The keypads keep what they received.
    if (!ok.isEmpty())
        ctx.base.settings.insert(QStringLiteral("Download.%1.%2").arg(QLatin1String(d.cls), QLatin1String(d.content)),
                                 ctx.args.value(d.dataArg));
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
        const QString what = QString::fromLatin1(cls) + QStringLiteral(".Download");
        table.insert(QString::fromLatin1(cls) + QStringLiteral(".StopDownload"),
                     [what](CallContext &ctx) { bumpGeneration(ctx.base, what); });
    }
    table.insert(QStringLiteral("Election.StoptDownloadBallots"),
                 [](CallContext &ctx) { bumpGeneration(ctx.base, QStringLiteral("Election.Ballots")); });
}

} // namespace sdk::sim
