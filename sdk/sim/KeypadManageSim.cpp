// The virtual keypads' settings, student data, communication tests, power
// control, pairing code and self-test modes (KeypadManage).
//
// A call reaches every attached base station, and each one passes it to the
// keypads of the hall paired to it that are switched on. Keypad number 0
// addresses all of them. A keypad that is not there answers nothing.

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include <algorithm>

namespace sdk::sim {

using namespace basesim;

namespace {

constexpr int kCommTestReports = 10;
constexpr qint64 kCommTestIntervalMs = 1000;
constexpr int kCommTestPacketsPerSecond = 10;

bool matches(const Keypad &k, int keyId)
{
    return keyId == 0 || k.number == keyId;
}

// The switched-on keypads of this base station that `select` accepts.
template<typename Select>
QList<Keypad *> selected(const CallContext &ctx, Select select)
{
    QList<Keypad *> out;
    for (Keypad *k : ctx.keypadsHere()) {
        if (select(*k))
            out.append(k);
    }
    return out;
}

// Runs `change` on every switched-on keypad of this base station that
// `select` accepts; the operator's view of the hall follows.
template<typename Select, typename Change>
void changeKeypads(CallContext &ctx, Select select, Change change)
{
    for (Keypad *k : selected(ctx, select)) {
        change(*k);
        ctx.bus.touchKeypad(k->slot);
    }
}

// A communication test: the base station sends ten packets a second and
// reports every second what came back and how strong both sides heard each
// other. A keypad that is not there answers nothing: received 0, signals 0.
void startCommTest(CallContext &ctx, Keypad *k, const Value &who, bool bySerial)
{
    ctx.base.bumpGeneration(ctx.classId, Lane::CommTest);
    const CallContext::Reach reach = ctx.reach(k);
    if (reach == CallContext::Reach::Elsewhere)
        return;
    const bool here = reach == CallContext::Reach::Here;
    const char *event = bySerial ? "OnKeyCommTestSN" : "OnKeyCommTest";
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
        ctx.emitInLane(Lane::CommTest, 0, event, {who, sent, received, baseRssi, keyRssi}, n * kCommTestIntervalMs);
    }
}

void registerSettings(QHash<QString, CallHandler> &table)
{
    // Keypads of the older protocols (ARS, CRS, EVS) know no pairing mode.
    table.insert(QStringLiteral("KeypadManage.GetConfig"), [](CallContext &ctx) {
        const bool withMatchMode = ctx.protocol() > 2;
        qint64 delay = 0;
        for (const Keypad *k : ctx.keypadsHere()) {
            if (withMatchMode)
                ctx.emitEvent("OnKeyConfigMatchMode", {k->number, int(k->offTime), int(k->matchMode)}, delay);
            else
                ctx.emitEvent("OnKeyConfig", {k->number, int(k->offTime)}, delay);
            delay += 10;
        }
    });
    table.insert(QStringLiteral("KeypadManage.SetConfigMatchMode"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0), offTime = argInt(ctx, 1), mode = argInt(ctx, 2);
        changeKeypads(ctx, [keyId](const Keypad &k) { return matches(k, keyId); }, [offTime, mode](Keypad &k) {
            if (inRange(offTime, 0, 255))
                k.offTime = qint16(offTime);
            if (inRange(mode, 1, 2))
                k.matchMode = qint8(mode);
        });
    });

    table.insert(QStringLiteral("KeypadManage.GetStudentID"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        for (const Keypad *k : selected(ctx, [keyId](const Keypad &k) { return matches(k, keyId); }))
            ctx.emitEvent("OnKeyStudentID", {k->number, k->studentId});
    });
    table.insert(QStringLiteral("KeypadManage.SetStudentID"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        const QString text = argText(ctx, 1).left(16);
        changeKeypads(ctx, [keyId](const Keypad &k) { return matches(k, keyId); },
                      [text](Keypad &k) { k.studentId = text; });
    });
    table.insert(QStringLiteral("KeypadManage.GetStudentName"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        for (const Keypad *k : selected(ctx, [keyId](const Keypad &k) { return matches(k, keyId); }))
            ctx.emitEvent("OnKeyStudentName", {k->number, k->studentName});
    });
    table.insert(QStringLiteral("KeypadManage.SetStudentName"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        const QString text = argText(ctx, 1).left(16);
        changeKeypads(ctx, [keyId](const Keypad &k) { return matches(k, keyId); },
                      [text](Keypad &k) { k.studentName = text; });
    });

    // Versions as whole numbers (2.1 is 21, 3.18 is 318) and as texts.
    table.insert(QStringLiteral("KeypadManage.GetModelInfo"), [](CallContext &ctx) {
        qint64 delay = 0;
        for (const Keypad *k : ctx.keypadsHere()) {
            ctx.emitEvent("OnKeyModelInfo", {k->number, kKeyHModel, kKeyHVer, kKeySVer, k->serialText()}, delay);
            ctx.emitEvent("OnKeyModelInfoEx", {k->number, kKeyHModel, keyHVerText(), keySVerText(), k->serialText()}, delay);
            delay += 10;
        }
    });
}

void registerTests(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("KeypadManage.StartCommTest"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        startCommTest(ctx, keyId > 0 ? ctx.hall().keypadNumbered(keyId) : nullptr, keyId, false);
    });
    table.insert(QStringLiteral("KeypadManage.StartCommTestSN"), [](CallContext &ctx) {
        const QString sn = argText(ctx, 0);
        startCommTest(ctx, ctx.hall().keypadBySerial(sn), sn, true);
    });
    table.insert(QStringLiteral("KeypadManage.StopCommTest"),
                 [](CallContext &ctx) { ctx.base.bumpGeneration(ctx.classId, Lane::CommTest); });

    // A keypad switched off remotely answers nothing until its holder
    // switches it on again, it pairs, or the operator switches it on.
    table.insert(QStringLiteral("KeypadManage.RemoteOff"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0);
        const qint64 until = ctx.now() + kKeypadOffMs;
        changeKeypads(ctx, [keyId](const Keypad &k) { return matches(k, keyId); }, [until](Keypad &k) { k.offUntil = until; });
    });
    table.insert(QStringLiteral("KeypadManage.RemoteOffRange"), [](CallContext &ctx) {
        const int lo = argInt(ctx, 0), hi = argInt(ctx, 1);
        const qint64 until = ctx.now() + kKeypadOffMs;
        changeKeypads(ctx, [lo, hi](const Keypad &k) { return inRange(k.number, lo, hi); },
                      [until](Keypad &k) { k.offUntil = until; });
    });
    table.insert(QStringLiteral("KeypadManage.ShowKeyInfo"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0), mode = argInt(ctx, 1);
        changeKeypads(ctx, [keyId](const Keypad &k) { return matches(k, keyId); },
                      [mode](Keypad &k) { k.showMode = qint8(std::clamp(mode, -128, 127)); });
    });
    table.insert(QStringLiteral("KeypadManage.SetSelfTestMode"), [](CallContext &ctx) {
        const int keyId = argInt(ctx, 0), mode = argInt(ctx, 1);
        if (!inRange(mode, 0, 2))
            return;
        const int on = std::clamp(ctx.intProperty("SelfTestAllOnSecond", 1), 0, 255);
        const int off = std::clamp(ctx.intProperty("SelfTestAllOffSecond", 1), 0, 255);
        changeKeypads(ctx, [keyId](const Keypad &k) { return matches(k, keyId); }, [mode, on, off](Keypad &k) {
            k.selfTestMode = qint8(mode);
            k.selfTestOn = quint8(on);
            k.selfTestOff = quint8(off);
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
    auto select = [=](const Keypad &k) {
        switch (zoneMode) {
        case 0: return true;                              // every keypad
        case 1: return inRange(k.number, idMin, idMax);   // a range of keypad numbers
        default: return false;                            // by serial number: not supported
        }
    };
    Hall &hall = ctx.hall();
    changeKeypads(ctx, select, [&](Keypad &k) {
        if (!code.isEmpty())
            k.matchCode = code.left(16);
        if (inRange(channel, 1, 32))
            k.channel = channel;
        qint64 id = k.number;
        switch (idPlus) {
        case 1: id = qint64(k.number) + idValue; break;
        case 2: id = qint64(k.number) - idValue; break;
        case 3: id = k.serialText() == serial.trimmed() ? idValue : k.number; break;
        default: break;
        }
        if (inRange(id, 1, 65535))
            hall.renumber(k, int(id));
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
