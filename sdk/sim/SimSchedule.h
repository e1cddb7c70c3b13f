#pragma once
// Periodic behaviour of the virtual base station: steps that run later on
// the simulation clock for as long as an activity (a generation) lasts.

#include "sdk/sim/VirtualBus.h"

#include <QPointer>

#include <functional>

namespace sdk::sim {

// Runs `step` after `delayMs` of virtual time with a context of class
// `classId` on base `baseId`, unless by then the session has gone or
// `stillWanted` answers false. The step may schedule its successor.
inline void scheduleStep(VirtualBus &bus, DeviceSession &session, int baseId, quint16 classId, qint64 delayMs,
                         std::function<bool(VirtualBase &)> stillWanted, std::function<void(CallContext &)> step)
{
    VirtualBus *busPtr = &bus;
    QPointer<DeviceSession> sessionPtr(&session);
    bus.clock().schedule(delayMs, [busPtr, sessionPtr, baseId, classId, stillWanted = std::move(stillWanted),
                                   step = std::move(step)]() {
        VirtualBase *base = busPtr->base(baseId);
        if (!sessionPtr || !base || base->holder != sessionPtr.data() || (stillWanted && !stillWanted(*base)))
            return;
        CallContext ctx{*busPtr, *sessionPtr, *base, classId, -1, QString(), {}, {}};
        step(ctx);
    });
}

// scheduleStep while the activity of `ctx`'s class keeps the generation it has now.
inline void scheduleInActivity(const CallContext &ctx, qint64 delayMs, std::function<void(CallContext &)> step)
{
    const quint16 classId = ctx.classId;
    const int generation = ctx.base.generation.value(classId);
    scheduleStep(ctx.bus, ctx.session, ctx.base.id, classId, delayMs,
                 [classId, generation](VirtualBase &base) { return base.generation.value(classId) == generation; },
                 std::move(step));
}

} // namespace sdk::sim
