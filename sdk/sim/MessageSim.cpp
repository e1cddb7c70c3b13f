// Short messages and keypad requests on the virtual base station. A message
// is delivered keypad by keypad (each present keypad confirms, the others
// fail after the base station's retries), then the final report follows with
// the success and error lists. Demo keypads now and then answer a message
// with a text or a file. While request reporting is on, demo keypads ask for
// service, to speak or to put a question, and the chair keypad grants or
// refuses the floor.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"

#include <QPointer>

#include <algorithm>

namespace sdk::sim {

namespace {

using basesim::randomIn;
using basesim::firstBase;

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;

// Keypad requests while reporting is on: one every 1.5 to 4 virtual seconds.
constexpr int kRequestGapMinMs = 1500;
constexpr int kRequestGapMaxMs = 4000;

QString argText(const CallContext &ctx, int index)
{
    const Value v = ctx.args.value(index);
    const QString *s = std::get_if<QString>(&v);
    return s ? *s : QString();
}

int argInt(const CallContext &ctx, int index)
{
    const Value v = ctx.args.value(index);
    const int *i = std::get_if<int>(&v);
    return i ? *i : 0;
}

// Fills a read-only summary property of the host's objects after delayMs,
// unless the activity changed in the meantime.
void setSummaryLater(CallContext &ctx, const char *property, const QString &value, qint64 delayMs)
{
    VirtualBus *bus = &ctx.bus;
    const int baseId = ctx.base.id;
    const quint16 cls = ctx.classId;
    const int gen = ctx.base.generation.value(cls);
    basesim::setPropertyLater(ctx, QString::fromLatin1(property), Value(value), delayMs, [bus, baseId, cls, gen]() {
        VirtualBase *b = bus->base(baseId);
        return b && b->generation.value(cls) == gen;
    });
}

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
void demoReplies(CallContext &ctx, const QList<int> &reached, qint64 afterMs)
{
    const QList<int> demo = ctx.demoKeypads();
    QList<int> repliers;
    for (int id : reached) {
        if (demo.contains(id))
            repliers.append(id);
    }
    if (repliers.isEmpty())
        return;
    const QString countKey = QStringLiteral("Message.Sendings");
    const Value previous = ctx.base.settings.value(countKey, Value(0));
    const int sendings = (std::get_if<int>(&previous) ? *std::get_if<int>(&previous) : 0) + 1;
    ctx.base.settings.insert(countKey, sendings);

    qint64 at = afterMs + randomIn(ctx.bus, 300, 900);
    const int who = repliers.at(randomIn(ctx.bus, 0, int(repliers.size()) - 1));
    const QString text = replyTexts().at(randomIn(ctx.bus, 0, int(replyTexts().size()) - 1));
    ctx.emitActivityEvent("OnReceiveMessage", {who, text}, at);
    if (sendings % 2 == 0) {
        at += randomIn(ctx.bus, 200, 600);
        const int sender = repliers.at(randomIn(ctx.bus, 0, int(repliers.size()) - 1));
        const QString file = QStringLiteral("K%1_%2.txt").arg(sender, 3, 10, QLatin1Char('0')).arg(sendings);
        ctx.emitActivityEvent("OnReceiveFile", {sender, file}, at);
    }
}

// ---------------------------------------------------------------- Message

void messageStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const QList<int> keys = parseIdList(argText(ctx, 0), 1, 65535).value_or(QList<int>{});
    QStringList ok, failed;
    QList<int> reached;
    qint64 at = 0;
    for (int id : keys) {
        const bool present = ctx.bus.hasKeypad(id);
        at += randomIn(ctx.bus, 20, 60) + (present ? 0 : kRetryMs);
        ctx.emitActivityEvent("OnKeyStatus", {id, present ? 1 : -1}, at);
        (present ? ok : failed).append(QString::number(id));
        if (present)
            reached.append(id);
    }
    at += 10;
    setSummaryLater(ctx, "DownloadErrorKeyIDs", failed.join(QLatin1Char(',')), at);
    setSummaryLater(ctx, "DownloadSuccessKeyIDs", ok.join(QLatin1Char(',')), at);
    ctx.emitActivityEvent("OnKeyStatus", {0, 0}, at);
    demoReplies(ctx, reached, at);
}

QStringList serialList(const QString &text)
{
    QStringList out;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const QString sn = piece.trimmed();
        if (!sn.isEmpty() && !out.contains(sn))
            out.append(sn);
        if (out.size() >= 65535)
            break;
    }
    return out;
}

void messageStartSN(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    QStringList ok, failed;
    QList<int> reached;
    qint64 at = 0;
    for (const QString &sn : serialList(argText(ctx, 0))) {
        const int id = basesim::keypadOfActivitySerial(sn);
        const bool present = id > 0 && ctx.bus.hasKeypad(id);
        at += randomIn(ctx.bus, 20, 60) + (present ? 0 : kRetryMs);
        ctx.emitActivityEvent("OnKeyStatusSN", {sn, present ? 1 : -1}, at);
        (present ? ok : failed).append(sn);
        if (present)
            reached.append(id);
    }
    at += 10;
    setSummaryLater(ctx, "DownloadErrorKeySNs", failed.join(QLatin1Char(',')), at);
    setSummaryLater(ctx, "DownloadSuccessKeySNs", ok.join(QLatin1Char(',')), at);
    ctx.emitActivityEvent("OnKeyStatusSN", {QStringLiteral("0"), 0}, at);
    demoReplies(ctx, reached, at);
}

void messageStop(CallContext &ctx)
{
    // Sending ends: reports and answers still due are dropped, those of the
    // shareholder information too.
    ctx.beginActivity();
    basesim::bumpGeneration(ctx.base, QStringLiteral("Message.Shareholder"));
}

// Fixed prompts 1 and 2 exist on the keypads; a present keypad shows a
// known prompt (1) or refuses an unknown one (0); a missing keypad fails (-1).
int displayStatus(const CallContext &ctx, int keyId, int fixedType)
{
    if (keyId <= 0 || !ctx.bus.hasKeypad(keyId))
        return -1;
    return fixedType == 1 || fixedType == 2 ? 1 : 0;
}

void messageDisplayFixed(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const int keyId = argInt(ctx, 0);
    const int status = displayStatus(ctx, keyId, argInt(ctx, 1));
    ctx.emitEvent("OnDisplayFixedStatus", {keyId, status}, status < 0 ? kRetryMs : 20);
}

void messageDisplayFixedSN(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const QString sn = argText(ctx, 0);
    const int status = displayStatus(ctx, basesim::keypadOfActivitySerial(sn), argInt(ctx, 1));
    ctx.emitEvent("OnDisplayFixedStatusSN", {sn, status}, status < 0 ? kRetryMs : 20);
}

// ---------------------------------------------------------------- Request

// One request (or the chair's answer to one), then the next one, for as
// long as request reporting keeps the generation it was switched on with.
void requestTick(VirtualBus *bus, QPointer<DeviceSession> session, int baseId, int generation, int count)
{
    VirtualBase *base = bus->base(baseId);
    if (!session || !base || base->generation.value(Request::kClassId) != generation)
        return;
    const CallContext ctx{*bus, *session, *base, Request::kClassId, -1, QStringLiteral("Request.Enabled"), {}, {}};
    const QList<int> demo = ctx.demoKeypads();
    if (!demo.isEmpty()) {
        const QString tag = QString::number(baseId);
        const bool sn = basesim::isCrs2(*session);
        const int keyId = demo.at(randomIn(*bus, 0, int(demo.size()) - 1));
        if (count % 4 == 3) {
            // The chair (the lowest demo keypad) grants (1) or refuses (2) the floor to a keypad.
            const int chair = *std::min_element(demo.cbegin(), demo.cend());
            const Value who = sn ? Value(basesim::activitySerial(chair)) : Value(chair);
            ctx.emitActivityEvent(sn ? "OnChairControlSN" : "OnChairControl",
                                  {tag, who, randomIn(*bus, 1, 2), QString::number(keyId)});
        } else {
            // Service, speaking or a question; the data is the running request number.
            const Value who = sn ? Value(basesim::activitySerial(keyId)) : Value(keyId);
            ctx.emitActivityEvent(sn ? "OnKeyStatusSN" : "OnKeyStatus",
                                  {tag, who, randomIn(*bus, 1, 3), QString::number(count + 1)});
        }
    }
    const int gap = randomIn(*bus, kRequestGapMinMs, kRequestGapMaxMs);
    bus->clock().schedule(gap, [bus, session, baseId, generation, count]() {
        requestTick(bus, session, baseId, generation, count + 1);
    });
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
    ctx.base.settings.insert(QStringLiteral("Request.Enabled"), Bool16(on));
    const int generation = ctx.beginActivity();
    if (!on || !firstBase(ctx))
        return;
    const int gap = randomIn(ctx.bus, kRequestGapMinMs, kRequestGapMaxMs);
    VirtualBus *bus = &ctx.bus;
    QPointer<DeviceSession> session(&ctx.session);
    const int baseId = ctx.base.id;
    ctx.bus.clock().schedule(gap, [bus, session, baseId, generation]() { requestTick(bus, session, baseId, generation, 0); });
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
}

} // namespace sdk::sim
