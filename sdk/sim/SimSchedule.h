#pragma once
// Periodic behaviour of the virtual base station: steps that run later on
// the simulation clock for as long as an activity (a generation) lasts.

#include "sdk/sim/VirtualBus.h"

#include <QPointer>

#include <functional>

namespace sdk::sim {

// Runs `step` after `delayMs` of virtual time with a context of class
// `classId` on base `baseId` (its properties those of `properties`), unless
// by then the session has let the base station go or the generation of
// `lane` changed. The step may schedule its successor.
inline void scheduleStep(const CallContext &ctx, Lane lane, int index, qint64 delayMs,
                         std::function<void(CallContext &)> step)
{
    VirtualBus *busPtr = &ctx.bus;
    QPointer<DeviceSession> sessionPtr(&ctx.session);
    const int baseId = ctx.base.id;
    const quint16 classId = ctx.classId;
    const int generation = ctx.base.generation(classId, lane, index);
    const Values properties = ctx.properties;
    ctx.bus.clock().schedule(delayMs, [=, step = std::move(step)]() {
        VirtualBase *base = busPtr->base(baseId);
        if (!sessionPtr || !base || base->holder != sessionPtr.data() || base->generation(classId, lane, index) != generation)
            return;
        CallContext next{*busPtr, *sessionPtr, *base, classId, -1, QString(), properties, {}};
        step(next);
    });
}

// scheduleStep while the activity of `ctx`'s class keeps the generation it has now.
inline void scheduleInActivity(const CallContext &ctx, qint64 delayMs, std::function<void(CallContext &)> step)
{
    scheduleStep(ctx, Lane::Activity, 0, delayMs, std::move(step));
}

} // namespace sdk::sim
