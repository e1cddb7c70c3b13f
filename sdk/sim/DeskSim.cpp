// Desk name plates and data collectors on the virtual base station. Both are
// devices addressed by number like keypads: a number the hall knows (a
// keypad switched on and paired to an attached base station, or one of the
// demo keypads) answers; number 0 addresses every device of the room (the
// demo keypads). Their reports carry no base tag: the first attached base
// station sends them all, so each device answers once.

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
    QList<int> room = QList<int>(ctx.session.demoNumbers().cbegin(), ctx.session.demoNumbers().cend());
    std::sort(room.begin(), room.end());
    if (id == 0)
        return room;
    if (id > 0 && (ctx.reachable(ctx.hall().keypadNumbered(id)) || room.contains(id)))
        return {id};
    return {};
}

const QString &orZeros(const QString &lamps)
{
    static const QString zeros(kPlateLamps, QLatin1Char('0'));
    return lamps.isEmpty() ? zeros : lamps;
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
    const DeskPlate &p = ctx.base.plates[plate];
    ctx.emitEvent("OnLampConfig", {plate, p.mode, p.mode1, orZeros(p.lamps)}, ctx.bus.latency());
}

void reportLamps(const CallContext &ctx, int plate, int mode, int mode1, const QString &lamps)
{
    ctx.emitEvent("OnLampSwitchStatus", {plate, mode, mode1, lamps}, ctx.bus.latency());
}

void lampGetConfig(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    for (int plate : devicesFor(ctx, argInt(ctx, 0)))
        reportConfig(ctx, plate);
}

// The stored settings are what LampSwitchConfig shows later.
void lampSetConfig(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    const QString lamps = lampText(argText(ctx, 3), kPlateLamps);
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        DeskPlate &p = ctx.base.plates[plate];
        p.mode = argInt(ctx, 1);
        p.mode1 = argInt(ctx, 2);
        p.lamps = lamps;
        reportConfig(ctx, plate);
    }
}

void lampSwitch(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    const QString lamps = lampText(argText(ctx, 3), kPlateLamps);
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.base.plates[plate].shown = lamps;
        reportLamps(ctx, plate, argInt(ctx, 1), argInt(ctx, 2), lamps);
    }
}

void lampSwitchConfig(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        DeskPlate &p = ctx.base.plates[plate];
        p.shown = orZeros(p.lamps);
        reportLamps(ctx, plate, p.mode, p.mode1, p.shown);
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
    if (!ctx.firstAttached() || perBoard < 1 || perBoard > 255 || zone < 0 || zone > 255)
        return;
    const QString status = lampText(argText(ctx, 2), kZoneChannels);
    const qint64 zoneFirst = qint64(zone) * kZoneChannels + 1;
    const qint64 zoneLast = zoneFirst + kZoneChannels - 1;
    for (int board : devicesFor(ctx, 0)) {
        const qint64 first = qint64(board - 1) * perBoard + 1;
        const qint64 last = first + perBoard - 1;
        if (last < zoneFirst || first > zoneLast)
            continue;
        QString &lamps = ctx.base.plates[board].board;
        if (lamps.size() != perBoard)
            lamps = QString(perBoard, QLatin1Char('0'));
        const QString before = lamps;
        for (qint64 c = std::max(first, zoneFirst); c <= std::min(last, zoneLast); ++c)
            lamps[int(c - first)] = status.at(int(c - zoneFirst));
        if (lamps != before)
            reportLamps(ctx, board, 0, zone, lamps);
    }
}

// The plate confirms with its lamp settings; the sync mode is kept.
void lampSyncKey(CallContext &ctx)
{
    const int mode = argInt(ctx, 1);
    if (!ctx.firstAttached() || (mode != 0 && mode != 1))
        return;
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.base.plates[plate].syncKey = mode;
        reportConfig(ctx, plate);
    }
}

// ---------------------------------------------------------------- timing

// Reports the end of the running count after `leftMs`, unless the timing of
// the plate changes first.
void armTimeUp(CallContext &ctx, int plate, qint64 leftMs)
{
    ctx.base.bumpGeneration(ctx.classId, Lane::DeskTime, plate);
    DeskPlate &p = ctx.base.plates[plate];
    p.running = true;
    p.startedAt = ctx.now();
    p.leftMs = leftMs;
    ctx.emitInLane(Lane::DeskTime, plate, "OnTimeStatus", {plate, kStatusTimeUp}, ctx.bus.latency() + leftMs);
}

void stopCount(CallContext &ctx, int plate)
{
    ctx.base.bumpGeneration(ctx.classId, Lane::DeskTime, plate);
    ctx.base.plates[plate].running = false;
}

// TimeMode: 0 leave timing, 1 count up, 2 count down, 3 pause, 4 continue,
// 5 static display, 6 manual count up, 7 manual countdown, 8 no manual timing.
void setTime(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    const int mode = argInt(ctx, 1);
    const int limit = argInt(ctx, 4);
    const bool valid = mode >= 0 && mode <= 8 && argInt(ctx, 2) >= 0 && argInt(ctx, 2) <= 2 && argInt(ctx, 3) >= 0
                       && argInt(ctx, 3) <= 1 && limit >= 0 && limit <= kMaxTimeLimit;
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        ctx.emitEvent("OnTimeStatus", {plate, valid ? kStatusAccepted : kStatusRefused}, ctx.bus.latency());
        if (!valid)
            continue;
        DeskPlate &p = ctx.base.plates[plate];
        switch (mode) {
        case 1:
        case 2:
            p.counting = mode;
            if (mode == 2 || limit > 0)
                armTimeUp(ctx, plate, qint64(limit) * 1000);
            else
                stopCount(ctx, plate); // counting up without a limit never ends
            break;
        case 3:
            if (p.running) {
                const qint64 left = p.leftMs - (ctx.now() - p.startedAt);
                stopCount(ctx, plate);
                p.leftMs = std::max<qint64>(0, left);
                p.paused = true;
            }
            break;
        case 4:
            if (!p.running && p.paused) {
                p.paused = false;
                armTimeUp(ctx, plate, p.leftMs);
            }
            break;
        default:
            stopCount(ctx, plate);
            p.paused = false;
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
    if (!ctx.firstAttached())
        return;
    const int scoreMode = argInt(ctx, 1);
    const int showMode = argInt(ctx, 2);
    const int flash = argInt(ctx, 4);
    static const QRegularExpression leds(QStringLiteral("^[01][01]$"));
    const bool valid = scoreMode >= 0 && scoreMode <= 3 && showMode >= 0 && showMode <= 2 && (flash == 0 || flash == 1)
                       && leds.match(argText(ctx, 5)).hasMatch() && (scoreMode == 3 || scoreFits(argText(ctx, 3)));
    for (int plate : devicesFor(ctx, argInt(ctx, 0))) {
        if (valid) {
            DeskPlate &p = ctx.base.plates[plate];
            if (scoreMode != 3)
                p.score = argText(ctx, 3).trimmed();
            p.leds = argText(ctx, 5);
        }
        ctx.emitEvent("OnScoreStatus", {plate, valid ? kStatusAccepted : kStatusRefused}, ctx.bus.latency());
    }
}

// ---------------------------------------------------------------- data collectors

// Channel readings of a collector: eight 12-bit values that wander a little
// between readings, joined by ",".
QString channelData(CallContext &ctx, int collector)
{
    QList<int> &channels = ctx.base.collectors[collector].channels;
    if (channels.size() != kChannels) {
        channels.clear();
        for (int ch = 1; ch <= kChannels; ++ch)
            channels.append(400 + (collector * 97 + ch * 389) % 3200);
    }
    QStringList values;
    for (int &v : channels) {
        v = std::clamp(v + randomIn(ctx.bus, -40, 40), 0, 4095);
        values.append(QString::number(v));
    }
    return values.join(QLatin1Char(','));
}

void resetCapture(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    for (int collector : devicesFor(ctx, argInt(ctx, 0))) {
        // A reset ends a timed transfer and starts the readings afresh.
        ctx.base.bumpGeneration(ctx.classId, Lane::Capture, collector);
        ctx.base.collectors.remove(collector);
        ctx.emitEvent("OnResetCaptureStatus", {collector, kStatusAccepted}, ctx.bus.latency());
    }
}

void directTransfer(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    for (int collector : devicesFor(ctx, argInt(ctx, 0)))
        ctx.emitEvent("OnDirectTransfer", {collector, kStatusAccepted, channelData(ctx, collector)}, ctx.bus.latency());
}

void timedReading(CallContext &ctx, int collector, int interval)
{
    ctx.emitEvent("OnTimeTransfer", {collector, interval, kStatusAccepted, channelData(ctx, collector)});
    scheduleStep(ctx, Lane::Capture, collector, qint64(interval) * 100,
                 [collector, interval](CallContext &next) { timedReading(next, collector, interval); });
}

// Interval in 100 ms: the collector sends its readings at that pace until a
// new interval, interval 0 (which it confirms with empty data) or a reset.
void timeTransfer(CallContext &ctx)
{
    if (!ctx.firstAttached())
        return;
    const int interval = argInt(ctx, 1);
    for (int collector : devicesFor(ctx, argInt(ctx, 0))) {
        if (interval < 0 || interval > kMaxInterval) {
            ctx.emitEvent("OnTimeTransfer", {collector, interval, kStatusRefused, QString()}, ctx.bus.latency());
            continue;
        }
        ctx.base.bumpGeneration(ctx.classId, Lane::Capture, collector);
        if (interval == 0) {
            ctx.emitEvent("OnTimeTransfer", {collector, 0, kStatusAccepted, QString()}, ctx.bus.latency());
            continue;
        }
        scheduleStep(ctx, Lane::Capture, collector, ctx.bus.latency() + qint64(interval) * 100,
                     [collector, interval](CallContext &next) { timedReading(next, collector, interval); });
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
