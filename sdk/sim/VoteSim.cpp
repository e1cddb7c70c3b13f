// Simple votes on the virtual base station. In demo mode every answering
// keypad votes once per Start, with a key its key mode (or title mode)
// offers. A keypad holding ballots (a ballots download) also reports the
// weight of its vote. Keypads keep a record of their vote when the vote
// names a record number, from the moment their vote is delivered;
// CleanRecord clears it and each keypad says so. A result display is
// acknowledged by the base station.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"

#include <algorithm>

namespace sdk::sim {

namespace {

using namespace basesim;

// Command code the base station reports in OnBaseCmdStatus for a result display.
constexpr int kCmdShowResult = 3;

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;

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

// What every vote of one Start shares.
struct VoteForm {
    QString tag;
    bool keepRecord;
    bool bySerial;

    explicit VoteForm(const CallContext &ctx)
        : tag(baseTag(ctx)), keepRecord(ctx.intProperty("VoteRecordID") > 0), bySerial(ctx.isCrs2())
    {
    }
};

// One keypad's vote after `atMs` (key time in seconds since the Start).
void sendVote(const CallContext &ctx, const VoteForm &form, const Keypad &k, const QString &value, qint64 atMs,
              double keyTime)
{
    const QString &tag = form.tag;
    auto keep = [keepRecord = form.keepRecord](Keypad &pad) {
        if (keepRecord)
            pad.voteRecord = true;
    };
    if (form.bySerial)
        ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, k.serialText(), value, keyTime}, atMs, value, keep);
    else
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, value}, atMs, value, keep);
    if (k.ballots > 0) {
        // Its vote weighs the ballots it holds.
        // (Like the vote, it does not go out once the keypad is switched off.)
        if (form.bySerial)
            ctx.keypadAnswers(k, "OnKeyBallotStatusSN", {tag, k.serialText(), value, k.ballots, keyTime}, atMs + 1, value);
        else
            ctx.keypadAnswers(k, "OnKeyBallotStatus", {tag, k.number, value, k.ballots, keyTime}, atMs + 1, value);
    }
}

void voteStart(CallContext &ctx)
{
    ctx.startActivity();
    const QStringList options = voteKeys(ctx);
    // A delayed submission holds every key press that many seconds.
    const qint64 hold = qint64(std::clamp(ctx.intProperty("DelayCommitSecond"), 0, 15)) * 1000;
    const VoteForm form(ctx);
    for (const CallContext::Slot &s : ctx.answerSchedule()) {
        const QString value = options.at(randomIn(ctx, 0, int(options.size()) - 1));
        sendVote(ctx, form, *s.keypad, value, s.at + hold, double(s.at + hold) / 1000.0);
    }
}

// A key pressed by hand: the first key the vote offers that the keypad's keys name.
void votePress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const QStringList options = voteKeys(ctx);
    const QString key = keys.right(1).toUpper();
    if (!options.contains(key))
        return;
    const RunningActivity *r = ctx.bus.runningActivity(ctx.base.id, ctx.classId);
    const double keyTime = r ? double(ctx.now() - r->startedAt) / 1000.0 : 0.0;
    sendVote(ctx, VoteForm(ctx), k, key, 0, keyTime);
}

void voteStop(CallContext &ctx)
{
    ctx.stopActivity();
}

// Keypad 0 addresses every keypad; another keypad must be present (state 1 otherwise).
void voteShowResult(CallContext &ctx)
{
    const int keyId = argInt(ctx, 0);
    Keypad *k = keyId == 0 ? nullptr : ctx.hall().keypadNumbered(keyId);
    const CallContext::Reach reach = keyId == 0 ? CallContext::Reach::Here : ctx.reach(k);
    if (reach == CallContext::Reach::Elsewhere || (keyId == 0 && !ctx.firstAttached()))
        return;
    // The keypads keep the display: key, pass status, absent, yes, no, abstain.
    QStringList shown;
    for (int i = 0; i < 6; ++i)
        shown.append(QString::number(argInt(ctx, i)));
    ctx.base.shownResult = shown.join(QLatin1Char(','));
    ctx.emitEvent("OnBaseCmdStatus", {baseTag(ctx), kCmdShowResult, reach == CallContext::Reach::Here ? 0 : 1}, 20);
}

// Clears the record of one keypad: 1 cleared, 0 the keypad kept none, -1 no answer.
void cleanOne(CallContext &ctx, Keypad *k, const Value &who, const char *event)
{
    switch (ctx.reach(k)) {
    case CallContext::Reach::Elsewhere:
        return;
    case CallContext::Reach::Missing:
        ctx.emitEvent(event, {who, -1}, kRetryMs);
        return;
    case CallContext::Reach::Here:
        break;
    }
    const int slot = k->slot;
    VirtualBus *bus = &ctx.bus;
    const int status = k->voteRecord ? 1 : 0;
    ctx.emitEvent(event, {who, status}, 20, [bus, slot]() { bus->hall().keypad(slot).voteRecord = false; });
}

void voteCleanRecord(CallContext &ctx)
{
    const int keyId = argInt(ctx, 0);
    if (keyId != 0) {
        cleanOne(ctx, ctx.hall().keypadNumbered(keyId), keyId, "OnKeyCleanRecord");
        return;
    }
    // Keypad 0 addresses every keypad here: those holding a record clear it and say so.
    qint64 at = 0;
    VirtualBus *bus = &ctx.bus;
    for (Keypad *k : ctx.keypadsHere()) {
        if (!k->voteRecord)
            continue;
        at += randomIn(ctx, 10, 40);
        const int slot = k->slot;
        ctx.emitEvent("OnKeyCleanRecord", {k->number, 1}, at, [bus, slot]() { bus->hall().keypad(slot).voteRecord = false; });
    }
}

void voteCleanRecordSN(CallContext &ctx)
{
    const QString sn = argText(ctx, 0);
    cleanOne(ctx, ctx.hall().keypadBySerial(sn), sn, "OnKeyCleanRecordSN");
}

} // namespace

void registerVoteHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Vote.Start"), voteStart);
    table.insert(QStringLiteral("Vote.Stop"), voteStop);
    table.insert(QStringLiteral("Vote.ShowResult"), voteShowResult);
    table.insert(QStringLiteral("Vote.CleanRecord"), voteCleanRecord);
    table.insert(QStringLiteral("Vote.CleanRecordSN"), voteCleanRecordSN);
    VirtualBus::registerPressHandler(QStringLiteral("Vote"), votePress);
}

} // namespace sdk::sim
