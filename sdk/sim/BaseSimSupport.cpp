/*
 * Helpers shared by the virtual base station: argument readers that fall back to a default when
 * the index is out of range or the value has another type, an inclusive random draw from the bus
 * generator, a delayed property update that is dropped if the lane's generation changed, the base
 * clock, and keypad battery and signal drift.
 */
#include "sdk/sim/BaseSimSupport.h"

#include "sdk/SdkClasses.h"

#include <QTime>

#include <algorithm>

namespace sdk::sim::basesim {

int argInt(const CallContext &ctx, int index, int def)
{
    if (index < 0 || index >= ctx.args.size())
        return def;
    const Value &v = ctx.args[index];
    // Only int and Bool16 arguments count as numbers; any other type yields def.
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto b = std::get_if<Bool16>(&v))
        return b->value();
    return def;
}

QString argText(const CallContext &ctx, int index)
{
    if (index < 0 || index >= ctx.args.size())
        return QString();
    auto s = std::get_if<QString>(&ctx.args[index]);
    return s ? *s : QString();
}

QStringList argList(const CallContext &ctx, int index)
{
    if (index < 0 || index >= ctx.args.size())
        return QStringList();
    auto s = std::get_if<QStringList>(&ctx.args[index]);
    return s ? *s : QStringList();
}

int randomIn(VirtualBus &bus, int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // bounded() excludes its upper end, so hi + 1 makes hi reachable; widening to qint64 keeps hi
    // + 1 from overflowing. For example, randomIn(bus, 0, 9) yields 0..9.
    return int(bus.random().bounded(qint64(lo), qint64(hi) + 1));
}

void setPropertyLater(const CallContext &ctx, const QString &property, const Value &value, qint64 delayMs, Lane lane,
                      int index)
{
    const int member = memberIdByName(ctx.classId, property);
    // An unknown property name sends nothing.
    if (member < 0)
        return;
    wire::Message m;
    m.kind = wire::Kind::SetProperty;
    m.baseId = quint8(ctx.base.id);
    m.classId = ctx.classId;
    m.memberId = quint16(member);
    m.values = {value};
    VirtualBus *bus = &ctx.bus;
    const int baseId = ctx.base.id;
    const quint16 cls = ctx.classId;
    // The generation is captured now; the callback cancels the message if the base is gone or the
    // generation moved on.
    const int gen = ctx.base.generation(cls, lane, index);
    ctx.session.sendLater(m, ctx.bus.latency() + delayMs, [bus, baseId, cls, lane, index, gen]() {
        VirtualBase *b = bus->base(baseId);
        return b && b->generation(cls, lane, index) == gen;
    });
}

QString baseTimeOfDay(const CallContext &ctx)
{
    const BaseSettings &b = ctx.base.settings;
    // Example: timeOfDay 86000 plus 500 elapsed seconds gives 86500 % 86400 = 100, shown as
    // "00:01:40".
    const qint64 elapsed = (ctx.now() - b.timeSetAt) / 1000;
    return QTime(0, 0).addSecs(int((b.timeOfDay + elapsed) % 86400)).toString(QStringLiteral("hh:mm:ss"));
}

void driftHealth(VirtualBus &bus, Keypad &k)
{
    // The battery drains slowly, now and then the keypad sits in its charger,
    // and the signal strength wanders.
    if (k.charging) {
        k.millivolts += randomIn(bus, 8, 25);
        // Charging ends at 3300 mV or, by chance, about once in ten reports.
        if (k.millivolts >= 3300 || randomIn(bus, 0, 9) == 0)
            k.charging = false;
    } else {
        k.millivolts -= randomIn(bus, 0, 4);
        if (k.millivolts < 2400 || randomIn(bus, 0, 39) == 0)
            k.charging = true;
    }
    // Clamping bounds the voltage whatever the random steps added.
    k.millivolts = std::clamp(k.millivolts, 2000, 3400);
    k.signal = std::clamp(k.signal + randomIn(bus, -8, 8), 15, 100);
}

QString keyHVerText()
{
    return QStringLiteral("2.1");
}

QString keySVerText()
{
    return QStringLiteral("3.18");
}

} // namespace sdk::sim::basesim
