// Keypad hardware on the virtual base station: hardware monitoring while it
// is enabled, and the hardware test in its four modes (status reports,
// simulated key presses, serial-number logins, attendance gates).
//
// The answering keypads of each base station take part, under their own
// base station. Under the CRS2 protocol keypads are reported by serial
// number. Battery and signal are the keypads' own (the hall's records).

#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/SimSchedule.h"


#include <algorithm>

namespace sdk::sim {

using namespace basesim;

namespace {

constexpr int kProtocolCrs = 1;

// Hardware monitoring: one report of every demo keypad per round.
constexpr qint64 kMonitorRoundMs = 3000;
// Hardware test, status mode: one report of every keypad per round.
constexpr qint64 kStatusRoundMs = 2000;
// Attendance: each keypad passes a gate once per round, at a random moment
// of the round's first two seconds.
constexpr qint64 kPassRoundMs = 3000;
constexpr qint64 kPassWindowMs = 2000;
// Serial-number logins are spread over about this much time.
constexpr qint64 kLoginWindowMs = 2000;

QString tagOf(const CallContext &ctx)
{
    return baseTag(ctx);
}

// ---------------------------------------------------------------- keypad health

// What a keypad reports about itself.
struct Health {
    int input = 0;     // 0 not pressed since the start, 1 not submitted, 2 submitted, -1 offline
    int charge = 0;    // 0 not charging, 1 charging
    double volts = 3;  // battery voltage
    int rf = 0;        // signal strength, 0..100
};

// The keypad's next report; its battery and signal move on in the hall.
Health nextHealth(VirtualBus &bus, Keypad &k)
{
    driftHealth(bus, k);
    bus.touchKeypad(k.slot);
    Health h;
    h.charge = k.charging ? 1 : 0;
    h.volts = k.millivolts / 1000.0;
    h.rf = k.signal;
    const int roll = randomIn(bus, 0, 99);
    h.input = roll < 4 ? -1 : roll < 25 ? 0 : roll < 55 ? 1 : 2;
    if (h.input == -1)
        h.rf = 0; // heard through a neighbour's report only
    return h;
}

// ---------------------------------------------------------------- hardware monitoring

void monitorRound(CallContext &ctx, int round)
{
    const QList<Keypad *> keys = ctx.answeringKeypads();
    const bool bySerial = ctx.isCrs2();
    const QString tag = tagOf(ctx);
    const qint64 spacing = keys.isEmpty() ? 0 : std::max<qint64>(1, kMonitorRoundMs / (keys.size() + 1));
    qint64 at = 0;
    for (Keypad *k : keys) {
        at += spacing;
        const Health h = nextHealth(ctx.bus, *k);
        const QString sn = k->serialText();
        if (!bySerial) {
            ctx.emitActivityEvent("OnKeyStatus", {tag, k->number, h.input, h.charge, h.volts, h.rf}, at);
        } else if (round % 4 == 3) {
            // Now and then a keypad also tells its model and versions.
            ctx.emitActivityEvent("OnKeyMonitorStatusSN2", {tag, sn, kKeyHModel, keyHVerText(), keySVerText(), h.volts, h.rf}, at);
        } else {
            const double keyTime = double(round * kMonitorRoundMs + at) / 1000.0;
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, sn, h.input, h.charge, h.volts, h.rf, keyTime}, at);
        }
    }
    scheduleInActivity(ctx, kMonitorRoundMs, [round](CallContext &next) { monitorRound(next, round + 1); });
}

// HardwareMonitor.Enabled reached the base station: reports start or end.
void monitorEnabled(CallContext &ctx)
{
    const Value v = ctx.args.isEmpty() ? ctx.property("Enabled") : ctx.args.first();
    bool on = false;
    if (const Bool16 *b = std::get_if<Bool16>(&v))
        on = bool(*b);
    else if (const int *i = std::get_if<int>(&v))
        on = *i != 0;
    ctx.base.monitorEnabled = on;
    if (!on) {
        ctx.stopActivity();
        return;
    }
    ctx.startActivity();
    scheduleInActivity(ctx, ctx.bus.latency(), [](CallContext &next) { monitorRound(next, 0); });
}

// ---------------------------------------------------------------- hardware test

// Mode 0: every keypad reports its state each round. CRS2 keypads report by
// serial number and every third round their hardware (with the send position
// when it was asked for); CRS keypads give number and serial number.
void statusRound(CallContext &ctx, int round, int protocolType, bool sendPos)
{
    const QList<Keypad *> keys = ctx.answeringKeypads();
    const QString tag = tagOf(ctx);
    const qint64 spacing = keys.isEmpty() ? 0 : std::max<qint64>(1, kStatusRoundMs / (keys.size() + 1));
    qint64 at = 0;
    int slot = 0;
    for (Keypad *k : keys) {
        at += spacing;
        ++slot;
        const Health h = nextHealth(ctx.bus, *k);
        const int key = k->number;
        const QString sn = k->serialText();
        if (protocolType == 4) {
            if (round % 3 == 2 && sendPos)
                ctx.emitActivityEvent("OnKeyMonitorStatusSN3", {tag, sn, kKeyHModel, keyHVerText(), keySVerText(), h.volts, h.rf, slot}, at);
            else if (round % 3 == 2)
                ctx.emitActivityEvent("OnKeyMonitorStatusSN2", {tag, sn, kKeyHModel, keyHVerText(), keySVerText(), h.volts, h.rf}, at);
            else
                ctx.emitActivityEvent("OnKeyMonitorStatusSN", {tag, sn, h.input, h.charge, h.volts, h.rf,
                                                                double(round * kStatusRoundMs + at) / 1000.0}, at);
        } else if (protocolType == kProtocolCrs) {
            ctx.emitActivityEvent("OnKeyMonitorStatusIDAndSN", {tag, key, h.input, h.charge, h.volts, h.rf, sn}, at);
        } else {
            ctx.emitActivityEvent("OnKeyMonitorStatus", {tag, key, h.input, h.charge, h.volts, h.rf}, at);
        }
    }
    scheduleInActivity(ctx, kStatusRoundMs,
                       [round, protocolType, sendPos](CallContext &next) { statusRound(next, round + 1, protocolType, sendPos); });
}

// Mode 1: every keypad presses its keys 1, 2, ... 9, 0 in turn, the first
// after FirstCommitTime seconds, then every IntervalCommitTime seconds
// (0: one press only). Key times count from the Start.
void pressRound(CallContext &ctx, int press, qint64 sinceStartMs, qint64 intervalMs, bool bySerial)
{
    const QString tag = tagOf(ctx);
    const QString value = QString::number((press + 1) % 10);
    for (Keypad *k : ctx.answeringKeypads()) {
        const qint64 jitter = randomIn(ctx.bus, 0, 150);
        const double keyTime = double(sinceStartMs + jitter) / 1000.0;
        if (bySerial)
            ctx.keypadAnswers(*k, "OnKeyTestStatusSN", {tag, k->serialText(), value, keyTime}, jitter, value);
        else
            ctx.keypadAnswers(*k, "OnKeyTestStatus", {tag, k->number, value}, jitter, value);
    }
    if (intervalMs <= 0)
        return;
    scheduleInActivity(ctx, intervalMs, [press, sinceStartMs, intervalMs, bySerial](CallContext &next) {
        pressRound(next, press + 1, sinceStartMs + intervalMs, intervalMs, bySerial);
    });
}

// Mode 2: each keypad logs in once with its serial number and gets its
// number; CRS2 keypads tell their hardware right after.
void serialLogins(CallContext &ctx)
{
    const QString tag = tagOf(ctx);
    const bool crs2 = ctx.isCrs2();
    for (const CallContext::Slot &s : ctx.answerSchedule(kLoginWindowMs)) {
        Keypad &k = *s.keypad;
        Health h = nextHealth(ctx.bus, k);
        h.input = 0; // logged in, nothing pressed yet
        const QString sn = k.serialText();
        ctx.emitActivityEvent("OnKeyMonitorStatusIDAndSN", {tag, k.number, h.input, h.charge, h.volts, h.rf, sn}, s.at);
        if (crs2)
            ctx.emitActivityEvent("OnKeyMonitorStatusSN2", {tag, sn, kKeyHModel, keyHVerText(), keySVerText(), h.volts, h.rf}, s.at + 1);
    }
}


// Mode 3: the keypads beacon SendTimesPerSecond times a second at radio power
// RFPower (0..1000) and walk through the gates; a keypad that never beacons is
// never seen. Each pass is reported by the reader that heard it (with its
// signal strength and the time of day) and by the gate (with the battery,
// the direction 1 in / 0 out, and the seconds since the keypad's last pass).
void passRound(CallContext &ctx, int sendsPerSecond, int rfPower)
{
    if (sendsPerSecond > 0) {
        const QString tag = tagOf(ctx);
        for (Keypad *k : ctx.answeringKeypads()) {
            const qint64 at = randomIn(ctx.bus, 0, int(kPassWindowMs) - 1);
            const int gate = randomIn(ctx.bus, 1, 3);
            const int reader = randomIn(ctx.bus, 1, 2);
            const int rssi = std::clamp(-95 + rfPower / 20 + randomIn(ctx.bus, -6, 6), -100, -30);
            const int count = k->passes;
            const qint64 passAt = ctx.now() + at;
            const int seconds = count == 0 ? 0 : int((passAt - k->lastPassAt) / 1000);
            k->passes = count + 1;
            k->lastPassAt = passAt;
            const Health h = nextHealth(ctx.bus, *k);
            const QString sn = k->serialText();
            ctx.emitActivityEvent("OnAttendanceLocationSN", {tag, sn, gate, reader, rssi, baseTimeOfDay(ctx)}, at);
            ctx.emitActivityEvent("OnAttendanceLocationSN2", {tag, sn, gate, reader, h.volts, count % 2 == 0 ? 1 : 0, seconds}, at + 1);
        }
    }
    scheduleInActivity(ctx, kPassRoundMs, [sendsPerSecond, rfPower](CallContext &next) { passRound(next, sendsPerSecond, rfPower); });
}

void testStart(CallContext &ctx)
{
    ctx.startActivity();
    if (ctx.answeringKeypads().isEmpty())
        return;
    const qint64 latency = ctx.bus.latency();
    switch (ctx.intProperty("Mode")) {
    case 0: {
        const int protocolType = ctx.protocol();
        const bool sendPos = ctx.intProperty("IsGetSendPos") != 0;
        scheduleInActivity(ctx, latency, [protocolType, sendPos](CallContext &next) { statusRound(next, 0, protocolType, sendPos); });
        break;
    }
    case 1: {
        const qint64 firstMs = qint64(std::clamp(ctx.intProperty("FirstCommitTime"), 0, 255)) * 1000;
        const qint64 intervalMs = qint64(std::clamp(ctx.intProperty("IntervalCommitTime"), 0, 255)) * 1000;
        const bool bySerial = ctx.isCrs2();
        scheduleInActivity(ctx, latency + firstMs, [firstMs, intervalMs, bySerial](CallContext &next) {
            pressRound(next, 0, firstMs, intervalMs, bySerial);
        });
        break;
    }
    case 2:
        serialLogins(ctx);
        break;
    case 3: {
        const int sends = std::clamp(ctx.intProperty("SendTimesPerSecond", 1), 0, 255);
        const int power = std::clamp(ctx.intProperty("RFPower"), 0, 1000);
        // Pass counts start again with every test.
        for (Keypad *k : ctx.answeringKeypads()) {
            k->passes = 0;
            k->lastPassAt = 0;
        }
        scheduleInActivity(ctx, latency, [sends, power](CallContext &next) { passRound(next, sends, power); });
        break;
    }
    default:
        break; // a mode the keypads do not know: they keep quiet
    }
}

void testStop(CallContext &ctx)
{
    ctx.stopActivity();
}

} // namespace

void registerHardwareHandlers(QHash<QString, CallHandler> &table)
{
    // A property the base station acts on when it changes.
    table.insert(QStringLiteral("HardwareMonitor.Enabled"), monitorEnabled);
    table.insert(QStringLiteral("HardwareTest.Start"), testStart);
    table.insert(QStringLiteral("HardwareTest.Stop"), testStop);
}

} // namespace sdk::sim
