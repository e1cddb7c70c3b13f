// Keypad hardware on the virtual base station: hardware monitoring while it
// is enabled, and the hardware test in its four modes (status reports,
// simulated key presses, serial-number logins, attendance gates).
//
// Only the demo keypads take part, through the first attached base station,
// so each keypad reports once whatever the number of base stations. Under the
// CRS2 protocol keypads are reported by serial number.

#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/SimSchedule.h"

#include <QTime>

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
    return QString::number(ctx.base.id);
}

// ---------------------------------------------------------------- keypad health

// What a keypad reports about itself. The battery drains slowly, now and then
// the keypad sits in its charger, and the signal strength wanders.
struct Health {
    int input = 0;     // 0 not pressed since the start, 1 not submitted, 2 submitted, -1 offline
    int charge = 0;    // 0 not charging, 1 charging
    double volts = 3;  // battery voltage
    int rf = 0;        // signal strength, 0..100
};

QString healthKey(int keyId, const char *what)
{
    return QStringLiteral("Hardware.%1.%2").arg(keyId).arg(QLatin1String(what));
}

// The keypad's next report; its battery and signal are kept on the base station.
Health nextHealth(VirtualBus &bus, VirtualBase &base, int keyId)
{
    int mv = intSetting(base, healthKey(keyId, "mV"), 2950 + (keyId * 37) % 300);
    bool charging = intSetting(base, healthKey(keyId, "Charging"), 0) != 0;
    int rf = intSetting(base, healthKey(keyId, "Rf"), 55 + (keyId * 13) % 35);

    if (charging) {
        mv += randomIn(bus, 8, 25);
        if (mv >= 3300 || randomIn(bus, 0, 9) == 0)
            charging = false;
    } else {
        mv -= randomIn(bus, 0, 4);
        if (mv < 2400 || randomIn(bus, 0, 39) == 0)
            charging = true;
    }
    mv = std::clamp(mv, 2000, 3400);
    rf = std::clamp(rf + randomIn(bus, -8, 8), 15, 100);
    base.settings.insert(healthKey(keyId, "mV"), Value(mv));
    base.settings.insert(healthKey(keyId, "Charging"), Value(charging ? 1 : 0));
    base.settings.insert(healthKey(keyId, "Rf"), Value(rf));

    Health h;
    h.charge = charging ? 1 : 0;
    h.volts = mv / 1000.0;
    h.rf = rf;
    const int roll = randomIn(bus, 0, 99);
    h.input = roll < 4 ? -1 : roll < 25 ? 0 : roll < 55 ? 1 : 2;
    if (h.input == -1)
        h.rf = 0; // heard through a neighbour's report only
    return h;
}

// ---------------------------------------------------------------- hardware monitoring

void monitorRound(CallContext &ctx, int round)
{
    const QList<int> keys = ctx.demoKeypads();
    const bool bySerial = isCrs2(ctx);
    const QString tag = tagOf(ctx);
    const qint64 spacing = keys.isEmpty() ? 0 : std::max<qint64>(1, kMonitorRoundMs / (keys.size() + 1));
    qint64 at = 0;
    for (int key : keys) {
        at += spacing;
        const Health h = nextHealth(ctx.bus, ctx.base, key);
        if (!bySerial) {
            ctx.emitActivityEvent("OnKeyStatus", {tag, key, h.input, h.charge, h.volts, h.rf}, at);
        } else if (round % 4 == 3) {
            // Now and then a keypad also tells its model and versions.
            ctx.emitActivityEvent("OnKeyMonitorStatusSN2", {tag, keypadSerial(key), kKeyHModel, keyHVerText(), keySVerText(),
                                                             h.volts, h.rf}, at);
        } else {
            const double keyTime = double(round * kMonitorRoundMs + at) / 1000.0;
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, keypadSerial(key), h.input, h.charge, h.volts, h.rf, keyTime}, at);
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
    ctx.base.settings.insert(QStringLiteral("HardwareMonitor.Enabled"), Bool16(on));
    ctx.beginActivity();
    if (on && firstBase(ctx))
        scheduleInActivity(ctx, ctx.bus.latency(), [](CallContext &next) { monitorRound(next, 0); });
}

// ---------------------------------------------------------------- hardware test

// Mode 0: every keypad reports its state each round. CRS2 keypads report by
// serial number and every third round their hardware (with the send position
// when it was asked for); CRS keypads give number and serial number.
void statusRound(CallContext &ctx, int round, int protocolType, bool sendPos)
{
    const QList<int> keys = ctx.demoKeypads();
    const QString tag = tagOf(ctx);
    const qint64 spacing = keys.isEmpty() ? 0 : std::max<qint64>(1, kStatusRoundMs / (keys.size() + 1));
    qint64 at = 0;
    int slot = 0;
    for (int key : keys) {
        at += spacing;
        ++slot;
        const Health h = nextHealth(ctx.bus, ctx.base, key);
        const QString sn = keypadSerial(key);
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
    for (int key : ctx.demoKeypads()) {
        const qint64 jitter = randomIn(ctx.bus, 0, 150);
        const double keyTime = double(sinceStartMs + jitter) / 1000.0;
        if (bySerial)
            ctx.emitActivityEvent("OnKeyTestStatusSN", {tag, keypadSerial(key), value, keyTime}, jitter);
        else
            ctx.emitActivityEvent("OnKeyTestStatus", {tag, key, value}, jitter);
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
    QList<int> keys = ctx.demoKeypads();
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, randomIn(ctx.bus, 0, int(i)));
    const QString tag = tagOf(ctx);
    const bool crs2 = isCrs2(ctx);
    const qint64 maxStep = keys.isEmpty() ? 0 : std::max<qint64>(8, kLoginWindowMs / keys.size());
    qint64 at = 0;
    for (int key : std::as_const(keys)) {
        at += randomIn(ctx.bus, int(maxStep / 4), int(maxStep));
        Health h = nextHealth(ctx.bus, ctx.base, key);
        h.input = 0; // logged in, nothing pressed yet
        const QString sn = keypadSerial(key);
        ctx.emitActivityEvent("OnKeyMonitorStatusIDAndSN", {tag, key, h.input, h.charge, h.volts, h.rf, sn}, at);
        if (crs2)
            ctx.emitActivityEvent("OnKeyMonitorStatusSN2", {tag, sn, kKeyHModel, keyHVerText(), keySVerText(), h.volts, h.rf}, at + 1);
    }
}

// The base station's time of day ("hh:mm:ss"), as BaseManage.SetBaseTime left it.
QString baseTimeOfDay(VirtualBus &bus, const VirtualBase &base)
{
    const int setSeconds = intSetting(base, QStringLiteral("Time.Base"), 8 * 3600);
    const auto it = base.settings.constFind(QStringLiteral("Time.SetAt"));
    const double setAt = it != base.settings.constEnd() && std::holds_alternative<double>(*it) ? std::get<double>(*it) : 0.0;
    const qint64 elapsed = (virtualNow(bus) - qint64(setAt)) / 1000;
    return QTime(0, 0).addSecs(int((setSeconds + elapsed) % 86400)).toString(QStringLiteral("hh:mm:ss"));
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
        for (int key : ctx.demoKeypads()) {
            const qint64 at = randomIn(ctx.bus, 0, int(kPassWindowMs) - 1);
            const int gate = randomIn(ctx.bus, 1, 3);
            const int reader = randomIn(ctx.bus, 1, 2);
            const int rssi = std::clamp(-95 + rfPower / 20 + randomIn(ctx.bus, -6, 6), -100, -30);
            const QString passes = healthKey(key, "Passes");
            const QString lastAt = healthKey(key, "LastPassAt");
            const int count = intSetting(ctx.base, passes, 0);
            const qint64 passAt = virtualNow(ctx.bus) + at;
            const auto last = ctx.base.settings.constFind(lastAt);
            const int seconds = count == 0 || last == ctx.base.settings.constEnd() || !std::holds_alternative<double>(*last)
                                    ? 0
                                    : int((passAt - qint64(std::get<double>(*last))) / 1000);
            ctx.base.settings.insert(passes, Value(count + 1));
            ctx.base.settings.insert(lastAt, Value(double(passAt)));
            const Health h = nextHealth(ctx.bus, ctx.base, key);
            const QString sn = keypadSerial(key);
            ctx.emitActivityEvent("OnAttendanceLocationSN", {tag, sn, gate, reader, rssi, baseTimeOfDay(ctx.bus, ctx.base)}, at);
            ctx.emitActivityEvent("OnAttendanceLocationSN2", {tag, sn, gate, reader, h.volts, count % 2 == 0 ? 1 : 0, seconds}, at + 1);
        }
    }
    scheduleInActivity(ctx, kPassRoundMs, [sendsPerSecond, rfPower](CallContext &next) { passRound(next, sendsPerSecond, rfPower); });
}

void testStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx) || ctx.demoKeypads().isEmpty())
        return;
    const qint64 latency = ctx.bus.latency();
    switch (ctx.intProperty("Mode")) {
    case 0: {
        const int protocolType = protocol(ctx);
        const bool sendPos = ctx.intProperty("IsGetSendPos") != 0;
        scheduleInActivity(ctx, latency, [protocolType, sendPos](CallContext &next) { statusRound(next, 0, protocolType, sendPos); });
        break;
    }
    case 1: {
        const qint64 firstMs = qint64(std::clamp(ctx.intProperty("FirstCommitTime"), 0, 255)) * 1000;
        const qint64 intervalMs = qint64(std::clamp(ctx.intProperty("IntervalCommitTime"), 0, 255)) * 1000;
        const bool bySerial = isCrs2(ctx);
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
        for (int key : ctx.demoKeypads()) {
            ctx.base.settings.remove(healthKey(key, "Passes"));
            ctx.base.settings.remove(healthKey(key, "LastPassAt"));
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
    ctx.beginActivity();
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
