// Batch votes, batch evaluations, batch scoring and multiple assessments on
// the virtual base station. In demo mode every answering keypad submits its
// whole ballot once per Start, under its own base station; while changes are
// allowed, some keypads submit a revised ballot a little later. What a
// keypad offers follows the content it received itself.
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

// A score a keypad gives for row `row` (from 1) of a table it received whose
// columns minColumn and minColumn + 1 hold the lowest and highest score;
// 60-100 when nothing usable was received.
int scoreFor(CallContext &ctx, const Keypad &k, Content content, int row, int minColumn)
{
    int lo = kScoreLow, hi = kScoreHigh;
    const Value *v = k.contentOf(content);
    if (const auto *t = v ? std::get_if<Table>(v) : nullptr; t && row >= 1 && row <= t->size()) {
        const QStringList &cells = t->at(row - 1);
        bool okLo = false, okHi = false;
        const int a = cells.value(minColumn).trimmed().toInt(&okLo);
        const int b = cells.value(minColumn + 1).trimmed().toInt(&okHi);
        if (okLo && okHi && a >= 0 && b <= 65535 && a <= b) {
            lo = a;
            hi = b;
        }
    }
    return randomIn(ctx, lo, hi);
}

// The items a keypad must not assess with avoidance on: the pairs of the
// avoid list it received (keypad number or serial number, item), else the
// item bearing its own number.
QSet<int> avoidedItems(const Keypad &k)
{
    QSet<int> out;
    const Table pairs = k.table(Content::AvoidItems);
    if (pairs.isEmpty()) {
        out.insert(k.number);
        return out;
    }
    const QString key = QString::number(k.number);
    const QString serial = k.serialText();
    for (const QStringList &row : pairs) {
        const QString who = row.value(0).trimmed();
        bool ok = false;
        const int item = row.value(1).trimmed().toInt(&ok);
        if (ok && (who == key || who == serial))
            out.insert(item);
    }
    return out;
}

// The contents of one batch class.
struct BatchContents {
    Content items;
    Content randomItems;
};

BatchContents contentsOf(Batch batch)
{
    switch (batch) {
    case Batch::Vote: return {Content::BatchVoteItems, Content::BatchVoteRandomItems};
    case Batch::Evaluation: return {Content::BatchEvaluationItems, Content::BatchEvaluationRandomItems};
    case Batch::Score: break;
    }
    return {Content::BatchScoreItems, Content::BatchScoreRandomItems};
}

QList<int> span(int begin, int end, int cap)
{
    QList<int> out;
    for (qint64 n = std::max(1, begin); n <= end && out.size() < cap; ++n)
        out.append(int(n));
    return out;
}

// The item numbers of one batch as keypad `k` shows them (see the top of the file).
QList<int> batchItems(const CallContext &ctx, const Keypad &k, Batch batch)
{
    const BatchContents c = contentsOf(batch);
    const int items = k.rows(c.items);
    const int begin = ctx.intProperty("NumberBegin", 1);
    const int end = ctx.intProperty("NumberEnd", 3);
    switch (ctx.intProperty("BatchMode")) {
    case 1: {
        int n = k.rows(c.randomItems);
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
QString batchBallot(CallContext &ctx, Batch batch, const Keypad &k)
{
    const QList<int> items = batchItems(ctx, k, batch);
    const int rules = batch == Batch::Evaluation ? k.rows(Content::BatchEvaluationRules) : 0;
    const int grades = rules > 0 ? std::min(rules, kMaxGrades) : kDefaultGrades;
    const bool required = ctx.intProperty("LessMode") == 1;
    const QSet<int> avoided = ctx.intProperty("AvoidMode") == 1 ? avoidedItems(k) : QSet<int>();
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
            pieces.append(QStringLiteral("%1=%2").arg(n).arg(scoreFor(ctx, k, Content::BatchScoreItems, n, 2)));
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

void sendBallot(const CallContext &ctx, const Keypad &k, const QString &value, qint64 at, bool withSerial)
{
    const QString tag = baseTag(ctx);
    if (withSerial && ctx.isCrs2())
        ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, k.serialText(), 1, value}, at, value);
    else
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, 1, value}, at, value);
}

template<typename Make>
void submitAll(CallContext &ctx, Make ballotOf, bool withSerial)
{
    const bool revise = ctx.intProperty("ModifyMode", 1) == 1;
    for (const CallContext::Slot &s : ctx.answerSchedule()) {
        sendBallot(ctx, *s.keypad, ballotOf(*s.keypad), s.at, withSerial);
        if (revise && randomIn(ctx, 1, kReviseOneIn) == 1)
            sendBallot(ctx, *s.keypad, ballotOf(*s.keypad), s.at + randomIn(ctx, kReviseMinMs, kReviseMaxMs), withSerial);
    }
}

void batchStart(CallContext &ctx, Batch batch)
{
    ctx.startActivity();
    submitAll(ctx, [&](const Keypad &k) { return batchBallot(ctx, batch, k); }, batch != Batch::Score);
}

void activityStop(CallContext &ctx)
{
    ctx.stopActivity();
}

// One keypad's assessment table.
QString assessment(CallContext &ctx, const Keypad &k)
{
    const int people = k.rows(Content::AssessPersons);
    const int end = ctx.intProperty("NumberEnd", 3);
    const QList<int> persons =
        span(ctx.intProperty("NumberBegin", 1), people > 0 ? std::min(end, people) : end, kMaxPersons);
    int rules = k.rows(Content::AssessRules);
    if (rules == 0)
        rules = kDefaultCriteria;
    const bool someCriteria = ctx.intProperty("DisplayFormat") >= 2;
    const QList<int> criteria = someCriteria
                                    ? span(ctx.intProperty("RuleBegin", 1), std::min(ctx.intProperty("RuleEnd", 3), rules),
                                           kMaxCriteria)
                                    : span(1, rules, kMaxCriteria);
    const bool required = ctx.intProperty("LessMode") == 1;
    const QSet<int> avoided = ctx.intProperty("AvoidMode") == 1 ? avoidedItems(k) : QSet<int>();
    QStringList pieces;
    for (int r : persons) {
        if (avoided.contains(r))
            continue;
        for (int c : criteria) {
            if (!required && randomIn(ctx, 1, kSkipOneIn) == 1)
                continue;
            // Score rules: name, lowest, highest.
            pieces.append(QStringLiteral("%1_%2=%3").arg(r).arg(c).arg(scoreFor(ctx, k, Content::AssessScoreRules, c, 1)));
        }
    }
    return pieces.join(QLatin1Char(','));
}

void multipleAssessStart(CallContext &ctx)
{
    ctx.startActivity();
    submitAll(ctx, [&](const Keypad &k) { return assessment(ctx, k); }, false);
}

// A ballot typed by hand ("1=2,2=1"), sent as the keypad's submission.
void ballotPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    sendBallot(ctx, k, keys, 0, ctx.classId != BatchScore::kClassId && ctx.classId != MultipleAssess::kClassId);
}

} // namespace

void registerBatchHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BatchVote.Start"), [](CallContext &ctx) { batchStart(ctx, Batch::Vote); });
    table.insert(QStringLiteral("BatchVote.Stop"), activityStop);
    table.insert(QStringLiteral("BatchEvaluation.Start"),
                 [](CallContext &ctx) { batchStart(ctx, Batch::Evaluation); });
    table.insert(QStringLiteral("BatchEvaluation.Stop"), activityStop);
    table.insert(QStringLiteral("BatchScore.Start"), [](CallContext &ctx) { batchStart(ctx, Batch::Score); });
    table.insert(QStringLiteral("BatchScore.Stop"), activityStop);
    table.insert(QStringLiteral("MultipleAssess.Start"), multipleAssessStart);
    table.insert(QStringLiteral("MultipleAssess.Stop"), activityStop);
    for (const char *cls : {"BatchVote", "BatchEvaluation", "BatchScore", "MultipleAssess"})
        VirtualBus::registerPressHandler(QString::fromLatin1(cls), ballotPress);
}

} // namespace sdk::sim
