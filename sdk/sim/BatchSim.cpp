// Batch votes, batch evaluations, batch scoring and multiple assessments on
// the virtual base station. In demo mode every demo keypad submits its whole
// ballot once per Start, at increasing times; while changes are allowed, some
// keypads submit a revised ballot a little later.
//
// Batch ballots are "n=v,..." with n the item number as the keypads show it
// (and as the statistics window heads its columns, from 1):
//  - consecutive numbering: NumberBegin..NumberEnd, cut to the downloaded
//    items when items were downloaded;
//  - random numbering: the keypads number the downloaded random items (else
//    the downloaded items, else the NumberBegin..NumberEnd span) from 1;
//  - restricted numbers (a third batch mode): the numbers of LimitItemNumber.
// Values: batch vote 1 agree, 2 oppose, 3 abstain; batch evaluation a grade
// 1..rules (the downloaded rules, else 4 grades); batch scoring 60..100.
// With limited ballots, the n-th number of Ballots caps how many items may
// get value n. Multiple assessments are "r_c=v,..." with r the person
// (NumberBegin..NumberEnd, within the downloaded persons) and c the
// criterion (all downloaded criteria, else 3; RuleBegin..RuleEnd in the
// display formats that use some criteria only), scores inside the
// downloaded ranges (else 60..100). Items may be left out unless every item
// is required; with avoidance on, a keypad leaves out the items (or persons)
// the downloaded avoid list pairs it with, else the one bearing its own number.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"

#include <QSet>

#include <algorithm>

namespace sdk::sim {

namespace {

using namespace basesim;

// The ballots of one Start arrive within about this much time.
constexpr int kAnswerWindowMs = 2500;
// A revised ballot follows the first one after this much time.
constexpr int kReviseMinMs = 300;
constexpr int kReviseMaxMs = 1200;
// One keypad in this many revises its ballot while changes are allowed.
constexpr int kReviseOneIn = 4;
// One item (or cell) in this many is left out when items may be skipped.
constexpr int kSkipOneIn = 6;
// Largest ballot a keypad shows: items of a batch, persons and criteria.
constexpr int kMaxItems = 200;
constexpr int kMaxPersons = 100;
constexpr int kMaxCriteria = 32;
// Grades of a batch evaluation without downloaded rules; score range.
constexpr int kDefaultGrades = 4;
constexpr int kMaxGrades = 9;
constexpr int kDefaultCriteria = 3;
constexpr int kScoreLow = 60;
constexpr int kScoreHigh = 100;

enum class Batch { Vote, Evaluation, Score };

// Rows of a downloaded table or entries of a downloaded list (0: nothing).
int downloaded(const VirtualBase &base, const char *cls, const char *content)
{
    const auto it = base.settings.constFind(QStringLiteral("Download.%1.%2").arg(QLatin1String(cls), QLatin1String(content)));
    if (it == base.settings.constEnd())
        return 0;
    if (const auto *t = std::get_if<Table>(&*it))
        return int(t->size());
    if (const auto *l = std::get_if<QStringList>(&*it))
        return int(l->size());
    return 0;
}

// A score a keypad gives for row `row` (from 1) of a downloaded table whose
// columns minColumn and minColumn + 1 hold the lowest and highest score;
// 60-100 when nothing usable was downloaded.
int scoreFor(CallContext &ctx, const char *cls, const char *content, int row, int minColumn)
{
    const auto it = ctx.base.settings.constFind(QStringLiteral("Download.%1.%2").arg(QLatin1String(cls), QLatin1String(content)));
    int lo = kScoreLow, hi = kScoreHigh;
    if (it != ctx.base.settings.constEnd()) {
        if (const auto *t = std::get_if<Table>(&*it); t && row >= 1 && row <= t->size()) {
            const QStringList &cells = t->at(row - 1);
            bool okLo = false, okHi = false;
            const int a = cells.value(minColumn).trimmed().toInt(&okLo);
            const int b = cells.value(minColumn + 1).trimmed().toInt(&okHi);
            if (okLo && okHi && a >= 0 && b <= 65535 && a <= b) {
                lo = a;
                hi = b;
            }
        }
    }
    return randomIn(ctx, lo, hi);
}

// The items keypad `keyId` must not assess with avoidance on: the pairs of
// the downloaded avoid list (keypad, item), else the item bearing its own
// number.
QSet<int> avoidedItems(const CallContext &ctx, int keyId)
{
    QSet<int> out;
    const auto it = ctx.base.settings.constFind(QStringLiteral("Download.AvoidItemsDownload.AvoidItems"));
    const Table *pairs = it == ctx.base.settings.constEnd() ? nullptr : std::get_if<Table>(&*it);
    if (!pairs || pairs->isEmpty()) {
        out.insert(keyId);
        return out;
    }
    const QString key = QString::number(keyId);
    const QString serial = activitySerial(keyId);
    for (const QStringList &row : *pairs) {
        const QString who = row.value(0).trimmed();
        bool ok = false;
        const int item = row.value(1).trimmed().toInt(&ok);
        if (ok && (who == key || who == serial))
            out.insert(item);
    }
    return out;
}

QList<int> span(int begin, int end, int cap)
{
    QList<int> out;
    for (qint64 n = std::max(1, begin); n <= end && out.size() < cap; ++n)
        out.append(int(n));
    return out;
}

// The item numbers of one batch (see the top of the file).
QList<int> batchItems(const CallContext &ctx, const char *cls)
{
    const int items = downloaded(ctx.base, cls, "Items");
    const int begin = ctx.intProperty("NumberBegin", 1);
    const int end = ctx.intProperty("NumberEnd", 3);
    switch (ctx.intProperty("BatchMode")) {
    case 1: {
        int n = downloaded(ctx.base, cls, "RandomItems");
        if (n == 0)
            n = items;
        if (n == 0)
            n = int(std::clamp<qint64>(qint64(end) - std::max(1, begin) + 1, 0, kMaxItems));
        return span(1, n, kMaxItems);
    }
    case 2: {
        // An unreadable list gives the keypads nothing to answer.
        QList<int> out;
        const QList<int> limited =
            parseIdList(ctx.textProperty("LimitItemNumber"), 1, 65535, kMaxItems).value_or(QList<int>{});
        for (int n : limited) {
            if (items == 0 || n <= items)
                out.append(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    default:
        return span(begin, items > 0 ? std::min(end, items) : end, kMaxItems);
    }
}

// How many items may get each value (1-based); absent or unreadable: no cap.
QHash<int, int> ballotCaps(const CallContext &ctx, Batch batch)
{
    QHash<int, int> caps;
    if (batch == Batch::Score || ctx.intProperty("FixBallotMode") != 1)
        return caps;
    const QStringList pieces = ctx.textProperty("Ballots").split(QLatin1Char(','));
    for (int i = 0; i < pieces.size(); ++i) {
        bool ok = false;
        const int cap = pieces.at(i).trimmed().toInt(&ok);
        if (ok && cap >= 0)
            caps.insert(i + 1, cap);
    }
    return caps;
}

// One keypad's batch ballot.
QString batchBallot(CallContext &ctx, Batch batch, const QList<int> &items, int keyId, int grades)
{
    const bool required = ctx.intProperty("LessMode") == 1;
    const QSet<int> avoided = ctx.intProperty("AvoidMode") == 1 ? avoidedItems(ctx, keyId) : QSet<int>();
    QHash<int, int> left = ballotCaps(ctx, batch);
    const int options = batch == Batch::Vote ? 3 : grades;
    QStringList pieces;
    for (int n : items) {
        if (avoided.contains(n))
            continue;
        if (!required && randomIn(ctx, 1, kSkipOneIn) == 1)
            continue;
        if (batch == Batch::Score) {
            // Batch score items: number, name, lowest, highest.
            pieces.append(QStringLiteral("%1=%2").arg(n).arg(scoreFor(ctx, "BatchScore", "Items", n, 2)));
            continue;
        }
        QList<int> open;
        for (int v = 1; v <= options; ++v) {
            if (!left.contains(v) || left.value(v) > 0)
                open.append(v);
        }
        if (open.isEmpty())
            continue; // every value has used up its ballots
        const int v = open.at(randomIn(ctx, 0, int(open.size()) - 1));
        if (left.contains(v))
            left[v] -= 1;
        pieces.append(QStringLiteral("%1=%2").arg(n).arg(v));
    }
    return pieces.join(QLatin1Char(','));
}

template<typename Make>
void submitAll(CallContext &ctx, Make ballotOf, bool withSerial)
{
    QList<int> keys = ctx.demoKeypads();
    if (keys.isEmpty())
        return;
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, randomIn(ctx, 0, int(i)));
    const QString tag = QString::number(ctx.base.id);
    const bool sn = withSerial && isCrs2(ctx);
    const bool revise = ctx.intProperty("ModifyMode", 1) == 1;
    const int maxStep = std::max(8, kAnswerWindowMs / int(keys.size()));
    qint64 at = 0;
    auto send = [&](int key, const QString &value, qint64 when) {
        if (sn)
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, activitySerial(key), 1, value}, when);
        else
            ctx.emitActivityEvent("OnKeyStatus", {tag, key, 1, value}, when);
    };
    for (int key : std::as_const(keys)) {
        at += randomIn(ctx, maxStep / 4, maxStep);
        send(key, ballotOf(key), at);
        if (revise && randomIn(ctx, 1, kReviseOneIn) == 1)
            send(key, ballotOf(key), at + randomIn(ctx, kReviseMinMs, kReviseMaxMs));
    }
}

void batchStart(CallContext &ctx, Batch batch, const char *cls)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const QList<int> items = batchItems(ctx, cls);
    const int rules = batch == Batch::Evaluation ? downloaded(ctx.base, cls, "Rules") : 0;
    const int grades = rules > 0 ? std::min(rules, kMaxGrades) : kDefaultGrades;
    submitAll(
        ctx, [&](int key) { return batchBallot(ctx, batch, items, key, grades); }, batch != Batch::Score);
}

void activityStop(CallContext &ctx)
{
    ctx.beginActivity();
}

// One keypad's assessment table.
QString assessment(CallContext &ctx, const QList<int> &persons, const QList<int> &criteria, int keyId)
{
    const bool required = ctx.intProperty("LessMode") == 1;
    const QSet<int> avoided = ctx.intProperty("AvoidMode") == 1 ? avoidedItems(ctx, keyId) : QSet<int>();
    QStringList pieces;
    for (int r : persons) {
        if (avoided.contains(r))
            continue;
        for (int c : criteria) {
            if (!required && randomIn(ctx, 1, kSkipOneIn) == 1)
                continue;
            // Score rules: name, lowest, highest.
            pieces.append(QStringLiteral("%1_%2=%3").arg(r).arg(c).arg(scoreFor(ctx, "MultipleAssess", "ScoreRules", c, 1)));
        }
    }
    return pieces.join(QLatin1Char(','));
}

void multipleAssessStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const int people = downloaded(ctx.base, "MultipleAssess", "Items");
    const int end = ctx.intProperty("NumberEnd", 3);
    const QList<int> persons =
        span(ctx.intProperty("NumberBegin", 1), people > 0 ? std::min(end, people) : end, kMaxPersons);
    int rules = downloaded(ctx.base, "MultipleAssess", "AssessRules");
    if (rules == 0)
        rules = kDefaultCriteria;
    const bool someCriteria = ctx.intProperty("DisplayFormat") >= 2;
    const QList<int> criteria = someCriteria
                                    ? span(ctx.intProperty("RuleBegin", 1), std::min(ctx.intProperty("RuleEnd", 3), rules),
                                           kMaxCriteria)
                                    : span(1, rules, kMaxCriteria);
    submitAll(
        ctx, [&](int key) { return assessment(ctx, persons, criteria, key); }, false);
}

} // namespace

void registerBatchHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BatchVote.Start"), [](CallContext &ctx) { batchStart(ctx, Batch::Vote, "BatchVote"); });
    table.insert(QStringLiteral("BatchVote.Stop"), activityStop);
    table.insert(QStringLiteral("BatchEvaluation.Start"),
                 [](CallContext &ctx) { batchStart(ctx, Batch::Evaluation, "BatchEvaluation"); });
    table.insert(QStringLiteral("BatchEvaluation.Stop"), activityStop);
    table.insert(QStringLiteral("BatchScore.Start"), [](CallContext &ctx) { batchStart(ctx, Batch::Score, "BatchScore"); });
    table.insert(QStringLiteral("BatchScore.Stop"), activityStop);
    table.insert(QStringLiteral("MultipleAssess.Start"), multipleAssessStart);
    table.insert(QStringLiteral("MultipleAssess.Stop"), activityStop);
}

} // namespace sdk::sim
