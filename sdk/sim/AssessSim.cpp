// Simple evaluations, simple scoring and elections on the virtual base
// station. In demo mode every demo keypad answers each Start once, at
// increasing key times, with an answer its mode offers:
//  - evaluation: a grade key of the fixed grade set (1, 2, ...), of the
//    downloaded custom rule CustomRule (A, B, ...), or a numeric grade up to
//    NumericalGrade;
//  - scoring: a free number (mode 0), an integer or decimal score within
//    Min..Max (modes 1, 2, 5), or "item=score" pieces in a batch report
//    (mode 6, ItemNumber items; without LessMode an item may be left out);
//  - election: the candidates of the downloaded item list (eight when none was
//    downloaded) within the candidate-list mode, at most Selects of them;
//    yes/no votes per candidate, weighted votes sharing the keypad's
//    downloaded ballots, elector reports for another person where OthersMode
//    allows one, and nominations (referrer reports) in the nomination modes.
// Keypads keep their score until CleanRecord clears it; result displays are
// acknowledged by the base station.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>
#include <QSet>

namespace sdk::sim {

namespace {

using namespace basesim;

// The answers of one Start are spread over about this much time.
constexpr int kAnswerWindowMs = 2000;
// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;
// Command code the base station reports in OnBaseCmdStatus for a result display.
constexpr int kCmdShowResult = 3;
// Candidates of an election when no item list was downloaded.
constexpr int kDefaultCandidates = 8;
// Ballots of a keypad in a weighted election when none were downloaded.
constexpr int kDefaultBallots = 100;

// A keypad holding a score record: VirtualBase::settings key kScoreRecord + keypad number.
const QString kScoreRecord = QStringLiteral("Score.Record.");

// One answer per demo keypad, in shuffled order at increasing delays.
struct Answer {
    int keyId;
    qint64 at;
};

QList<Answer> demoAnswerTimes(CallContext &ctx)
{
    QList<int> keys = ctx.demoKeypads();
    QList<Answer> out;
    if (keys.isEmpty())
        return out;
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, randomIn(ctx, 0, int(i)));
    const int maxStep = std::max(8, kAnswerWindowMs / int(keys.size()));
    qint64 at = 0;
    for (int key : std::as_const(keys)) {
        at += randomIn(ctx, maxStep / 4, maxStep);
        out.append({key, at});
    }
    return out;
}

Table tableSetting(const VirtualBase &base, const QString &key)
{
    const Value v = base.settings.value(key);
    const Table *t = std::get_if<Table>(&v);
    return t ? *t : Table();
}

double doubleProperty(const CallContext &ctx, const char *name, double def)
{
    const Value v = ctx.property(name);
    if (const double *d = std::get_if<double>(&v))
        return std::isfinite(*d) ? *d : def;
    if (const int *i = std::get_if<int>(&v))
        return *i;
    return def;
}

// ---- evaluation

// Number of grades a keypad offers in grade mode `mode`.
int gradeCount(const CallContext &ctx, int mode)
{
    switch (mode) {
    case 0: {
        // A custom rule: the downloaded rule row of that number; its cells after
        // the first (the rule's own number or name) are the grades.
        const Table rules = tableSetting(ctx.base, QStringLiteral("Download.Evaluation.Rules"));
        const int rule = ctx.intProperty("CustomRule", 1);
        if (rule >= 1 && rule <= rules.size()) {
            const QStringList &row = rules.at(rule - 1);
            const auto grades = std::count_if(row.cbegin() + std::min<qsizetype>(1, row.size()), row.cend(),
                                              [](const QString &c) { return !c.trimmed().isEmpty(); });
            if (grades >= 2)
                return int(std::min<qsizetype>(grades, 9));
        }
        return 3;
    }
    case 1: case 3: case 4: case 5: return 3;
    case 2: case 6: return 4;
    case 7: return 5;
    case 10: return std::clamp(ctx.intProperty("NumericalGrade", 1), 1, 10);
    default: return 3; // modes the keypads do not know: the first grade set
    }
}

void evaluationStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const int mode = ctx.intProperty("Mode", 1);
    const int grades = gradeCount(ctx, mode);
    const QString tag = QString::number(ctx.base.id);
    const bool sn = isCrs2(ctx);
    for (const Answer &a : demoAnswerTimes(ctx)) {
        // A custom rule's grades are the answer keys A, B, C...; fixed sets and numeric grades are numbers.
        const int grade = randomIn(ctx, 1, grades);
        const QString value = mode == 0 ? QString(QChar(u'A' + grade - 1)) : QString::number(grade);
        if (sn)
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, activitySerial(a.keyId), value, double(a.at) / 1000.0}, a.at);
        else
            ctx.emitActivityEvent("OnKeyStatus", {tag, a.keyId, value}, a.at);
    }
}

void stopActivity(CallContext &ctx)
{
    ctx.beginActivity();
}

// A result display on one keypad (0: all) is acknowledged; the keypads keep it.
void showResult(CallContext &ctx, const QString &cls)
{
    if (!firstBase(ctx))
        return;
    const int keyId = argInt(ctx, 0);
    const bool reached = keyId == 0 || ctx.bus.hasKeypad(keyId);
    QStringList shown;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const Value &v = ctx.args.at(i);
        shown.append(std::get_if<int>(&v) ? QString::number(std::get<int>(v)) : argText(ctx, int(i)));
    }
    ctx.base.settings.insert(cls + QStringLiteral(".ShowResult"), shown);
    ctx.emitEvent("OnBaseCmdStatus", {QString::number(ctx.base.id), kCmdShowResult, reached ? 0 : 1}, 20);
}

// ---- scoring

QString scoreText(CallContext &ctx, int mode)
{
    // Keypads show at most 0-255 (and a finite range with decimals).
    const double min = std::clamp(doubleProperty(ctx, "Min", 0), -1e9, 1e9);
    const double max = std::clamp(doubleProperty(ctx, "Max", 100), -1e9, 1e9);
    switch (mode) {
    case 0: // no rule: a number of up to 16 characters with a decimal point
        return QString::number(randomIn(ctx, 0, 100)) + QLatin1Char('.') + QString::number(randomIn(ctx, 0, 9));
    case 2: {
        const int decimals = std::clamp(ctx.intProperty("Decimal"), 0, 7);
        const double lo = std::min(min, max), hi = std::max(min, max);
        const double v = lo + ctx.bus.random().generateDouble() * (hi - lo);
        return QString::number(v, 'f', decimals);
    }
    default: { // integer scores: 0-100 (mode 1), 0-255 (modes 5, 6)
        const int ceiling = mode == 1 ? 100 : 255;
        int lo = std::clamp(int(std::ceil(std::min(min, max))), 0, ceiling);
        int hi = std::clamp(int(std::floor(std::max(min, max))), 0, ceiling);
        if (hi < lo)
            hi = lo;
        return QString::number(randomIn(ctx, lo, hi));
    }
    }
}

void scoreStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const int mode = ctx.intProperty("Mode");
    const QString tag = QString::number(ctx.base.id);
    const bool sn = isCrs2(ctx);
    VirtualBus *bus = &ctx.bus;
    const int baseId = ctx.base.id;
    const quint16 cls = ctx.classId;
    const int generation = ctx.base.generation.value(cls);
    for (const Answer &a : demoAnswerTimes(ctx)) {
        if (mode == 6) {
            const int items = std::clamp(ctx.intProperty("ItemNumber", 3), 1, 255);
            const bool allRequired = ctx.intProperty("LessMode") != 0;
            // "item=score" pieces, items numbered from 1; an item left out has no piece.
            QStringList values;
            for (int i = 1; i <= items; ++i) {
                if (allRequired || randomIn(ctx, 1, 6) != 1)
                    values.append(QString::number(i) + QLatin1Char('=') + scoreText(ctx, mode));
            }
            ctx.emitActivityEvent("OnKeyBatchStatus", {tag, a.keyId, 1, values.join(QLatin1Char(','))}, a.at);
        } else {
            const QString value = scoreText(ctx, mode);
            const double keyTime = double(a.at) / 1000.0;
            if (sn)
                ctx.emitActivityEvent("OnKeyStatusSN", {tag, activitySerial(a.keyId), value, keyTime}, a.at);
            else
                ctx.emitActivityEvent("OnKeyStatus", {tag, a.keyId, value, keyTime}, a.at);
        }
        // The keypad keeps a record once its score went out (a Stop before drops both).
        const QString key = kScoreRecord + QString::number(a.keyId);
        bus->clock().schedule(a.at + bus->latency(), [bus, baseId, cls, generation, key]() {
            VirtualBase *b = bus->base(baseId);
            if (b && b->generation.value(cls) == generation)
                b->settings.insert(key, Value(1));
        });
    }
}

// Clears the score record of a keypad: 1 cleared, 0 it kept none, -1 no answer.
// Keypad 0 addresses every keypad; those holding a record say so.
void scoreCleanRecord(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const int keyId = argInt(ctx, 0);
    if (keyId == 0) {
        QList<int> holders;
        for (auto it = ctx.base.settings.cbegin(); it != ctx.base.settings.cend(); ++it) {
            if (it.key().startsWith(kScoreRecord))
                holders.append(QStringView(it.key()).sliced(kScoreRecord.size()).toInt());
        }
        std::sort(holders.begin(), holders.end());
        qint64 at = 0;
        for (int id : std::as_const(holders)) {
            at += randomIn(ctx, 10, 40);
            ctx.emitEvent("OnKeyCleanRecord", {id, 1}, at);
            ctx.base.settings.remove(kScoreRecord + QString::number(id));
        }
    } else if (keyId < 0 || !ctx.bus.hasKeypad(keyId)) {
        ctx.emitEvent("OnKeyCleanRecord", {keyId, -1}, kRetryMs);
    } else {
        const int status = ctx.base.settings.remove(kScoreRecord + QString::number(keyId)) > 0 ? 1 : 0;
        ctx.emitEvent("OnKeyCleanRecord", {keyId, status}, 20);
    }
}

// ---- election

// The candidates' names: the downloaded item list, else the random items,
// else numbered defaults.
QStringList candidateNames(const CallContext &ctx)
{
    QStringList names = listSetting(ctx.base, QStringLiteral("Download.Election.Items"));
    if (names.isEmpty())
        names = listSetting(ctx.base, QStringLiteral("Download.Election.RandomItems"));
    if (names.isEmpty()) {
        for (int i = 1; i <= kDefaultCandidates; ++i)
            names.append(QStringLiteral("Candidate %1").arg(i));
    }
    return names;
}

// Candidate numbers (1-based) the keypads offer under the candidate-list mode.
QList<int> offeredCandidates(const CallContext &ctx, int uiMode, int count)
{
    QList<int> out;
    if (uiMode == 4) { // a candidate count instead of a list
        const int n = std::clamp(ctx.intProperty("NumberOptions", 4), 1, 255);
        for (int i = 1; i <= n; ++i)
            out.append(i);
        return out;
    }
    switch (ctx.intProperty("Mode", 1)) {
    case 0:
        for (int i = 1; i <= count; ++i)
            out.append(i);
        break;
    case 2: {
        const QList<int> ids = parseIdList(ctx.textProperty("LimitItemNumber"), 1, 255).value_or(QList<int>{});
        for (int id : ids) {
            if (id <= count)
                out.append(id);
        }
        break;
    }
    default: {
        const int first = std::clamp(ctx.intProperty("ItemStartID", 1), 1, std::max(1, count));
        const int last = std::clamp(ctx.intProperty("ItemEndID", 1), first, std::max(first, count));
        for (int i = first; i <= last; ++i)
            out.append(i);
        break;
    }
    }
    return out;
}

// How many candidates one keypad chooses, by the forced-submission mode.
int choiceCount(CallContext &ctx, int offered)
{
    const int selects = std::clamp(ctx.intProperty("Selects", 1), 1, std::max(1, offered));
    switch (ctx.intProperty("LessMode")) {
    case 1: return selects;
    case 2: return randomIn(ctx, std::clamp(ctx.intProperty("MinSelects", 1), 1, selects), selects);
    default: return randomIn(ctx, 1, selects);
    }
}

// The ballots a keypad may share out in a weighted election: the first
// number of the downloaded ballots text, else a default.
int keypadBallots(const CallContext &ctx)
{
    const QString text = textSetting(ctx.base, QStringLiteral("Download.Election.Ballots"));
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (ok && n > 0)
            return std::min(n, 1000000);
    }
    return kDefaultBallots;
}

void electionStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const QString tag = QString::number(ctx.base.id);
    const bool sn = isCrs2(ctx);
    const int uiMode = ctx.intProperty("UIMode", 1);
    const QStringList names = candidateNames(ctx);
    const QList<int> offered = offeredCandidates(ctx, uiMode, int(names.size()));
    const int othersMode = ctx.intProperty("OthersMode", 1);
    int nominee = 0; // typed-in names are numbered after the name table

    for (const Answer &a : demoAnswerTimes(ctx)) {
        if (uiMode == 5 || uiMode == 6) {
            // Nomination: a person of the name table or a typed name, with a remark in mode 6.
            ++nominee;
            const bool fromTable = !names.isEmpty() && randomIn(ctx, 0, 1) == 0;
            const int nameId = fromTable ? randomIn(ctx, 1, int(names.size())) : int(names.size()) + nominee;
            const QString name = fromTable ? names.at(nameId - 1) : QStringLiteral("Nominee %1").arg(nominee);
            const QString memo = uiMode == 6 ? QStringLiteral("Keypad %1").arg(a.keyId) : QString();
            ctx.emitActivityEvent("OnReferrer", {tag, a.keyId, 1, nameId, name, memo}, a.at);
            continue;
        }
        QList<int> pool = offered;
        for (qsizetype i = pool.size() - 1; i > 0; --i)
            pool.swapItemsAt(i, randomIn(ctx, 0, int(i)));
        const int n = pool.isEmpty() ? 0 : choiceCount(ctx, int(pool.size()));
        QList<int> chosen = pool.mid(0, n);
        std::sort(chosen.begin(), chosen.end());

        QStringList parts;
        if (uiMode == 1) {
            // Yes (1) for the chosen candidates, no (2) or left out (0) for the others.
            for (int c : std::as_const(offered))
                parts.append(chosen.contains(c) ? QStringLiteral("1") : QString::number(randomIn(ctx, 0, 1) * 2));
        } else if (uiMode == 2) {
            // Weighted: the keypad's ballots shared out among the chosen candidates.
            int left = keypadBallots(ctx);
            for (qsizetype i = 0; i < chosen.size(); ++i) {
                const int share = i + 1 == chosen.size() ? left : randomIn(ctx, 0, left);
                left -= share;
                parts.append(QStringLiteral("%1:%2").arg(chosen.at(i)).arg(share));
            }
        } else {
            for (int c : std::as_const(chosen))
                parts.append(QString::number(c));
        }
        const QString value = parts.join(QLatin1Char(','));
        if (sn)
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, activitySerial(a.keyId), 1, value}, a.at);
        else
            ctx.emitActivityEvent("OnKeyStatus", {tag, a.keyId, 1, value}, a.at);

        // Now and then a keypad also names another person where that is allowed.
        if (othersMode != 0 && randomIn(ctx, 1, 4) == 1) {
            ++nominee;
            const bool fromTable = othersMode == 1 && !names.isEmpty();
            const int nameId = fromTable ? randomIn(ctx, 1, int(names.size())) : 0;
            const QString name = fromTable ? names.at(nameId - 1) : QStringLiteral("Other %1").arg(nominee);
            ctx.emitActivityEvent("OnElector", {tag, a.keyId, nameId, name}, a.at + 5);
        }
    }
}

} // namespace

void registerAssessHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Evaluation.Start"), evaluationStart);
    table.insert(QStringLiteral("Evaluation.Stop"), stopActivity);
    table.insert(QStringLiteral("Evaluation.ShowResult"), [](CallContext &ctx) { showResult(ctx, QStringLiteral("Evaluation")); });
    table.insert(QStringLiteral("Score.Start"), scoreStart);
    table.insert(QStringLiteral("Score.Stop"), stopActivity);
    table.insert(QStringLiteral("Score.ShowResult"), [](CallContext &ctx) { showResult(ctx, QStringLiteral("Score")); });
    table.insert(QStringLiteral("Score.CleanRecord"), scoreCleanRecord);
    table.insert(QStringLiteral("Election.Start"), electionStart);
    table.insert(QStringLiteral("Election.Stop"), stopActivity);
}

} // namespace sdk::sim
