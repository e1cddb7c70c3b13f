// The virtual base stations' own settings, network and radio settings,
// pairing, channel evaluation and keypad whitelist (BaseManage).
//
// Every call reaches every attached base station; a call naming base 0
// concerns all of them, a call naming base N only base N. Reads answer with
// one event per concerned base station, from its own settings; writes change
// only the concerned base stations and answer nothing unless said below.
// A write with a value the base station does not accept leaves its setting
// unchanged (the next read shows the old value).

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include <QPointer>
#include <QTime>

namespace sdk::sim {

using namespace basesim;

namespace {

constexpr quint16 kClass = BaseManage::kClassId;

// Sends an event at once: a keypad's pairing and its report happen together,
// so a later StopMatch cannot separate them.
void sendNow(DeviceSession &session, int baseId, const char *event, Values values)
{
    const int member = memberIdByName(kClass, QString::fromLatin1(event));
    if (member < 0)
        return;
    wire::Message m;
    m.kind = wire::Kind::Event;
    m.baseId = quint8(baseId);
    m.classId = kClass;
    m.memberId = quint16(member);
    m.values = std::move(values);
    session.send(m);
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// ---------------------------------------------------------------- single settings

struct IntSetting {
    const char *name;  // Get<name> / Set<name>, and the settings key
    const char *event;
    int def;
    int min;
    int max;
    bool crs2Only;     // answers -1 and ignores writes unless the protocol is CRS2
};

const IntSetting kIntSettings[] = {
    {"KeyLanguage", "OnKeyLanguage", 0, 0, 1, false},
    {"KeyVibration", "OnKeyVibration", 0, 0, 1, false},
    {"CheckCodeFirst", "OnCheckCodeFirst", 0, 0, 2, false},
    {"KeyIDHide", "OnKeyIDHide", 0, 0, 1, false},
    {"KeySharesShow", "OnKeySharesShow", 0, 0, 1, false},
    {"EnabledHomework", "OnEnabledHomework", 0, 0, 1, false},
    {"TimedListenVoteAttrib", "OnTimedListenVoteAttrib", 0, 0, 1, true},
    {"AttSignalTimes", "OnAttSignalTimes", 3, 0, 3, false},
    {"AttSignalPower", "OnAttSignalPower", 1, 0, 7, false},
    {"KeyNotPowerOff", "OnKeyNotPowerOff", 0, 0, 1, true},
    {"AttRemoveSameInSeconds", "OnAttRemoveSameInSeconds", 0, 0, 5, false},
};

void registerIntSettings(QHash<QString, CallHandler> &table)
{
    for (const IntSetting &s : kIntSettings) {
        const QString key = QString::fromLatin1(s.name);
        table.insert(QStringLiteral("BaseManage.Get") + key, [s, key](CallContext &ctx) {
            if (!addressed(ctx, argInt(ctx, 0)))
                return;
            const int value = s.crs2Only && !isCrs2(ctx) ? -1 : intSetting(ctx.base, key, s.def);
            ctx.emitEvent(s.event, {ctx.base.id, value});
        });
        table.insert(QStringLiteral("BaseManage.Set") + key, [s, key](CallContext &ctx) {
            const int value = argInt(ctx, 1, s.min - 1);
            if (!addressed(ctx, argInt(ctx, 0)) || !inRange(value, s.min, s.max) || (s.crs2Only && !isCrs2(ctx)))
                return;
            ctx.base.settings.insert(key, Value(value));
        });
    }
}

// ---------------------------------------------------------------- grouped settings

// A group of integer settings written together: a write with any value out
// of its range changes none of them.
struct Field {
    const char *key;
    int min;
    int max;
};

bool storeFields(CallContext &ctx, std::initializer_list<Field> fields, int firstArg)
{
    int i = firstArg;
    for (const Field &f : fields) {
        if (!inRange(argInt(ctx, i++, f.min - 1), f.min, f.max))
            return false;
    }
    i = firstArg;
    for (const Field &f : fields)
        ctx.base.settings.insert(QString::fromLatin1(f.key), Value(argInt(ctx, i++)));
    return true;
}

QString defaultIp(int baseId)
{
    return QStringLiteral("200.200.100.%1").arg(baseId <= 4 ? 250 + baseId : baseId);
}

QString defaultMac(int baseId)
{
    return QStringLiteral("00-23-5A-15-99-%1").arg((0x41 + baseId) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

bool isIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok, 10);
        if (p.isEmpty() || p.size() > 3 || !ok || v < 0 || v > 255 || p.startsWith(QLatin1Char('+')))
            return false;
    }
    return true;
}

bool isMac(const QString &text)
{
    const QStringList parts = text.split(text.contains(QLatin1Char(':')) ? QLatin1Char(':') : QLatin1Char('-'));
    if (parts.size() != 6)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        p.toInt(&ok, 16);
        if (p.size() != 2 || !ok)
            return false;
    }
    return true;
}

void registerTextSetting(QHash<QString, CallHandler> &table, const QString &op, const char *event, const QString &key,
                         QString (*def)(int), bool (*valid)(const QString &))
{
    table.insert(QStringLiteral("BaseManage.Get") + op, [event, key, def](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent(event, {ctx.base.id, textSetting(ctx.base, key, def(ctx.base.id))});
    });
    table.insert(QStringLiteral("BaseManage.Set") + op, [key, valid](CallContext &ctx) {
        const QString text = argText(ctx, 1);
        if (addressed(ctx, argInt(ctx, 0)) && valid(text))
            ctx.base.settings.insert(key, Value(text));
    });
}

// Base time: the time of day last set and the virtual time it was set at.
QString baseTime(VirtualBus &bus, const VirtualBase &base)
{
    const int setSeconds = intSetting(base, QStringLiteral("Time.Base"), 8 * 3600);
    auto it = base.settings.constFind(QStringLiteral("Time.SetAt"));
    const double setAt = it != base.settings.constEnd() && std::holds_alternative<double>(*it) ? std::get<double>(*it) : 0.0;
    const qint64 elapsed = (virtualNow(bus) - qint64(setAt)) / 1000;
    const int seconds = int((setSeconds + elapsed) % 86400);
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

void registerSettings(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BaseManage.GetConfig"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const VirtualBase &b = ctx.base;
        ctx.emitEvent("OnBaseConfig", {intSetting(b, QStringLiteral("Config.BaseID"), b.id), baseChannel(b),
                                       intSetting(b, QStringLiteral("Config.KeyIDMin"), 1),
                                       intSetting(b, QStringLiteral("Config.KeyIDMax"), 200),
                                       intSetting(b, QStringLiteral("Config.RFPower"), 0)});
    });
    table.insert(QStringLiteral("BaseManage.SetConfig"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)) || argInt(ctx, 3) > argInt(ctx, 4))
            return;
        storeFields(ctx, {{"Config.BaseID", 1, 255}, {"Config.Channel", 1, 255}, {"Config.KeyIDMin", 1, 65535},
                          {"Config.KeyIDMax", 1, 65535}, {"Config.RFPower", 0, 3}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetBasicFeature"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const VirtualBase &b = ctx.base;
        ctx.emitEvent("OnBasicFeature", {b.id, intSetting(b, QStringLiteral("Feature.KeyReportMode"), 0),
                                         intSetting(b, QStringLiteral("Feature.KeyOffTime"), 10),
                                         intSetting(b, QStringLiteral("Feature.BackLightMode"), 0),
                                         intSetting(b, QStringLiteral("Feature.BuzzerMode"), 0),
                                         intSetting(b, QStringLiteral("Feature.CommitMode"), 0)});
    });
    table.insert(QStringLiteral("BaseManage.SetBasicFeature"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{"Feature.KeyReportMode", 0, 3}, {"Feature.KeyOffTime", 0, 255}, {"Feature.BackLightMode", 0, 3},
                              {"Feature.BuzzerMode", 0, 1}, {"Feature.CommitMode", 0, 1}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetAddConfig"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const VirtualBase &b = ctx.base;
        ctx.emitEvent("OnBaseAddConfig", {b.id, intSetting(b, QStringLiteral("AddConfig.MatchMode"), 1),
                                          textSetting(b, QStringLiteral("AddConfig.BaseName"),
                                                      QStringLiteral("BASE%1").arg(b.id, 2, 10, QLatin1Char('0')))});
    });
    table.insert(QStringLiteral("BaseManage.SetAddConfig"), [](CallContext &ctx) {
        const int mode = argInt(ctx, 1);
        if (!addressed(ctx, argInt(ctx, 0)) || !inRange(mode, 1, 3))
            return;
        ctx.base.settings.insert(QStringLiteral("AddConfig.MatchMode"), Value(mode));
        ctx.base.settings.insert(QStringLiteral("AddConfig.BaseName"), Value(argText(ctx, 2).left(16)));
    });

    table.insert(QStringLiteral("BaseManage.GetBaseTime"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnBaseTime", {ctx.base.id, baseTime(ctx.bus, ctx.base)});
    });
    table.insert(QStringLiteral("BaseManage.SetBaseTime"), [](CallContext &ctx) {
        const QTime t = QTime::fromString(argText(ctx, 1).trimmed(), QStringLiteral("H:m:s"));
        if (!addressed(ctx, argInt(ctx, 0)) || !t.isValid())
            return;
        ctx.base.settings.insert(QStringLiteral("Time.Base"), Value(t.msecsSinceStartOfDay() / 1000));
        ctx.base.settings.insert(QStringLiteral("Time.SetAt"), Value(double(virtualNow(ctx.bus))));
    });

    table.insert(QStringLiteral("BaseManage.GetRFAttenuationValues"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnRFAttenuationValues", {ctx.base.id, intSetting(ctx.base, QStringLiteral("Att.Att1"), 0),
                                                    intSetting(ctx.base, QStringLiteral("Att.Att2"), 0)});
    });
    table.insert(QStringLiteral("BaseManage.SetRFAttenuationValues"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{"Att.Att1", 0, 31}, {"Att.Att2", 0, 31}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetCRS2AutoModeSettings"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnCRS2AutoModeSettings", {ctx.base.id, intSetting(ctx.base, QStringLiteral("Auto.Attn"), 0),
                                                     intSetting(ctx.base, QStringLiteral("Auto.Report"), 0),
                                                     intSetting(ctx.base, QStringLiteral("Auto.Beacon"), 0)});
    });
    table.insert(QStringLiteral("BaseManage.SetCRS2AutoModeSettings"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{"Auto.Attn", 0, 1}, {"Auto.Report", 0, 1}, {"Auto.Beacon", 0, 1}}, 1);
    });

    // Hardware information in both forms: versions as whole numbers (1.2 is 12,
    // 2.05 is 205) and as texts.
    table.insert(QStringLiteral("BaseManage.GetModelInfo"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const QString serial = baseSerial(ctx.base.id);
        ctx.emitEvent("OnBaseModelInfo", {ctx.base.id, 2, 12, 205, serial});
        ctx.emitEvent("OnBaseModelInfoEx", {ctx.base.id, 2, QStringLiteral("1.2"), QStringLiteral("2.05"), serial});
    });
}

// ---------------------------------------------------------------- network and radio

void registerNetwork(QHash<QString, CallHandler> &table)
{
    registerTextSetting(table, QStringLiteral("IPAddress"), "OnBaseIPAddress", QStringLiteral("Net.IP"), defaultIp, isIPv4);
    registerTextSetting(table, QStringLiteral("MACAddress"), "OnBaseMACAddress", QStringLiteral("Net.MAC"), defaultMac, isMac);
    registerTextSetting(table, QStringLiteral("SubnetMask"), "OnBaseSubnetMask", QStringLiteral("Net.Mask"),
                        [](int) { return QStringLiteral("255.255.255.0"); }, isIPv4);
    registerTextSetting(table, QStringLiteral("GatewayAddress"), "OnBaseGatewayAddress", QStringLiteral("Net.Gateway"),
                        [](int) { return QStringLiteral("200.200.100.1"); }, isIPv4);

    table.insert(QStringLiteral("BaseManage.GetMultichannel"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const VirtualBase &b = ctx.base;
        ctx.emitEvent("OnBaseMultichannel",
                      {b.id, Bool16(intSetting(b, QStringLiteral("Multi.Relay"), -1) != 0),
                       Bool16(intSetting(b, QStringLiteral("Multi.KeyApply"), -1) != 0),
                       intSetting(b, QStringLiteral("Multi.Count"), 4), intSetting(b, QStringLiteral("Multi.Ch1"), 1),
                       intSetting(b, QStringLiteral("Multi.Ch2"), 3), intSetting(b, QStringLiteral("Multi.Ch3"), 5),
                       intSetting(b, QStringLiteral("Multi.Ch4"), 7)});
    });
    table.insert(QStringLiteral("BaseManage.SetMultichannel"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{"Multi.Relay", -1, 0}, {"Multi.KeyApply", -1, 0}, {"Multi.Count", 0, 4}, {"Multi.Ch1", 1, 255},
                              {"Multi.Ch2", 1, 255}, {"Multi.Ch3", 1, 255}, {"Multi.Ch4", 1, 255}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetEnabledMobileBase"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnBaseEnabledMobileBase",
                          {ctx.base.id, Bool16(intSetting(ctx.base, QStringLiteral("MobileBase"), 0) != 0)});
    });
    table.insert(QStringLiteral("BaseManage.SetEnabledMobileBase"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.base.settings.insert(QStringLiteral("MobileBase"), Value(argInt(ctx, 1) != 0 ? -1 : 0));
    });

    table.insert(QStringLiteral("BaseManage.GetRouterName"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnRouterName", {ctx.base.id, intSetting(ctx.base, QStringLiteral("Router.Mode"), 1),
                                           textSetting(ctx.base, QStringLiteral("Router.Name"),
                                                       QStringLiteral("TallyraBase%1").arg(ctx.base.id))});
    });
    table.insert(QStringLiteral("BaseManage.SetRouterName"), [](CallContext &ctx) {
        const int mode = argInt(ctx, 1);
        if (!addressed(ctx, argInt(ctx, 0)) || !inRange(mode, 1, 3))
            return;
        // WiFi names keep 19 characters, Bluetooth names 15.
        ctx.base.settings.insert(QStringLiteral("Router.Mode"), Value(mode));
        ctx.base.settings.insert(QStringLiteral("Router.Name"), Value(argText(ctx, 2).left(mode == 3 ? 15 : 19)));
    });
    table.insert(QStringLiteral("BaseManage.GetRouterPwd"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnRouterPwd", {ctx.base.id, intSetting(ctx.base, QStringLiteral("Router.Auth"), 1),
                                          intSetting(ctx.base, QStringLiteral("Router.Encry"), 1),
                                          textSetting(ctx.base, QStringLiteral("Router.Pwd"))});
    });
    table.insert(QStringLiteral("BaseManage.SetRouterPwd"), [](CallContext &ctx) {
        const QString pwd = argText(ctx, 3);
        const bool pwdOk = pwd.isEmpty() || inRange(int(pwd.size()), 8, 18);
        if (!addressed(ctx, argInt(ctx, 0)) || !inRange(argInt(ctx, 1), 1, 4) || !inRange(argInt(ctx, 2), 1, 5) || !pwdOk)
            return;
        ctx.base.settings.insert(QStringLiteral("Router.Auth"), Value(argInt(ctx, 1)));
        ctx.base.settings.insert(QStringLiteral("Router.Encry"), Value(argInt(ctx, 2)));
        ctx.base.settings.insert(QStringLiteral("Router.Pwd"), Value(pwd));
    });

    table.insert(QStringLiteral("BaseManage.SetTestMode"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const int mode = argInt(ctx, 1);
        const int channel = argInt(ctx, 2);
        int reported = 0; // refused
        if (mode == 1 && inRange(channel, 1, 80)) {
            ctx.base.settings.insert(QStringLiteral("Test.Channel"), Value(channel));
            reported = 1;
        } else if (mode == 2) {
            reported = 2;
        }
        ctx.base.settings.insert(QStringLiteral("Test.Mode"), Value(reported == 1 ? 1 : 0));
        ctx.emitEvent("OnTestMode", {ctx.base.id, reported}, 20);
    });
    table.insert(QStringLiteral("BaseManage.EnterBootLoader"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnBaseBootLoader", {ctx.base.id, 1}, 50);
    });
}

// ---------------------------------------------------------------- EVM commands

// The voting machine behind the base station: a voting round and two
// candidate lists (the base station's and the voting machine's).
void evmCommand(CallContext &ctx)
{
    if (!addressed(ctx, argInt(ctx, 0)))
        return;
    const int cmd = argInt(ctx, 1);
    const QString value = argText(ctx, 2);
    const QStringList parts = value.split(QLatin1Char(','));
    VirtualBase &b = ctx.base;
    auto whole = [](const QString &t, int *out) {
        bool ok = false;
        *out = t.trimmed().toInt(&ok, 10);
        return ok;
    };
    int status = 0;
    QString answer = value;
    switch (cmd) {
    case 48: { // new voting round: round,candidates,choices
        int round = 0, candidates = 0, choices = 0;
        if (parts.size() != 3 || !whole(parts[0], &round) || !whole(parts[1], &candidates) || !whole(parts[2], &choices)
            || round < 0 || !inRange(candidates, 1, 999) || !inRange(choices, 1, candidates)) {
            status = 1;
            break;
        }
        answer = QStringLiteral("%1,%2,%3").arg(round).arg(candidates).arg(choices);
        b.settings.insert(QStringLiteral("EVM.Round"), Value(answer));
        break;
    }
    case 49: { // summary of the round: round,candidates,choices,ballots
        const QString round = textSetting(b, QStringLiteral("EVM.Round"));
        if (round.isEmpty()) {
            status = 2;
            answer.clear();
        } else {
            answer = round + QStringLiteral(",0");
        }
        break;
    }
    case 50: { // one ballot record: the virtual voting machine has none
        int n = 0;
        status = whole(value, &n) && n >= 1 ? 2 : 1;
        break;
    }
    case 51:
    case 53: { // set a candidate-list record: n,name
        int n = 0;
        if (parts.size() < 2 || !whole(parts[0], &n) || !inRange(n, 1, 999)) {
            status = 1;
            break;
        }
        const QString name = value.section(QLatin1Char(','), 1);
        b.settings.insert(QStringLiteral("EVM.%1.%2").arg(cmd == 51 ? QStringLiteral("List") : QStringLiteral("Machine")).arg(n),
                          Value(name));
        break;
    }
    case 52:
    case 54: { // read a candidate-list record: n
        int n = 0;
        if (!whole(value, &n) || !inRange(n, 1, 999)) {
            status = 1;
            break;
        }
        const QString key =
            QStringLiteral("EVM.%1.%2").arg(cmd == 52 ? QStringLiteral("List") : QStringLiteral("Machine")).arg(n);
        if (!b.settings.contains(key)) {
            status = 2;
            answer = QString::number(n);
        } else {
            answer = QString::number(n) + QLatin1Char(',') + textSetting(b, key);
        }
        break;
    }
    default:
        status = 3; // unknown command
        break;
    }
    ctx.emitEvent("OnEVMCmd", {b.id, cmd, status, answer}, 30);
}

// ---------------------------------------------------------------- pairing

void pairOne(VirtualBus *bus, DeviceSession &session, int baseId, int roomId, int newId, int mode, bool crs2,
             const QString &pwd)
{
    VirtualBase *target = bus->base(baseId);
    if (!target)
        return;
    const QString sn = keypadSerial(roomId);
    // The keypad leaves whichever base station it was paired to.
    VirtualKeypad keypad;
    keypad.sn = sn;
    keypad.keyId = roomId;
    for (int id : bus->baseIds()) {
        VirtualBase *b = bus->base(id);
        QList<VirtualKeypad> list = keypadsOf(*bus, session, *b);
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].sn == sn) {
                keypad = list.takeAt(i);
                storeKeypads(*b, list);
                break;
            }
        }
    }
    if (newId > 0)
        keypad.keyId = newId;
    keypad.matchCode = baseSerial(baseId);
    keypad.channel = baseChannel(*target);
    keypad.offUntil = 0;
    QList<VirtualKeypad> list = keypadsOf(*bus, session, *target);
    list.append(keypad);
    storeKeypads(*target, list);

    if (crs2 && mode == 1) {
        sendNow(session, baseId, "OnMatchStatusPwd", {sn, kKeyHModel, keyHVerText(), keySVerText(), pwd});
    } else {
        sendNow(session, baseId, "OnMatchStatus", {keypad.keyId, kKeyHModel, kKeyHVer, kKeySVer, sn});
        sendNow(session, baseId, "OnMatchStatusEx", {keypad.keyId, kKeyHModel, keyHVerText(), keySVerText(), sn});
    }
}

void startMatch(CallContext &ctx)
{
    if (!addressed(ctx, argInt(ctx, 0)))
        return;
    const QString what = QStringLiteral("Match");
    const int gen = bumpGeneration(ctx.base, what);
    const int baseId = ctx.base.id;
    emitWhile(ctx.bus, ctx.session, baseId, kClass, "OnBaseMatchCode", {baseId, baseSerial(baseId)}, 0, what, gen);

    const int mode = ctx.intProperty("MatchMode");
    const int begin = mode == 1 ? ctx.intProperty("MatchBeginKeyID") : 0;
    const QString pwd = ctx.textProperty("QuickMatchPwd");
    const bool crs2 = isCrs2(ctx);
    VirtualBus *bus = &ctx.bus;
    QPointer<DeviceSession> session(&ctx.session);
    const QList<int> room = roomKeypads(ctx.session);
    qint64 delay = 0;
    for (qsizetype i = 0; i < room.size(); ++i) {
        // The keypads come one after the other, as their holders press the pairing key.
        delay += 250 + ctx.bus.random().bounded(150);
        const int roomId = room[i];
        const int newId = begin > 0 && begin + i <= 65535 ? int(begin + i) : 0;
        ctx.bus.clock().schedule(delay, [=]() {
            if (session && generationIs(bus, baseId, what, gen))
                pairOne(bus, *session, baseId, roomId, newId, mode, crs2, pwd);
        });
    }
}

// ---------------------------------------------------------------- channels

constexpr int kEvaluatedChannels = 32;
constexpr int kEvaluateStepMs = 100;
constexpr int kEvaluateSweeps = 20;

QList<int> otherBaseChannels(VirtualBus &bus, int baseId)
{
    QList<int> channels;
    for (int id : bus.baseIds()) {
        if (id != baseId)
            channels.append(baseChannel(*bus.base(id)));
    }
    return channels;
}

void sweep(VirtualBus *bus, QPointer<DeviceSession> session, int baseId, int gen, int round)
{
    const QString what = QStringLiteral("ChannelEvaluate");
    if (!session || !generationIs(bus, baseId, what, gen))
        return;
    const QList<int> busy = otherBaseChannels(*bus, baseId);
    QRandomGenerator &random = bus->random();
    for (int ch = 1; ch <= kEvaluatedChannels; ++ch) {
        int rssiMax = 5 + random.bounded(20);
        if (busy.contains(ch))
            rssiMax = 60 + random.bounded(20); // another base station sends here
        else if (random.bounded(16) == 0)
            rssiMax = 50 + random.bounded(15); // a passing disturbance
        const int rssiAvg = rssiMax / 2 + random.bounded(rssiMax / 2 + 1);
        const qint64 at = qint64(ch) * kEvaluateStepMs;
        emitWhile(*bus, *session, baseId, kClass, "OnChannelEvaluate", {baseId, ch, rssiMax, rssiAvg}, at, what, gen);
        if (rssiMax >= 50)
            emitWhile(*bus, *session, baseId, kClass, "OnChannelInterference", {baseId, ch}, at, what, gen);
    }
    if (round + 1 < kEvaluateSweeps) {
        bus->clock().schedule(qint64(kEvaluatedChannels + 1) * kEvaluateStepMs,
                              [=]() { sweep(bus, session, baseId, gen, round + 1); });
    }
}

void registerPairingAndChannels(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BaseManage.StartMatch"), startMatch);
    table.insert(QStringLiteral("BaseManage.StopMatch"), [](CallContext &ctx) {
        bumpGeneration(ctx.base, QStringLiteral("Match"));
    });

    table.insert(QStringLiteral("BaseManage.StartChannelEvaluate"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const int gen = bumpGeneration(ctx.base, QStringLiteral("ChannelEvaluate"));
        sweep(&ctx.bus, QPointer<DeviceSession>(&ctx.session), ctx.base.id, gen, 0);
    });
    table.insert(QStringLiteral("BaseManage.StopChannelEvaluate"), [](CallContext &ctx) {
        bumpGeneration(ctx.base, QStringLiteral("ChannelEvaluate"));
    });

    table.insert(QStringLiteral("BaseManage.AutoChangeChannel"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const int current = baseChannel(ctx.base);
        const QList<int> busy = otherBaseChannels(ctx.bus, ctx.base.id);
        QList<int> free;
        for (int ch = 1; ch <= kEvaluatedChannels; ++ch) {
            if (ch != current && !busy.contains(ch))
                free.append(ch);
        }
        if (free.isEmpty())
            return;
        const int next = free[ctx.bus.random().bounded(int(free.size()))];
        ctx.base.settings.insert(QStringLiteral("Config.Channel"), Value(next));
        // Its keypads follow the base station to the new channel.
        QList<VirtualKeypad> keypads = keypadsOf(ctx.bus, ctx.session, ctx.base);
        for (VirtualKeypad &k : keypads)
            k.channel = next;
        storeKeypads(ctx.base, keypads);
        ctx.emitEvent("OnChannelAutoChange", {ctx.base.id, next}, 500);
    });
}

// ---------------------------------------------------------------- whitelist

constexpr int kWhitelistCapacity = 200;

bool isSerialText(const QString &text)
{
    if (text.isEmpty() || text.size() > 16)
        return false;
    for (QChar c : text) {
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    }
    return true;
}

void registerWhitelist(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BaseManage.GetZoneKeySN"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnZoneKeySN", {ctx.base.id, listSetting(ctx.base, QStringLiteral("ZoneKeySN"))});
    });
    // Status 0: stored; -1: more entries than the base station holds; -2: an
    // entry that is no serial number. Empty entries are skipped.
    table.insert(QStringLiteral("BaseManage.SetZoneKeySN"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        QStringList list;
        int status = 0;
        for (const QString &entry : argList(ctx, 1)) {
            if (entry.isEmpty())
                continue;
            if (!isSerialText(entry)) {
                status = -2;
                break;
            }
            list.append(entry);
        }
        if (status == 0 && list.size() > kWhitelistCapacity)
            status = -1;
        if (status == 0)
            ctx.base.settings.insert(QStringLiteral("ZoneKeySN"), Value(list));
        ctx.emitEvent("OnZoneKeySNSetStatus", {ctx.base.id, status}, 20);
    });
}

} // namespace

void registerBaseManageHandlers(QHash<QString, CallHandler> &table)
{
    registerIntSettings(table);
    registerSettings(table);
    registerNetwork(table);
    table.insert(QStringLiteral("BaseManage.SendEVMCmd"), evmCommand);
    registerPairingAndChannels(table);
    registerWhitelist(table);
}

} // namespace sdk::sim
