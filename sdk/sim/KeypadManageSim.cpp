// The virtual keypads' settings, student data, communication tests, power
// control, pairing code and self-test modes (KeypadManage).
//
// Each keypad is paired to one base station (see BaseSimSupport.h); a call
// reaches every attached base station, and each one passes it to its own
// keypads that are switched on. Keypad number 0 addresses all of them.

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace sdk::sim {

using namespace basesim;

namespace {

constexpr int kCommTestReports = 10;
constexpr qint64 kCommTestIntervalMs = 1000;
constexpr int kCommTestPacketsPerSecond = 10;

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

bool matches(const VirtualKeypad &k, int keyId)
{
    return keyId == 0 || k.keyId == keyId;
}

// Runs `change` on every switched-on keypad of this base station that
// `select` accepts and stores the result.
template<typename Select, typename Change>
void changeKeypads(CallContext &ctx, Select select, Change change)
{
    QList<VirtualKeypad> list = keypadsOf(ctx.bus, ctx.session, ctx.base);
    const qint64 now = virtualNow(ctx.bus);
    for (VirtualKeypad &k : list) {
        if (isOn(k, now) && select(k))
            change(k, now);
    }
    storeKeypads(ctx.base, list);
}

// The switched-on keypads of this base station that `select` accepts.
template<typename Select>
QList<VirtualKeypad> answering(CallContext &ctx, Select select)
{
    QList<VirtualKeypad> out;
    const qint64 now = virtualNow(ctx.bus);
    for (const VirtualKeypad &k : keypadsOf(ctx.bus, ctx.session, ctx.base)) {
        if (isOn(k, now) && select(k))
            out.append(k);
    }
    return out;
}

// True when a switched-on keypad on another attached base station is selected.
template<typename Select>
bool heardElsewhere(CallContext &ctx, Select select)
{
    const qint64 now = virtualNow(ctx.bus);
    for (int id : ctx.session.attachedBases()) {
        VirtualBase *b = ctx.bus.base(id);
        if (!b || id == ctx.base.id)
            continue;
        for (const VirtualKeypad &k : keypadsOf(ctx.bus, ctx.session, *b)) {
            if (isOn(k, now) && select(k))
                return true;
        }
    }
    return false;
}

// A communication test: the base station sends ten packets a second and
// reports every second what came back and how strong both sides heard each
// other. A keypad that is not there answers nothing: received 0, signals 0.
void startCommTest(CallContext &ctx, const QVariant &who, bool bySerial)
{
    const QString what = QStringLiteral("CommTest");
    const int gen = bumpGeneration(ctx.base, what);
    auto select = [&](const VirtualKeypad &k) {
        return bySerial ? k.sn == who.toString() : k.keyId == who.toInt();
    };
    const bool here = !answering(ctx, select).isEmpty();
    if (!here) {
        // Nobody hears it: the first attached base station reports the silence.
        const QList<int> attached = ctx.session.attachedBases();
        if (heardElsewhere(ctx, select) || attached.isEmpty() || attached.first() != ctx.base.id)
            return;
    }
    const char *event = bySerial ? "OnKeyCommTestSN" : "OnKeyCommTest";
    const Value id = bySerial ? Value(who.toString()) : Value(who.toInt());
    int lost = 0;
    for (int n = 1; n <= kCommTestReports; ++n) {
        const int sent = n * kCommTestPacketsPerSecond;
        int received = 0, baseRssi = 0, keyRssi = 0;
        if (here) {
            lost += ctx.bus.random().bounded(2);
            received = sent - lost;
            baseRssi = -(45 + ctx.bus.random().bounded(15));
            keyRssi = -(48 + ctx.bus.random().bounded(15));
        }
        emitWhile(ctx.bus, ctx.session, ctx.base.id, KeypadManage::kClassId, event,
                  {id, sent, received, baseRssi, keyRssi}, n * kCommTestIntervalMs, what, gen);
    }
}

void registerSettings(QHash<QString, CallHandler> &table)
{
    // Keypads of the older protocols (ARS, CRS, EVS) know no pairing mode.
    table.insert(QStringLiteral("KeypadManage.GetConfig"), [](CallContext &ctx) {
        const bool withMatchMode = protocol(ctx) > 2;
        qint64 delay = 0;
        for (const VirtualKeypad &k : answering(ctx, [](const VirtualKeypad &) { return true; })) {
            if (withMatchMode)
                ctx.emitEvent("OnKeyConfigMatchMode", {k.keyId, k.offTime, k.matchMode}, delay);
            else
                ctx.emitEvent("OnKeyConfig", {k.keyId, k.offTime}, delay);
            delay += 10;
        }
    });
    table.insert(QStringLiteral("KeypadManage.SetConfigMatchMode"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0), offTime = argInt(ctx, 1), mode = argInt(ctx, 2);
        changeKeypads(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); },
                      [offTime, mode](VirtualKeypad &k, qint64) {
                          if (inRange(offTime, 0, 255))
                              k.offTime = offTime;
                          if (inRange(mode, 1, 2))
                              k.matchMode = mode;
                      });
    });

    table.insert(QStringLiteral("KeypadManage.GetStudentID"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        for (const VirtualKeypad &k : answering(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); }))
            ctx.emitEvent("OnKeyStudentID", {k.keyId, k.studentId});
    });
    table.insert(QStringLiteral("KeypadManage.SetStudentID"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        const QString text = argText(ctx, 1).left(16);
        changeKeypads(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); },
                      [text](VirtualKeypad &k, qint64) { k.studentId = text; });
    });
    table.insert(QStringLiteral("KeypadManage.GetStudentName"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        for (const VirtualKeypad &k : answering(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); }))
            ctx.emitEvent("OnKeyStudentName", {k.keyId, k.studentName});
    });
    table.insert(QStringLiteral("KeypadManage.SetStudentName"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        const QString text = argText(ctx, 1).left(16);
        changeKeypads(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); },
                      [text](VirtualKeypad &k, qint64) { k.studentName = text; });
    });

    // Versions as whole numbers (2.1 is 21, 3.18 is 318) and as texts.
    table.insert(QStringLiteral("KeypadManage.GetModelInfo"), [](CallContext &ctx) {
        qint64 delay = 0;
        for (const VirtualKeypad &k : answering(ctx, [](const VirtualKeypad &) { return true; })) {
            ctx.emitEvent("OnKeyModelInfo", {k.keyId, kKeyHModel, kKeyHVer, kKeySVer, k.sn}, delay);
            ctx.emitEvent("OnKeyModelInfoEx", {k.keyId, kKeyHModel, keyHVerText(), keySVerText(), k.sn}, delay);
            delay += 10;
        }
    });
}

void registerTests(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("KeypadManage.StartCommTest"),
                 [](CallContext &ctx) { startCommTest(ctx, argInt(ctx, 0), false); });
    table.insert(QStringLiteral("KeypadManage.StartCommTestSN"),
                 [](CallContext &ctx) { startCommTest(ctx, argText(ctx, 0), true); });
    table.insert(QStringLiteral("KeypadManage.StopCommTest"),
                 [](CallContext &ctx) { bumpGeneration(ctx.base, QStringLiteral("CommTest")); });

    table.insert(QStringLiteral("KeypadManage.RemoteOff"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        changeKeypads(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); },
                      [](VirtualKeypad &k, qint64 now) { k.offUntil = now + kKeypadOffMs; });
    });
    table.insert(QStringLiteral("KeypadManage.RemoteOffRange"), [](CallContext &ctx) {
        const int lo = argInt(ctx, 0), hi = argInt(ctx, 1);
        changeKeypads(ctx, [lo, hi](const VirtualKeypad &k) { return inRange(k.keyId, lo, hi); },
                      [](VirtualKeypad &k, qint64 now) { k.offUntil = now + kKeypadOffMs; });
    });
    table.insert(QStringLiteral("KeypadManage.ShowKeyInfo"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0), mode = argInt(ctx, 1);
        changeKeypads(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); },
                      [mode](VirtualKeypad &k, qint64) { k.showMode = mode; });
    });
    table.insert(QStringLiteral("KeypadManage.SetSelfTestMode"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0), mode = argInt(ctx, 1);
        if (!inRange(mode, 0, 2))
            return;
        const int on = std::clamp(ctx.intProperty("SelfTestAllOnSecond", 1), 0, 255);
        const int off = std::clamp(ctx.intProperty("SelfTestAllOffSecond", 1), 0, 255);
        changeKeypads(ctx, [keyId](const VirtualKeypad &k) { return matches(k, keyId); },
                      [mode, on, off](VirtualKeypad &k, qint64) {
                          k.selfTestMode = mode;
                          k.selfTestOn = on;
                          k.selfTestOff = off;
                      });
    });
}

// Pairing code, keypad number and channel of a group of keypads.
void setMatchIdChannel(CallContext &ctx)
{
    const QString code = argText(ctx, 1);
    const int zoneMode = argInt(ctx, 2), idMin = argInt(ctx, 3), idMax = argInt(ctx, 4);
    const QString serial = argText(ctx, 5);
    const int channel = argInt(ctx, 6), idPlus = argInt(ctx, 7), idValue = argInt(ctx, 8);
    auto select = [=](const VirtualKeypad &k) {
        switch (zoneMode) {
        case 0: return true;                              // every keypad
        case 1: return inRange(k.keyId, idMin, idMax);    // a range of keypad numbers
        default: return false;                            // by serial number: not supported
        }
    };
    changeKeypads(ctx, select, [=](VirtualKeypad &k, qint64) {
        if (!code.isEmpty())
            k.matchCode = code.left(16);
        if (inRange(channel, 1, 32))
            k.channel = channel;
        int id = k.keyId;
        switch (idPlus) {
        case 1: id = k.keyId + idValue; break;
        case 2: id = k.keyId - idValue; break;
        case 3: id = k.sn == serial ? idValue : k.keyId; break;
        default: break;
        }
        if (inRange(id, 1, 65535))
            k.keyId = id;
    });
}

} // namespace

void registerKeypadManageHandlers(QHash<QString, CallHandler> &table)
{
    registerSettings(table);
    registerTests(table);
    table.insert(QStringLiteral("KeypadManage.SetMatchIDChannel"), setMatchIdChannel);
}

} // namespace sdk::sim
