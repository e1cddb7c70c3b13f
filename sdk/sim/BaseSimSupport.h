#pragma once
// Small pieces every family of the virtual base station shares: reading
// call arguments, random numbers, the hardware identity of keypads.

#include "sdk/sim/VirtualBus.h"

#include <QStringList>

namespace sdk::sim::basesim {

// ---- call arguments (a call is checked against its declaration before any
// family sees it; an index out of range reads as the default)
int argInt(const CallContext &ctx, int index, int def = 0);
QString argText(const CallContext &ctx, int index);
QStringList argList(const CallContext &ctx, int index);

// True when a call naming base station `baseId` is meant for this one (0: all).
inline bool addressed(const CallContext &ctx, int baseId)
{
    return baseId == 0 || baseId == ctx.base.id;
}

inline bool inRange(qint64 v, qint64 lo, qint64 hi)
{
    return v >= lo && v <= hi;
}

// A random whole number in [lo, hi] from the bus's seeded generator.
int randomIn(VirtualBus &bus, int lo, int hi);
inline int randomIn(const CallContext &ctx, int lo, int hi) { return randomIn(ctx.bus, lo, hi); }

// The base station's number as activity events carry it (BaseTag).
inline QString baseTag(const CallContext &ctx) { return QString::number(ctx.base.id); }

// A keypad's identity in an event: its serial number under CRS2, else its number.
inline Value keypadId(const CallContext &ctx, const Keypad &k)
{
    return ctx.isCrs2() ? Value(k.serialText()) : Value(k.number);
}

// Sets a read-only property of the calling object's class on the host (a
// summary such as DownloadSuccessKeyIDs) after delayMs, unless the
// generation of `lane` changed in the meantime.
void setPropertyLater(const CallContext &ctx, const QString &property, const Value &value, qint64 delayMs,
                      Lane lane = Lane::Activity, int index = 0);

// The base station's clock ("hh:mm:ss"), as BaseManage.SetBaseTime left it;
// it runs with virtual time.
QString baseTimeOfDay(const CallContext &ctx);

// Battery and signal of a keypad move on a little (each report).
void driftHealth(VirtualBus &bus, Keypad &k);

// How long a keypad switched off remotely stays silent (its holder then
// switches it on again), unless it pairs or is switched on by hand first.
constexpr qint64 kKeypadOffMs = 60000;

// Hardware information of keypads.
constexpr int kKeyHModel = 5;
constexpr int kKeyHVer = 21;  // "2.1"
constexpr int kKeySVer = 318; // "3.18"
QString keyHVerText();
QString keySVerText();

} // namespace sdk::sim::basesim
