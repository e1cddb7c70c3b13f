// Desk name plates and data collectors on the virtual base station. Both are
// devices addressed by number like keypads: a number the base station knows
// (the bus's keypads or the room's demo list) answers; number 0 addresses
// every device of the room (the link's demo keypad list). They are reached
// through the first attached base station only, so each answers once.

#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/SimSchedule.h"

#include <QRegularExpression>

#include <algorithm>

namespace sdk::sim {

using namespace basesim;

namespace {

constexpr int kStatusAccepted = 0;
constexpr int kStatusRefused = 1;
// OnTimeStatus: the count-up reached its limit or the countdown ran out.
constexpr int kStatusTimeUp = 2;

constexpr int kPlateLamps = 32;
constexpr int kZoneChannels = 128;
constexpr int kMaxTimeLimit = 15359;  // 255 minutes 59 seconds
constexpr int kMaxInterval = 9216000; // 256 hours in 100 ms
constexpr int kChannels = 8;

// The devices a command for `id` reaches: the room for 0, else that device when it exists.
QList<int> devicesFor(const CallContext &ctx, int id)
{
    const QList<int> room = roomKeypads(ctx.session);
    if (id == 0)
        return room;
    if (id > 0 && (ctx.bus.hasKeypad(id) || room.contains(id)))
        return {id};
    return {};
}

QString key(const char *family, int id, const char *what)
{
    return QStringLiteral("%1.%2.%3").arg(QLatin1String(family)).arg(id).arg(QLatin1String(what));
}

// A lamp status as the plate keeps it: `n` characters "1" (on) or "0".
QString lampText(const QString &status, int n)
{
    QString out(n, QLatin1Char('0'));
    for (int i = 0; i < n && i < status.size(); ++i) {
        if (status.at(i) == QLatin1Char('1'))
            out[i] = QLatin1Char('1');
    }
    return out;
}

// ---------------------------------------------------------------- lamps

void reportConfig(const CallContext &ctx, int plate)
{
    ctx.emitEvent("OnLampConfig", {plate, intSetting(ctx.base, key("Desk", plate, "Mode"), 0),
                                   intSetting(ctx.base, key("Desk", plate, "Mode1"), 0),
                                   textSetting(ctx.base, key("Desk", plate, "Lamps"), QString(kPlateLamps, QLatin1Char('0')))},
                  ctx.bus.latency());
}

void reportLamps(const CallContext &ctx, int plate, int mode, int mode1, const QString &lamps)
{
    ctx.emitEvent("OnLampSwitchStatus", {plate, mode, mode1, lamps}, ctx.bus.latency());
}

void lampGetConfig(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    for (int plate : devicesFor(ctx, argInt(ctx, 0)))
        reportConfig(ctx, plate);
}

// The stored settings are what LampSwitchConfig shows later.
void lampSetConfig(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const QString lamps = lampText(argText(ctx, 3), kPlateLamps);
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.base.settings.insert(key("Desk", plate, "Mode"), Value(argInt(ctx, 1)));
        ctx.base.settings.insert(key("Desk", plate, "Mode1"), Value(argInt(ctx, 2)));
        ctx.base.settings.insert(key("Desk", plate, "Lamps"), Value(lamps));
        reportConfig(ctx, plate);
    }
}

void lampSwitch(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const QString lamps = lampText(argText(ctx, 3), kPlateLamps);
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.base.settings.insert(key("Desk", plate, "Shown"), Value(lamps));
        reportLamps(ctx, plate, argInt(ctx, 1), argInt(ctx, 2), lamps);
    }
}

void lampSwitchConfig(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        const QString lamps = textSetting(ctx.base, key("Desk", plate, "Lamps"), QString(kPlateLamps, QLatin1Char('0')));
        ctx.base.settings.insert(key("Desk", plate, "Shown"), Value(lamps));
        reportLamps(ctx, plate, intSetting(ctx.base, key("Desk", plate, "Mode"), 0),
                    intSetting(ctx.base, key("Desk", plate, "Mode1"), 0), lamps);
    }
}

// Group control: zone z covers the channels z*128+1 .. z*128+128 of the
// lamp-control boards, board b (the plate numbered b) driving the channels
// (b-1)*KeyLamps+1 .. b*KeyLamps. A board answers with its own channels, and
// only when they change: the repetitions the host sends for safety are quiet.
void lampSwitchZone(CallContext &ctx)
{
    const int perBoard = argInt(ctx, 0);
    const int zone = argInt(ctx, 1);
    if (!firstBase(ctx) || perBoard < 1 || perBoard > 255 || zone < 0 || zone > 255)
        return;
    const QString status = lampText(argText(ctx, 2), kZoneChannels);
    const qint64 zoneFirst = qint64(zone) * kZoneChannels + 1;
    const qint64 zoneLast = zoneFirst + kZoneChannels - 1;
    for (int board : roomKeypads(ctx.session)) {
        const qint64 first = qint64(board - 1) * perBoard + 1;
        const qint64 last = first + perBoard - 1;
        if (last < zoneFirst || first > zoneLast)
            continue;
        const QString stateKey = key("Desk", board, "Board");
        QString lamps = textSetting(ctx.base, stateKey);
        if (lamps.size() != perBoard)
            lamps = QString(perBoard, QLatin1Char('0'));
        const QString before = lamps;
        for (qint64 c = std::max(first, zoneFirst); c <= std::min(last, zoneLast); ++c)
            lamps[int(c - first)] = status.at(int(c - zoneFirst));
        ctx.base.settings.insert(stateKey, Value(lamps));
        if (lamps != before)
            reportLamps(ctx, board, 0, zone, lamps);
    }
}

// The plate confirms with its lamp settings; the sync mode is kept.
void lampSyncKey(CallContext &ctx)
{
    const int mode = argInt(ctx, 1);
    if (!firstBase(ctx) || (mode != 0 && mode != 1))
        return;
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.base.settings.insert(key("Desk", plate, "SyncKey"), Value(mode));
        reportConfig(ctx, plate);
    }
}

// ---------------------------------------------------------------- timing

qint64 settingMs(const VirtualBase &base, const QString &k)
{
    const auto it = base.settings.constFind(k);
    return it != base.settings.constEnd() && std::holds_alternative<double>(*it) ? qint64(std::get<double>(*it)) : 0;
}

// Reports the end of the running count after `leftMs`, unless the timing of
// the plate changes first.
void armTimeUp(CallContext &ctx, int plate, qint64 leftMs)
{
    const QString what = QStringLiteral("DeskTime.%1").arg(plate);
    const int generation = bumpGeneration(ctx.base, what);
    ctx.base.settings.insert(key("Desk", plate, "Running"), Value(1));
    ctx.base.settings.insert(key("Desk", plate, "StartedAt"), Value(double(virtualNow(ctx.bus))));
    ctx.base.settings.insert(key("Desk", plate, "LeftMs"), Value(double(leftMs)));
    emitWhile(ctx.bus, ctx.session, ctx.base.id, DeskBrand::kClassId, "OnTimeStatus", {plate, kStatusTimeUp},
              ctx.bus.latency() + leftMs, what, generation);
}

void stopCount(CallContext &ctx, int plate)
{
    bumpGeneration(ctx.base, QStringLiteral("DeskTime.%1").arg(plate));
    ctx.base.settings.insert(key("Desk", plate, "Running"), Value(0));
}

// TimeMode: 0 leave timing, 1 count up, 2 count down, 3 pause, 4 continue,
// 5 static display, 6 manual count up, 7 manual countdown, 8 no manual timing.
void setTime(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const int mode = argInt(ctx, 1);
    const int limit = argInt(ctx, 4);
    const bool valid = mode >= 0 && mode <= 8 && argInt(ctx, 2) >= 0 && argInt(ctx, 2) <= 2 && argInt(ctx, 3) >= 0
                       && argInt(ctx, 3) <= 1 && limit >= 0 && limit <= kMaxTimeLimit;
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.emitEvent("OnTimeStatus", {plate, valid ? kStatusAccepted : kStatusRefused}, ctx.bus.latency());
        if (!valid)
            continue;
        const bool running = intSetting(ctx.base, key("Desk", plate, "Running"), 0) != 0;
        switch (mode) {
        case 1:
        case 2:
            ctx.base.settings.insert(key("Desk", plate, "Counting"), Value(mode));
            if (mode == 2 || limit > 0)
                armTimeUp(ctx, plate, qint64(limit) * 1000);
            else
                stopCount(ctx, plate); // counting up without a limit never ends
            break;
        case 3:
            if (running) {
                const qint64 left = settingMs(ctx.base, key("Desk", plate, "LeftMs"))
                                    - (virtualNow(ctx.bus) - settingMs(ctx.base, key("Desk", plate, "StartedAt")));
                stopCount(ctx, plate);
                ctx.base.settings.insert(key("Desk", plate, "LeftMs"), Value(double(std::max<qint64>(0, left))));
                ctx.base.settings.insert(key("Desk", plate, "Paused"), Value(1));
            }
            break;
        case 4:
            if (!running && intSetting(ctx.base, key("Desk", plate, "Paused"), 0) != 0) {
                ctx.base.settings.insert(key("Desk", plate, "Paused"), Value(0));
                armTimeUp(ctx, plate, settingMs(ctx.base, key("Desk", plate, "LeftMs")));
            }
            break;
        default:
            stopCount(ctx, plate);
            ctx.base.settings.insert(key("Desk", plate, "Paused"), Value(0));
            break;
        }
    }
}

// ---------------------------------------------------------------- score

// The display has four digits: a score with more, or a text that is no
// number, is refused unless only the indicator lamps are set (mode 3).
bool scoreFits(const QString &score)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    const QString t = score.trimmed();
    if (!number.match(t).hasMatch())
        return false;
    int digits = 0;
    for (QChar c : t)
        digits += c.isDigit() ? 1 : 0;
    return digits <= 4;
}

void setScore(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const int scoreMode = argInt(ctx, 1);
    const int showMode = argInt(ctx, 2);
    const int flash = argInt(ctx, 4);
    static const QRegularExpression leds(QStringLiteral("^[01][01]$"));
    const bool valid = scoreMode >= 0 && scoreMode <= 3 && showMode >= 0 && showMode <= 2 && (flash == 0 || flash == 1)
                       && leds.match(argText(ctx, 5)).hasMatch() && (scoreMode == 3 || scoreFits(argText(ctx, 3)));
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        if (valid) {
            if (scoreMode != 3)
                ctx.base.settings.insert(key("Desk", plate, "Score"), Value(argText(ctx, 3).trimmed()));
            ctx.base.settings.insert(key("Desk", plate, "LEDs"), Value(argText(ctx, 5)));
        }
        ctx.emitEvent("OnScoreStatus", {plate, valid ? kStatusAccepted : kStatusRefused}, ctx.bus.latency());
    }
}

// ---------------------------------------------------------------- data collectors

// Channel readings of a collector: eight 12-bit values that wander a little
// between readings, joined by ",".
QString channelData(VirtualBus &bus, VirtualBase &base, int collector)
{
    QStringList values;
    for (int ch = 1; ch <= kChannels; ++ch) {
        const QString k = QStringLiteral("Capture.%1.Ch%2").arg(collector).arg(ch);
        int v = intSetting(base, k, 400 + (collector * 97 + ch * 389) % 3200);
        v = std::clamp(v + randomIn(bus, -40, 40), 0, 4095);
        base.settings.insert(k, Value(v));
        values.append(QString::number(v));
    }
    return values.join(QLatin1Char(','));
}

QString captureGeneration(int collector)
{
    return QStringLiteral("Capture.%1").arg(collector);
}

void resetCapture(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    for (int collector : devicesFor(ctx, argInt(ctx, 0))) {
        // A reset ends a timed transfer and starts the readings afresh.
        bumpGeneration(ctx.base, captureGeneration(collector));
        for (int ch = 1; ch <= kChannels; ++ch)
            ctx.base.settings.remove(QStringLiteral("Capture.%1.Ch%2").arg(collector).arg(ch));
        ctx.emitEvent("OnResetCaptureStatus", {collector, kStatusAccepted}, ctx.bus.latency());
    }
}

void directTransfer(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    for (int collector : devicesFor(ctx, argInt(ctx, 0)))
        ctx.emitEvent("OnDirectTransfer", {collector, kStatusAccepted, channelData(ctx.bus, ctx.base, collector)},
                      ctx.bus.latency());
}

void timedReading(CallContext &ctx, int collector, int interval, int generation)
{
    ctx.emitEvent("OnTimeTransfer", {collector, interval, kStatusAccepted, channelData(ctx.bus, ctx.base, collector)});
    const QString what = captureGeneration(collector);
    scheduleStep(ctx.bus, ctx.session, ctx.base.id, ctx.classId, qint64(interval) * 100,
                 [what, generation](VirtualBase &base) { return intSetting(base, QStringLiteral("Gen.") + what, 0) == generation; },
                 [collector, interval, generation](CallContext &next) { timedReading(next, collector, interval, generation); });
}

// Interval in 100 ms: the collector sends its readings at that pace until a
// new interval, interval 0 (which it confirms with empty data) or a reset.
void timeTransfer(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const int interval = argInt(ctx, 1);
    for (int collector : devicesFor(ctx, argInt(ctx, 0))) {
        if (interval < 0 || interval > kMaxInterval) {
            ctx.emitEvent("OnTimeTransfer", {collector, interval, kStatusRefused, QString()}, ctx.bus.latency());
            continue;
        }
        const QString what = captureGeneration(collector);
        const int generation = bumpGeneration(ctx.base, what);
        if (interval == 0) {
            ctx.emitEvent("OnTimeTransfer", {collector, 0, kStatusAccepted, QString()}, ctx.bus.latency());
            continue;
        }
        scheduleStep(ctx.bus, ctx.session, ctx.base.id, ctx.classId, ctx.bus.latency() + qint64(interval) * 100,
                     [what, generation](VirtualBase &base) { return intSetting(base, QStringLiteral("Gen.") + what, 0) == generation; },
                     [collector, interval, generation](CallContext &next) { timedReading(next, collector, interval, generation); });
    }
}

} // namespace

void registerDeskHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("DeskBrand.LampGetConfig"), lampGetConfig);
    table.insert(QStringLiteral("DeskBrand.LampSetConfig"), lampSetConfig);
    table.insert(QStringLiteral("DeskBrand.LampSwitch"), lampSwitch);
    table.insert(QStringLiteral("DeskBrand.LampSwitchConfig"), lampSwitchConfig);
    table.insert(QStringLiteral("DeskBrand.LampSwitchZone"), lampSwitchZone);
    table.insert(QStringLiteral("DeskBrand.LampSyncKey"), lampSyncKey);
    table.insert(QStringLiteral("DeskBrand.SetTime"), setTime);
    table.insert(QStringLiteral("DeskBrand.SetScore"), setScore);
    table.insert(QStringLiteral("DataCapture.ResetCapture"), resetCapture);
    table.insert(QStringLiteral("DataCapture.SetDirectTransfer"), directTransfer);
    table.insert(QStringLiteral("DataCapture.SetTimeTransfer"), timeTransfer);
}

} // namespace sdk::sim
