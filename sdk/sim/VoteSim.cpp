// Simple votes on the virtual base station. In demo mode every demo keypad
// votes once per Start, with a key its key mode (or title mode) offers, at
// increasing key times. Keypads keep a record of their vote when the vote
// names a record number; CleanRecord clears it and each keypad says so. A
// result display is acknowledged by the base station.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"

#include <algorithm>

namespace sdk::sim {

namespace {

using basesim::randomIn;
using basesim::firstBase;

// Command code the base station reports in OnBaseCmdStatus for a result display.
constexpr int kCmdShowResult = 3;

// The demo votes of one Start are spread over about this much time.
constexpr int kAnswerWindowMs = 2000;

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;

// Keypads holding a vote record, by keypad number (VirtualBase::settings).
const QString kRecordsKey = QStringLiteral("Vote.Records");

int argInt(const CallContext &ctx, int index)
{
    const Value v = ctx.args.value(index);
    const int *i = std::get_if<int>(&v);
    return i ? *i : 0;
}

QString argText(const CallContext &ctx, int index)
{
    const Value v = ctx.args.value(index);
    const QString *s = std::get_if<QString>(&v);
    return s ? *s : QString();
}

QStringList records(const VirtualBase &base)
{
    const Value v = base.settings.value(kRecordsKey);
    const QStringList *l = std::get_if<QStringList>(&v);
    return l ? *l : QStringList();
}

// The keys a keypad offers in a vote: three-key (yes, no, abstain), two-key
// (yes, no), or the options of the title mode of a titled quick vote.
QStringList voteKeys(const CallContext &ctx)
{
    const int mode = ctx.intProperty("Mode");
    if (mode == 1)
        return {QStringLiteral("1"), QStringLiteral("2")};
    if (mode != 2)
        return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    int options = 2;
    bool letters = false;
    switch (ctx.intProperty("TitleVoteMode", 1)) {
    case 2: case 3: options = 3; break;
    case 4: case 5: case 6: options = 4; break;
    case 7: case 8: options = 5; break;
    case 9: options = 4; letters = true; break;
    case 10: options = 5; letters = true; break;
    default: options = 2; break; // yes/no, and modes the keypads do not know
    }
    QStringList keys;
    for (int i = 0; i < options; ++i)
        keys.append(letters ? QString(QChar(u'A' + i)) : QString::number(i + 1));
    return keys;
}

void voteStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    QList<int> keys = ctx.demoKeypads();
    if (keys.isEmpty())
        return;
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, randomIn(ctx, 0, int(i)));
    const QStringList options = voteKeys(ctx);
    // A delayed submission holds every key press that many seconds.
    const qint64 hold = qint64(std::clamp(ctx.intProperty("DelayCommitSecond"), 0, 15)) * 1000;
    const bool keepRecord = ctx.intProperty("VoteRecordID") > 0;
    QStringList kept = records(ctx.base);
    const QString tag = QString::number(ctx.base.id);
    const bool sn = basesim::isCrs2(ctx);
    const int maxStep = std::max(8, kAnswerWindowMs / int(keys.size()));
    qint64 at = 0;
    for (int key : std::as_const(keys)) {
        at += randomIn(ctx, maxStep / 4, maxStep);
        const QString value = options.at(randomIn(ctx, 0, int(options.size()) - 1));
        if (sn)
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, basesim::activitySerial(key), value, double(at + hold) / 1000.0}, at + hold);
        else
            ctx.emitActivityEvent("OnKeyStatus", {tag, key, value}, at + hold);
        if (keepRecord && !kept.contains(QString::number(key)))
            kept.append(QString::number(key));
    }
    ctx.base.settings.insert(kRecordsKey, kept);
}

void voteStop(CallContext &ctx)
{
    ctx.beginActivity();
}

void voteShowResult(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    // Keypad 0 addresses every keypad; another keypad must be present (state 1 otherwise).
    const int keyId = argInt(ctx, 0);
    const bool reached = keyId == 0 || ctx.bus.hasKeypad(keyId);
    // The keypads keep the display: key, pass status, absent, yes, no, abstain.
    QStringList shown;
    for (int i = 0; i < 6; ++i)
        shown.append(QString::number(argInt(ctx, i)));
    ctx.base.settings.insert(QStringLiteral("Vote.ShowResult"), shown);
    ctx.emitEvent("OnBaseCmdStatus", {QString::number(ctx.base.id), kCmdShowResult, reached ? 0 : 1}, 20);
}

// Clears the record of one keypad: 1 cleared, 0 the keypad kept none, -1 no answer.
int cleanOne(CallContext &ctx, QStringList &kept, int keyId)
{
    if (keyId <= 0 || !ctx.bus.hasKeypad(keyId))
        return -1;
    return kept.removeAll(QString::number(keyId)) > 0 ? 1 : 0;
}

void voteCleanRecord(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    QStringList kept = records(ctx.base);
    const int keyId = argInt(ctx, 0);
    if (keyId == 0) {
        // Keypad 0 addresses every keypad: those holding a record clear it and say so.
        qint64 at = 0;
        for (const QString &id : std::as_const(kept)) {
            at += randomIn(ctx, 10, 40);
            ctx.emitEvent("OnKeyCleanRecord", {id.toInt(), 1}, at);
        }
        kept.clear();
    } else {
        const int status = cleanOne(ctx, kept, keyId);
        ctx.emitEvent("OnKeyCleanRecord", {keyId, status}, status < 0 ? kRetryMs : 20);
    }
    ctx.base.settings.insert(kRecordsKey, kept);
}

void voteCleanRecordSN(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    QStringList kept = records(ctx.base);
    const QString sn = argText(ctx, 0);
    const int status = cleanOne(ctx, kept, basesim::keypadOfActivitySerial(sn));
    ctx.emitEvent("OnKeyCleanRecordSN", {sn, status}, status < 0 ? kRetryMs : 20);
    ctx.base.settings.insert(kRecordsKey, kept);
}

} // namespace

void registerVoteHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Vote.Start"), voteStart);
    table.insert(QStringLiteral("Vote.Stop"), voteStop);
    table.insert(QStringLiteral("Vote.ShowResult"), voteShowResult);
    table.insert(QStringLiteral("Vote.CleanRecord"), voteCleanRecord);
    table.insert(QStringLiteral("Vote.CleanRecordSN"), voteCleanRecordSN);
}

} // namespace sdk::sim
