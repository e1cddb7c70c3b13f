// Simple evaluations, simple scoring and elections on the virtual base
// station. In demo mode every answering keypad answers each Start once,
// under its own base station, with an answer its mode offers:
//  - evaluation: a grade key of the fixed grade set (1, 2, ...), of the
//    downloaded custom rule CustomRule (A, B, ...), or a numeric grade up to
//    NumericalGrade;
//  - scoring: a free number (mode 0), an integer or decimal score within
//    Min..Max (modes 1, 2, 5), or "item=score" pieces in a batch report
//    (mode 6, ItemNumber items; without LessMode an item may be left out);
//  - election: the candidates of the item list the keypad received (eight
//    when it received none) within the candidate-list mode, at most Selects
//    of them; yes/no votes per candidate, weighted votes sharing the
//    keypad's own ballots, elector reports for another person where
//    OthersMode allows one, and nominations (referrer reports) in the
//    nomination modes.
// Keypads keep their score from the moment it is delivered until
// CleanRecord clears it; result displays are acknowledged by the base station.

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

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;
// Command code the base station reports in OnBaseCmdStatus for a result display.
constexpr int kCmdShowResult = 3;
// Candidates of an election when no item list was downloaded.
constexpr int kDefaultCandidates = 8;
// Ballots of a keypad in a weighted election when none were downloaded.
constexpr int kDefaultBallots = 100;

double keyTimeOf(qint64 atMs)
{
    return double(atMs) / 1000.0;
}

// ---- evaluation

// Number of grades a keypad offers in grade mode `mode`.
int gradeCount(const CallContext &ctx, const Keypad &k, int mode)
{
    switch (mode) {
    case 0: {
        // A custom rule: the downloaded rule row of that number; its cells after
        // the first (the rule's own number or name) are the grades.
        const Table rules = k.table(Content::EvaluationRules);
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

// A grade key: A, B, C... for a custom rule; fixed sets and numeric grades are numbers.
QString gradeKey(int mode, int grade)
{
    return mode == 0 ? QString(QChar(u'A' + grade - 1)) : QString::number(grade);
}

void sendKeyStatus(const CallContext &ctx, const Keypad &k, const QString &value, qint64 atMs, double keyTime,
                   bool withTime, std::function<void(Keypad &)> effect = {})
{
    const QString tag = baseTag(ctx);
    if (ctx.isCrs2())
        ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, k.serialText(), value, keyTime}, atMs, value, std::move(effect));
    else if (withTime)
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, value, keyTime}, atMs, value, std::move(effect));
    else
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, value}, atMs, value, std::move(effect));
}

double secondsSinceStart(const CallContext &ctx)
{
    const RunningActivity *r = ctx.bus.runningActivity(ctx.base.id, ctx.classId);
    return r ? double(ctx.now() - r->startedAt) / 1000.0 : 0.0;
}

void evaluationStart(CallContext &ctx)
{
    ctx.startActivity();
    const int mode = ctx.intProperty("Mode", 1);
    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        const int grade = randomIn(ctx, 1, gradeCount(ctx, *a.keypad, mode));
        sendKeyStatus(ctx, *a.keypad, gradeKey(mode, grade), a.at, keyTimeOf(a.at), false);
    }
}

void evaluationPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const int mode = ctx.intProperty("Mode", 1);
    const int grades = gradeCount(ctx, k, mode);
    const QString key = keys.right(1).toUpper();
    for (int g = 1; g <= grades; ++g) {
        if (gradeKey(mode, g) == key || (mode == 10 && keys == QString::number(g))) {
            sendKeyStatus(ctx, k, gradeKey(mode, g), 0, secondsSinceStart(ctx), false);
            return;
        }
    }
}

void stopActivity(CallContext &ctx)
{
    ctx.stopActivity();
}

// A result display on one keypad (0: all) is acknowledged; the keypads keep it.
void showResult(CallContext &ctx)
{
    const int keyId = argInt(ctx, 0);
    const CallContext::Reach reach = keyId == 0 ? (ctx.firstAttached() ? CallContext::Reach::Here : CallContext::Reach::Elsewhere)
                                                : ctx.reach(ctx.hall().keypadNumbered(keyId));
    if (reach == CallContext::Reach::Elsewhere)
        return;
    QStringList shown;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const Value &v = ctx.args.at(i);
        shown.append(std::get_if<int>(&v) ? QString::number(std::get<int>(v)) : argText(ctx, int(i)));
    }
    ctx.base.shownResult = shown.join(QLatin1Char(','));
    ctx.emitEvent("OnBaseCmdStatus", {baseTag(ctx), kCmdShowResult, reach == CallContext::Reach::Here ? 0 : 1}, 20);
}

// ---- scoring

QString scoreText(CallContext &ctx, int mode)
{
    // Keypads show at most 0-255 (and a finite range with decimals).
    const double min = std::clamp(ctx.doubleProperty("Min", 0), -1e9, 1e9);
    const double max = std::clamp(ctx.doubleProperty("Max", 100), -1e9, 1e9);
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

// A score that went out stays on the keypad as its record.
void keepScore(Keypad &k)
{
    k.scoreRecord = true;
}

void scoreStart(CallContext &ctx)
{
    ctx.startActivity();
    const int mode = ctx.intProperty("Mode");
    const QString tag = baseTag(ctx);
    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        if (mode == 6) {
            const int items = std::clamp(ctx.intProperty("ItemNumber", 3), 1, 255);
            const bool allRequired = ctx.intProperty("LessMode") != 0;
            // "item=score" pieces, items numbered from 1; an item left out has no piece.
            QStringList values;
            for (int i = 1; i <= items; ++i) {
                if (allRequired || randomIn(ctx, 1, 6) != 1)
                    values.append(QString::number(i) + QLatin1Char('=') + scoreText(ctx, mode));
            }
            const QString value = values.join(QLatin1Char(','));
            ctx.keypadAnswers(*a.keypad, "OnKeyBatchStatus", {tag, a.keypad->number, 1, value}, a.at, value, keepScore);
        } else {
            sendKeyStatus(ctx, *a.keypad, scoreText(ctx, mode), a.at, keyTimeOf(a.at), true, keepScore);
        }
    }
}

void scorePress(CallContext &ctx, Keypad &k, const QString &keys)
{
    if (ctx.intProperty("Mode") == 6)
        ctx.keypadAnswers(k, "OnKeyBatchStatus", {baseTag(ctx), k.number, 1, keys}, 0, keys, keepScore);
    else
        sendKeyStatus(ctx, k, keys.left(16), 0, secondsSinceStart(ctx), true, keepScore);
}

// Clears the score record of a keypad: 1 cleared, 0 it kept none, -1 no answer.
// Keypad 0 addresses every keypad; those holding a record say so.
void scoreCleanRecord(CallContext &ctx)
{
    VirtualBus *bus = &ctx.bus;
    auto clear = [bus](int slot) { return [bus, slot]() { bus->hall().keypad(slot).scoreRecord = false; }; };
    const int keyId = argInt(ctx, 0);
    if (keyId == 0) {
        qint64 at = 0;
        for (Keypad *k : ctx.keypadsHere()) {
            if (!k->scoreRecord)
                continue;
            at += randomIn(ctx, 10, 40);
            ctx.emitEvent("OnKeyCleanRecord", {k->number, 1}, at, clear(k->slot));
        }
        return;
    }
    Keypad *k = ctx.hall().keypadNumbered(keyId);
    switch (ctx.reach(k)) {
    case CallContext::Reach::Elsewhere:
        return;
    case CallContext::Reach::Missing:
        ctx.emitEvent("OnKeyCleanRecord", {keyId, -1}, kRetryMs);
        return;
    case CallContext::Reach::Here:
        ctx.emitEvent("OnKeyCleanRecord", {keyId, k->scoreRecord ? 1 : 0}, 20, clear(k->slot));
        return;
    }
}

// ---- election

// The candidates' names: the item list the keypad received, else its random
// items, else numbered defaults.
QStringList candidateNames(const Keypad &k)
{
    QStringList names = k.list(Content::ElectionItems);
    if (names.isEmpty())
        names = k.list(Content::ElectionRandomItems);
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

void electionStart(CallContext &ctx)
{
    ctx.startActivity();
    const QString tag = baseTag(ctx);
    const bool sn = ctx.isCrs2();
    const int uiMode = ctx.intProperty("UIMode", 1);
    const int othersMode = ctx.intProperty("OthersMode", 1);
    int nominee = 0; // typed-in names are numbered after the name table

    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        const Keypad &k = *a.keypad;
        const QStringList names = candidateNames(k);
        const QList<int> offered = offeredCandidates(ctx, uiMode, int(names.size()));
        if (uiMode == 5 || uiMode == 6) {
            // Nomination: a person of the name table or a typed name, with a remark in mode 6.
            ++nominee;
            const bool fromTable = !names.isEmpty() && randomIn(ctx, 0, 1) == 0;
            const int nameId = fromTable ? randomIn(ctx, 1, int(names.size())) : int(names.size()) + nominee;
            const QString name = fromTable ? names.at(nameId - 1) : QStringLiteral("Nominee %1").arg(nominee);
            const QString memo = uiMode == 6 ? QStringLiteral("Keypad %1").arg(k.number) : QString();
            ctx.keypadAnswers(k, "OnReferrer", {tag, k.number, 1, nameId, name, memo}, a.at, name);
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
            // Weighted: the keypad's own ballots shared out among the chosen candidates.
            int left = k.ballots >= 0 ? k.ballots : kDefaultBallots;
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
            ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, k.serialText(), 1, value}, a.at, value);
        else
            ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, 1, value}, a.at, value);

        // Now and then a keypad also names another person where that is allowed.
        if (othersMode != 0 && randomIn(ctx, 1, 4) == 1) {
            ++nominee;
            const bool fromTable = othersMode == 1 && !names.isEmpty();
            const int nameId = fromTable ? randomIn(ctx, 1, int(names.size())) : 0;
            const QString name = fromTable ? names.at(nameId - 1) : QStringLiteral("Other %1").arg(nominee);
            ctx.emitActivityEvent("OnElector", {tag, k.number, nameId, name}, a.at + 5);
        }
    }
}

// Candidate numbers typed by hand ("1,4"), sent as the keypad's choice.
void electionPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const QString tag = baseTag(ctx);
    if (ctx.isCrs2())
        ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, k.serialText(), 1, keys}, 0, keys);
    else
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, 1, keys}, 0, keys);
}

} // namespace

void registerAssessHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Evaluation.Start"), evaluationStart);
    table.insert(QStringLiteral("Evaluation.Stop"), stopActivity);
    table.insert(QStringLiteral("Evaluation.ShowResult"), showResult);
    table.insert(QStringLiteral("Score.Start"), scoreStart);
    table.insert(QStringLiteral("Score.Stop"), stopActivity);
    table.insert(QStringLiteral("Score.ShowResult"), showResult);
    table.insert(QStringLiteral("Score.CleanRecord"), scoreCleanRecord);
    table.insert(QStringLiteral("Election.Start"), electionStart);
    table.insert(QStringLiteral("Election.Stop"), stopActivity);
    VirtualBus::registerPressHandler(QStringLiteral("Evaluation"), evaluationPress);
    VirtualBus::registerPressHandler(QStringLiteral("Score"), scorePress);
    VirtualBus::registerPressHandler(QStringLiteral("Election"), electionPress);
}

} // namespace sdk::sim
