// Short messages and keypad requests on the virtual base station. A message
// is delivered keypad by keypad (each keypad that is switched on and paired
// to an attached base station confirms, the others fail after the base
// station's retries), then the final report follows with the success and
// error lists. The reports carry no base tag: the first attached base
// station sends them all. Demo keypads now and then answer a message with a
// text or a file. While request reporting is on, the demo keypads of each
// base station ask for service, to speak or to put a question, and the chair
// keypad grants or refuses the floor.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"
#include "sdk/sim/SimSchedule.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"


#include <algorithm>

namespace sdk::sim {

namespace {

using namespace basesim;

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;

// Keypad requests while reporting is on: one every 1.5 to 4 virtual seconds.
constexpr int kRequestGapMinMs = 1500;
constexpr int kRequestGapMaxMs = 4000;

const QStringList &replyTexts()
{
    static const QStringList texts = {
        QStringLiteral("收到，马上到。"),
        QStringLiteral("好的，请稍等。"),
        QStringLiteral("知道了，谢谢！"),
        QStringLiteral("会后再联系。"),
    };
    return texts;
}

// A demo keypad that received the message answers it now and then: a text
// after every sending, a file after every second one.
void demoReplies(CallContext &ctx, const QList<Keypad *> &reached, qint64 afterMs)
{
    QList<Keypad *> repliers;
    for (Keypad *k : reached) {
        if (ctx.isDemoKeypad(*k))
            repliers.append(k);
    }
    if (repliers.isEmpty())
        return;
    const int sendings = ++ctx.base.messageSendings;
    qint64 at = afterMs + randomIn(ctx.bus, 300, 900);
    const Keypad *who = repliers.at(randomIn(ctx.bus, 0, int(repliers.size()) - 1));
    const QString text = replyTexts().at(randomIn(ctx.bus, 0, int(replyTexts().size()) - 1));
    ctx.keypadAnswers(*who, "OnReceiveMessage", {who->number, text}, at, text);
    if (sendings % 2 == 0) {
        at += randomIn(ctx.bus, 200, 600);
        const Keypad *sender = repliers.at(randomIn(ctx.bus, 0, int(repliers.size()) - 1));
        const QString file = QStringLiteral("K%1_%2.txt").arg(sender->number, 3, 10, QLatin1Char('0')).arg(sendings);
        ctx.keypadAnswers(*sender, "OnReceiveFile", {sender->number, file}, at, file);
    }
}

// Fills a read-only summary property of the host's objects after delayMs,
// unless the activity changed in the meantime.
void setSummaryLater(CallContext &ctx, const char *property, const QString &value, qint64 delayMs)
{
    setPropertyLater(ctx, QString::fromLatin1(property), Value(value), delayMs);
}

// Sends the message to `targets` (as the host named them, with the keypad
// each names, or nullptr), then the summary and the final report.
void sendMessage(CallContext &ctx, const QStringList &targets, const QList<Keypad *> &keypads, bool bySerial)
{
    QStringList ok, failed;
    QList<Keypad *> reached;
    qint64 at = 0;
    const char *event = bySerial ? "OnKeyStatusSN" : "OnKeyStatus";
    for (qsizetype i = 0; i < targets.size(); ++i) {
        Keypad *k = keypads.at(i);
        const bool present = ctx.reachable(k);
        at += randomIn(ctx.bus, 20, 60) + (present ? 0 : kRetryMs);
        const Value who = bySerial ? Value(targets.at(i)) : Value(targets.at(i).toInt());
        ctx.emitActivityEvent(event, {who, present ? 1 : -1}, at);
        (present ? ok : failed).append(targets.at(i));
        if (present)
            reached.append(k);
    }
    at += 10;
    setSummaryLater(ctx, bySerial ? "DownloadErrorKeySNs" : "DownloadErrorKeyIDs", failed.join(QLatin1Char(',')), at);
    setSummaryLater(ctx, bySerial ? "DownloadSuccessKeySNs" : "DownloadSuccessKeyIDs", ok.join(QLatin1Char(',')), at);
    ctx.emitActivityEvent(event, {bySerial ? Value(QStringLiteral("0")) : Value(0), 0}, at);
    demoReplies(ctx, reached, at);
}

// ---------------------------------------------------------------- Message

void messageStart(CallContext &ctx)
{
    ctx.startActivity();
    if (!ctx.firstAttached())
        return;
    QStringList targets;
    QList<Keypad *> keypads;
    for (int id : parseIdList(argText(ctx, 0), 1, 65535).value_or(QList<int>{})) {
        targets.append(QString::number(id));
        keypads.append(ctx.hall().keypadNumbered(id));
    }
    sendMessage(ctx, targets, keypads, false);
}

void messageStartSN(CallContext &ctx)
{
    ctx.startActivity();
    if (!ctx.firstAttached())
        return;
    const QStringList targets = parseSerialList(argText(ctx, 0));
    QList<Keypad *> keypads;
    for (const QString &sn : targets)
        keypads.append(ctx.hall().keypadBySerial(sn));
    sendMessage(ctx, targets, keypads, true);
}

void messageStop(CallContext &ctx)
{
    // Sending ends: reports and answers still due are dropped, those of the
    // shareholder information too.
    ctx.stopActivity();
    ctx.base.bumpGeneration(ctx.classId, Lane::Shareholder);
}

// Fixed prompts 1 and 2 exist on the keypads; a keypad that hears the base
// station shows a known prompt (1) or refuses an unknown one (0); a missing
// keypad fails (-1) after the retries.
void displayFixed(CallContext &ctx, Keypad *k, const Value &who, int fixedType, const char *event)
{
    if (!ctx.firstAttached())
        return;
    const int status = !ctx.reachable(k) ? -1 : fixedType == 1 || fixedType == 2 ? 1 : 0;
    ctx.emitEvent(event, {who, status}, status < 0 ? kRetryMs : 20);
}

void messageDisplayFixed(CallContext &ctx)
{
    const int keyId = argInt(ctx, 0);
    displayFixed(ctx, ctx.hall().keypadNumbered(keyId), keyId, argInt(ctx, 1), "OnDisplayFixedStatus");
}

void messageDisplayFixedSN(CallContext &ctx)
{
    const QString sn = argText(ctx, 0);
    displayFixed(ctx, ctx.hall().keypadBySerial(sn), sn, argInt(ctx, 1), "OnDisplayFixedStatusSN");
}

// A text sent from a keypad by hand while a message runs.
void messagePress(CallContext &ctx, Keypad &k, const QString &keys)
{
    ctx.keypadAnswers(k, "OnReceiveMessage", {k.number, keys}, 0, keys);
}

// ---------------------------------------------------------------- Request

// A request of keypad `k` (1 service, 2 to speak, 3 a question); the data
// is the running request number of its base station.
void sendRequest(const CallContext &ctx, const Keypad &k, int kind, qint64 delayMs)
{
    const int count = ++ctx.base.requests;
    ctx.keypadAnswers(k, ctx.isCrs2() ? "OnKeyStatusSN" : "OnKeyStatus",
                      {baseTag(ctx), keypadId(ctx, k), kind, QString::number(count)}, delayMs, QString::number(kind));
}

// One request (or the chair's answer to one), then the next one, for as
// long as request reporting keeps the generation it was switched on with.
void requestTick(CallContext &ctx, int count)
{
    const QList<Keypad *> demo = ctx.answeringKeypads();
    if (!demo.isEmpty()) {
        const Keypad *k = demo.at(randomIn(ctx.bus, 0, int(demo.size()) - 1));
        if (count % 4 == 3) {
            // The chair (the lowest-numbered demo keypad) grants (1) or refuses (2) the floor to a keypad.
            const Keypad *chair = *std::min_element(demo.cbegin(), demo.cend(),
                                                    [](const Keypad *a, const Keypad *b) { return a->number < b->number; });
            ctx.emitActivityEvent(ctx.isCrs2() ? "OnChairControlSN" : "OnChairControl",
                                  {baseTag(ctx), keypadId(ctx, *chair), randomIn(ctx.bus, 1, 2), QString::number(k->number)});
        } else {
            sendRequest(ctx, *k, randomIn(ctx.bus, 1, 3), 0);
        }
    }
    const int gap = randomIn(ctx.bus, kRequestGapMinMs, kRequestGapMaxMs);
    scheduleInActivity(ctx, gap, [count](CallContext &next) { requestTick(next, count + 1); });
}

// Request.Enabled reached the base station: reporting starts or ends.
void requestEnabled(CallContext &ctx)
{
    const Value v = ctx.args.isEmpty() ? ctx.property("Enabled") : ctx.args.first();
    bool on = false;
    if (const Bool16 *b = std::get_if<Bool16>(&v))
        on = bool(*b);
    else if (const int *i = std::get_if<int>(&v))
        on = *i != 0;
    ctx.base.requestEnabled = on;
    if (!on) {
        ctx.stopActivity();
        return;
    }
    ctx.startActivity();
    ctx.base.requests = 0;
    scheduleInActivity(ctx, randomIn(ctx.bus, kRequestGapMinMs, kRequestGapMaxMs),
                       [](CallContext &next) { requestTick(next, 0); });
}

// Keys 1 to 3 pressed by hand while requests are reported.
void requestPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const int kind = keys.right(1).toInt();
    if (kind >= 1 && kind <= 3)
        sendRequest(ctx, k, kind, 0);
}

} // namespace

void registerMessageHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Message.Start"), messageStart);
    table.insert(QStringLiteral("Message.StartSN"), messageStartSN);
    table.insert(QStringLiteral("Message.Stop"), messageStop);
    table.insert(QStringLiteral("Message.DisplayFixed"), messageDisplayFixed);
    table.insert(QStringLiteral("Message.DisplayFixedSN"), messageDisplayFixedSN);
    // A property the base station acts on when it changes.
    table.insert(QStringLiteral("Request.Enabled"), requestEnabled);
    VirtualBus::registerPressHandler(QStringLiteral("Message"), messagePress);
    VirtualBus::registerPressHandler(QStringLiteral("Request"), requestPress);
}

} // namespace sdk::sim
