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
#include "sdk/sim/SimSchedule.h"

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
    // The event is looked up by name among this class's members. A name the declaration table does
    // not know sends nothing at all, rather than a message with a wrong member id.
    const int member = memberIdByName(kClass, QString::fromLatin1(event));
    if (member < 0)
        return;
    // The message is built here and handed straight to the session, not through emitEvent with a
    // delay. That way it leaves in the same step as the keypad change made by the caller.
    wire::Message m;
    m.kind = wire::Kind::Event;
    m.baseId = quint8(baseId);
    m.classId = kClass;
    m.memberId = quint16(member);
    m.values = std::move(values);
    session.send(m);
}

// ---------------------------------------------------------------- single settings

struct IntSetting {
    const char *name;  // Get<name> / Set<name>
    const char *event;
    // Pointer to the BaseSettings member this entry reads and writes. The handlers apply it to the
    // addressed base's settings with .*, so one table row serves every base station.
    int BaseSettings::*field;
    int min;
    int max;
    bool crs2Only;     // answers -1 and ignores writes unless the protocol is CRS2
};

// Each row yields two handlers, BaseManage.Get<name> and BaseManage.Set<name>. Adding a plain
// integer setting only needs a row here and the matching BaseSettings field.
const IntSetting kIntSettings[] = {
    {"KeyLanguage", "OnKeyLanguage", &BaseSettings::keyLanguage, 0, 1, false},
    {"KeyVibration", "OnKeyVibration", &BaseSettings::keyVibration, 0, 1, false},
    {"CheckCodeFirst", "OnCheckCodeFirst", &BaseSettings::checkCodeFirst, 0, 2, false},
    {"KeyIDHide", "OnKeyIDHide", &BaseSettings::keyIdHide, 0, 1, false},
    {"KeySharesShow", "OnKeySharesShow", &BaseSettings::keySharesShow, 0, 1, false},
    {"EnabledHomework", "OnEnabledHomework", &BaseSettings::enabledHomework, 0, 1, false},
    {"TimedListenVoteAttrib", "OnTimedListenVoteAttrib", &BaseSettings::timedListenVoteAttrib, 0, 1, true},
    {"AttSignalTimes", "OnAttSignalTimes", &BaseSettings::attSignalTimes, 0, 3, false},
    {"AttSignalPower", "OnAttSignalPower", &BaseSettings::attSignalPower, 0, 7, false},
    {"KeyNotPowerOff", "OnKeyNotPowerOff", &BaseSettings::keyNotPowerOff, 0, 1, true},
    {"AttRemoveSameInSeconds", "OnAttRemoveSameInSeconds", &BaseSettings::attRemoveSameInSeconds, 0, 5, false},
};

void registerIntSettings(QHash<QString, CallHandler> &table)
{
    for (const IntSetting &s : kIntSettings) {
        const QString key = QString::fromLatin1(s.name);
        // The row s is captured by value; its name and event strings point at literals, so the
        // lambda can outlive this loop.
        table.insert(QStringLiteral("BaseManage.Get") + key, [s](CallContext &ctx) {
            if (!addressed(ctx, argInt(ctx, 0)))
                return;
            // A CRS2-only setting reads as -1 on other protocols even if a value was stored
            // earlier, for example while the link spoke CRS2.
            const int value = s.crs2Only && !ctx.isCrs2() ? -1 : ctx.base.settings.*s.field;
            ctx.emitEvent(s.event, {ctx.base.id, value});
        });
        table.insert(QStringLiteral("BaseManage.Set") + key, [s](CallContext &ctx) {
            // The fallback s.min - 1 lies just below the range. A missing argument therefore fails
            // inRange and is refused like a bad value.
            const int value = argInt(ctx, 1, s.min - 1);
            if (!addressed(ctx, argInt(ctx, 0)) || !inRange(value, s.min, s.max) || (s.crs2Only && !ctx.isCrs2()))
                return;
            ctx.base.settings.*s.field = value;
        });
    }
}

// ---------------------------------------------------------------- grouped settings

// A group of integer settings written together: a write with any value out
// of its range changes none of them.
struct Field {
    int *target;
    int min;
    int max;
};

// The fields are validated in a first pass and written in a second. One bad argument leaves every
// target untouched. For example, SetRFAttenuationValues(0, 10, 40) fails on 40 and keeps att1 as
// it was.
bool storeFields(CallContext &ctx, std::initializer_list<Field> fields, int firstArg)
{
    int i = firstArg;
    for (const Field &f : fields) {
        // Arguments are read from firstArg on, one per field in list order. The field list must
        // follow the call's argument order.
        if (!inRange(argInt(ctx, i++, f.min - 1), f.min, f.max))
            return false;
    }
    i = firstArg;
    // No fallback is needed here: the first pass already proved every argument is present and in
    // range.
    for (const Field &f : fields)
        *f.target = argInt(ctx, i++);
    return true;
}

QString defaultIp(int baseId)
{
    return QStringLiteral("200.200.100.%1").arg(baseId <= 4 ? 250 + baseId : baseId);
}

QString defaultMac(int baseId)
{
    // The last byte is 0x41 plus the base id, kept to one byte and printed as two upper-case hex
    // digits. Base 1 gives 42 and base 200 gives (0x41 + 200) & 0xFF = 0x09, printed as 09.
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
    // The separator is ':' as soon as the text holds one colon, otherwise '-'. A text that mixes
    // both splits into the wrong number of parts and fails.
    const QStringList parts = text.split(text.contains(QLatin1Char(':')) ? QLatin1Char(':') : QLatin1Char('-'));
    if (parts.size() != 6)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        p.toInt(&ok, 16);
        // Each part must be exactly two characters that parse as base-16.
        if (p.size() != 2 || !ok)
            return false;
    }
    return true;
}

void registerTextSetting(QHash<QString, CallHandler> &table, const QString &op, const char *event,
                         QString BaseSettings::*field, QString (*def)(int), bool (*valid)(const QString &))
{
    // Get falls back to def(baseId) while the stored text is empty.
    table.insert(QStringLiteral("BaseManage.Get") + op, [event, field, def](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const QString &value = ctx.base.settings.*field;
        ctx.emitEvent(event, {ctx.base.id, value.isEmpty() ? def(ctx.base.id) : value});
    });
    table.insert(QStringLiteral("BaseManage.Set") + op, [field, valid](CallContext &ctx) {
        const QString text = argText(ctx, 1);
        // Both validators refuse an empty text, so Set can replace a stored value but never clear
        // it back to the default.
        if (addressed(ctx, argInt(ctx, 0)) && valid(text))
            ctx.base.settings.*field = text;
    });
}

void registerSettings(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BaseManage.GetConfig"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const VirtualBase &b = ctx.base;
        const BaseSettings &c = b.settings;
        // The base number reported is the one written by SetConfig, or the base's own id while
        // none was written (configBaseId 0).
        ctx.emitEvent("OnBaseConfig", {c.configBaseId > 0 ? c.configBaseId : b.id, b.channel(), c.keyIdMin, c.keyIdMax, c.rfPower});
    });
    table.insert(QStringLiteral("BaseManage.SetConfig"), [](CallContext &ctx) {
        // Arguments 3 and 4 are the key id minimum and maximum. A range like 50..10 is refused
        // before any field is checked.
        if (!addressed(ctx, argInt(ctx, 0)) || argInt(ctx, 3) > argInt(ctx, 4))
            return;
        BaseSettings &c = ctx.base.settings;
        // The base id and channel are validated through locals seeded with the current values.
        // They reach BaseSettings only after storeFields accepted all five arguments.
        int baseId = c.configBaseId, channel = ctx.base.channel();
        if (!storeFields(ctx, {{&baseId, 1, 255}, {&channel, 1, 255}, {&c.keyIdMin, 1, 65535}, {&c.keyIdMax, 1, 65535},
                               {&c.rfPower, 0, 3}}, 1))
            return;
        c.configBaseId = baseId;
        c.channel = channel;
    });

    table.insert(QStringLiteral("BaseManage.GetBasicFeature"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const BaseSettings &c = ctx.base.settings;
        ctx.emitEvent("OnBasicFeature", {ctx.base.id, c.keyReportMode, c.keyOffTime, c.backLightMode, c.buzzerMode, c.commitMode});
    });
    table.insert(QStringLiteral("BaseManage.SetBasicFeature"), [](CallContext &ctx) {
        BaseSettings &c = ctx.base.settings;
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{&c.keyReportMode, 0, 3}, {&c.keyOffTime, 0, 255}, {&c.backLightMode, 0, 3},
                              {&c.buzzerMode, 0, 1}, {&c.commitMode, 0, 1}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetAddConfig"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const VirtualBase &b = ctx.base;
        // Until a name is written, the name is BASE followed by the two-digit id, so base 3 reads
        // BASE03. A name written empty is reported as empty.
        const QString name = b.settings.baseName.isNull() ? QStringLiteral("BASE%1").arg(b.id, 2, 10, QLatin1Char('0'))
                                                          : b.settings.baseName;
        ctx.emitEvent("OnBaseAddConfig", {b.id, b.settings.addMatchMode, name});
    });
    table.insert(QStringLiteral("BaseManage.SetAddConfig"), [](CallContext &ctx) {
        const int mode = argInt(ctx, 1);
        if (!addressed(ctx, argInt(ctx, 0)) || !inRange(mode, 1, 3))
            return;
        ctx.base.settings.addMatchMode = mode;
        // A name written empty stays empty (a null text means "never written").
        ctx.base.settings.baseName = argText(ctx, 2).left(16);
        // A null text from the argument would look unwritten to GetAddConfig. It is stored as an
        // empty non-null string instead.
        if (ctx.base.settings.baseName.isNull())
            ctx.base.settings.baseName = QLatin1String("");
    });

    table.insert(QStringLiteral("BaseManage.GetBaseTime"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnBaseTime", {ctx.base.id, baseTimeOfDay(ctx)});
    });
    table.insert(QStringLiteral("BaseManage.SetBaseTime"), [](CallContext &ctx) {
        // The "H:m:s" format takes one or two digits per part, so both 9:5:3 and 09:05:03 are
        // accepted. Text that does not parse leaves the time unchanged.
        const QTime t = QTime::fromString(argText(ctx, 1).trimmed(), QStringLiteral("H:m:s"));
        if (!addressed(ctx, argInt(ctx, 0)) || !t.isValid())
            return;
        // The time is kept as seconds since midnight together with the moment it was set; 13:30:00
        // is stored as 48600.
        ctx.base.settings.timeOfDay = t.msecsSinceStartOfDay() / 1000;
        ctx.base.settings.timeSetAt = ctx.now();
    });

    table.insert(QStringLiteral("BaseManage.GetRFAttenuationValues"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnRFAttenuationValues", {ctx.base.id, ctx.base.settings.att1, ctx.base.settings.att2});
    });
    table.insert(QStringLiteral("BaseManage.SetRFAttenuationValues"), [](CallContext &ctx) {
        BaseSettings &c = ctx.base.settings;
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{&c.att1, 0, 31}, {&c.att2, 0, 31}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetCRS2AutoModeSettings"), [](CallContext &ctx) {
        const BaseSettings &c = ctx.base.settings;
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnCRS2AutoModeSettings", {ctx.base.id, c.autoAttn, c.autoReport, c.autoBeacon});
    });
    table.insert(QStringLiteral("BaseManage.SetCRS2AutoModeSettings"), [](CallContext &ctx) {
        BaseSettings &c = ctx.base.settings;
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{&c.autoAttn, 0, 1}, {&c.autoReport, 0, 1}, {&c.autoBeacon, 0, 1}}, 1);
    });

    // Hardware information in both forms: versions as whole numbers (1.2 is 12,
    // 2.05 is 205) and as texts.
    table.insert(QStringLiteral("BaseManage.GetModelInfo"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const QString serial = VirtualBase::serial(ctx.base.id);
        // Hardware model 2, hardware version 12 (1.2) and software version 205 (2.05), with the
        // base's serial number.
        ctx.emitEvent("OnBaseModelInfo", {ctx.base.id, 2, 12, 205, serial});
        // The same model and serial, with the versions as texts.
        ctx.emitEvent("OnBaseModelInfoEx", {ctx.base.id, 2, QStringLiteral("1.2"), QStringLiteral("2.05"), serial});
    });
}

// ---------------------------------------------------------------- network and radio

void registerNetwork(QHash<QString, CallHandler> &table)
{
    // The IP, MAC, subnet mask and gateway each get a Get and a Set handler from
    // registerTextSetting. Each has its own default and validator.
    registerTextSetting(table, QStringLiteral("IPAddress"), "OnBaseIPAddress", &BaseSettings::ip, defaultIp, isIPv4);
    registerTextSetting(table, QStringLiteral("MACAddress"), "OnBaseMACAddress", &BaseSettings::mac, defaultMac, isMac);
    registerTextSetting(table, QStringLiteral("SubnetMask"), "OnBaseSubnetMask", &BaseSettings::mask,
                        [](int) { return QStringLiteral("255.255.255.0"); }, isIPv4);
    registerTextSetting(table, QStringLiteral("GatewayAddress"), "OnBaseGatewayAddress", &BaseSettings::gateway,
                        [](int) { return QStringLiteral("200.200.100.1"); }, isIPv4);

    table.insert(QStringLiteral("BaseManage.GetMultichannel"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const BaseSettings &c = ctx.base.settings;
        // relay and keyApplyRelay are stored as -1 or 0 and reported as Bool16 flags.
        // multiChannels always sends four entries, whatever multiCount is.
        ctx.emitEvent("OnBaseMultichannel", {ctx.base.id, Bool16(c.relay != 0), Bool16(c.keyApplyRelay != 0), c.multiCount,
                                             c.multiChannels[0], c.multiChannels[1], c.multiChannels[2], c.multiChannels[3]});
    });
    table.insert(QStringLiteral("BaseManage.SetMultichannel"), [](CallContext &ctx) {
        BaseSettings &c = ctx.base.settings;
        // The relay flags accept only -1 and 0. A call passing 1 for relay refuses all seven
        // fields.
        if (addressed(ctx, argInt(ctx, 0)))
            storeFields(ctx, {{&c.relay, -1, 0}, {&c.keyApplyRelay, -1, 0}, {&c.multiCount, 0, 4}, {&c.multiChannels[0], 1, 255},
                              {&c.multiChannels[1], 1, 255}, {&c.multiChannels[2], 1, 255}, {&c.multiChannels[3], 1, 255}}, 1);
    });

    table.insert(QStringLiteral("BaseManage.GetEnabledMobileBase"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnBaseEnabledMobileBase", {ctx.base.id, Bool16(ctx.base.settings.mobileBase != 0)});
    });
    table.insert(QStringLiteral("BaseManage.SetEnabledMobileBase"), [](CallContext &ctx) {
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.base.settings.mobileBase = argInt(ctx, 1) != 0 ? -1 : 0;
    });

    table.insert(QStringLiteral("BaseManage.GetRouterName"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const BaseSettings &c = ctx.base.settings;
        // Until a name is written, the default name is built from the base id. The isNull check
        // below keeps a name written empty from falling back to it.
        const QString name = c.routerName.isNull() ? QStringLiteral("TallyraBase%1").arg(ctx.base.id) : c.routerName;
        ctx.emitEvent("OnRouterName", {ctx.base.id, c.routerMode, name});
    });
    table.insert(QStringLiteral("BaseManage.SetRouterName"), [](CallContext &ctx) {
        const int mode = argInt(ctx, 1);
        if (!addressed(ctx, argInt(ctx, 0)) || !inRange(mode, 1, 3))
            return;
        // WiFi names keep 19 characters, Bluetooth names 15.
        ctx.base.settings.routerMode = mode;
        // Mode 3 keeps at most 15 characters and modes 1 and 2 keep 19. The mode is stored even
        // when the name comes back null.
        ctx.base.settings.routerName = argText(ctx, 2).left(mode == 3 ? 15 : 19);
        if (ctx.base.settings.routerName.isNull())
            ctx.base.settings.routerName = QLatin1String("");
    });
    table.insert(QStringLiteral("BaseManage.GetRouterPwd"), [](CallContext &ctx) {
        const BaseSettings &c = ctx.base.settings;
        if (addressed(ctx, argInt(ctx, 0)))
            ctx.emitEvent("OnRouterPwd", {ctx.base.id, c.routerAuth, c.routerEncry, c.routerPwd});
    });
    table.insert(QStringLiteral("BaseManage.SetRouterPwd"), [](CallContext &ctx) {
        const QString pwd = argText(ctx, 3);
        // The password may be empty or 8 to 18 characters long. Seven characters refuses the whole
        // call, including the auth and encryption values.
        const bool pwdOk = pwd.isEmpty() || inRange(int(pwd.size()), 8, 18);
        if (!addressed(ctx, argInt(ctx, 0)) || !inRange(argInt(ctx, 1), 1, 4) || !inRange(argInt(ctx, 2), 1, 5) || !pwdOk)
            return;
        ctx.base.settings.routerAuth = argInt(ctx, 1);
        ctx.base.settings.routerEncry = argInt(ctx, 2);
        ctx.base.settings.routerPwd = pwd;
    });

    table.insert(QStringLiteral("BaseManage.SetTestMode"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const int mode = argInt(ctx, 1);
        const int channel = argInt(ctx, 2);
        int reported = 0; // refused
        // Mode 1 needs a channel from 1 to 80 and answers 1. Mode 2 answers 2 and is not stored as
        // test mode. Anything else answers 0.
        if (mode == 1 && inRange(channel, 1, 80)) {
            ctx.base.settings.testChannel = channel;
            reported = 1;
        } else if (mode == 2) {
            reported = 2;
        }
        // Every addressed call rewrites testMode, so a refused or mode 2 request also leaves test
        // mode off. testChannel keeps its last accepted value.
        ctx.base.settings.testMode = reported == 1 ? 1 : 0;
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
    BaseSettings &b = ctx.base.settings;
    // A part is read as a base-10 integer after trimming. " 7 " is 7, and "7a" or an empty part
    // fails.
    auto whole = [](const QString &t, int *out) {
        bool ok = false;
        *out = t.trimmed().toInt(&ok, 10);
        return ok;
    };
    int status = 0;
    // The answer echoes the request text unless a case replaces it. Refused set commands therefore
    // report what was sent.
    QString answer = value;
    switch (cmd) {
    case 48: { // new voting round: round,candidates,choices
        int round = 0, candidates = 0, choices = 0;
        // The round must be at least 0, the candidates 1 to 999, and the choices 1 to that
        // candidate count. "2,10,11" answers status 1.
        if (parts.size() != 3 || !whole(parts[0], &round) || !whole(parts[1], &candidates) || !whole(parts[2], &choices)
            || round < 0 || !inRange(candidates, 1, 999) || !inRange(choices, 1, candidates)) {
            status = 1;
            break;
        }
        // The stored round is rebuilt from the parsed numbers, so " 2, 10 ,3" is kept and answered
        // as "2,10,3".
        answer = QStringLiteral("%1,%2,%3").arg(round).arg(candidates).arg(choices);
        b.evmRound = answer;
        break;
    }
    case 49: { // summary of the round: round,candidates,choices,ballots
        const QString round = b.evmRound;
        if (round.isEmpty()) {
            status = 2;
            answer.clear();
        } else {
            // The virtual machine never holds ballots, so the summary's ballot count is always 0.
            // Without a round, status is 2 with an empty answer.
            answer = round + QStringLiteral(",0");
        }
        break;
    }
    case 50: { // one ballot record: the virtual voting machine has none
        int n = 0;
        // A valid record number n of 1 or more answers status 2, meaning no such record. A text
        // that is not such a number answers status 1.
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
        (cmd == 51 ? b.evmBaseList : b.evmMachineList).insert(n, value.section(QLatin1Char(','), 1));
        break;
    }
    case 52:
    case 54: { // read a candidate-list record: n
        int n = 0;
        if (!whole(value, &n) || !inRange(n, 1, 999)) {
            status = 1;
            break;
        }
        // Command 52 reads the base station's list and 54 the voting machine's list, matching what
        // 51 and 53 wrote.
        const QMap<int, QString> &list = cmd == 52 ? b.evmBaseList : b.evmMachineList;
        if (!list.contains(n)) {
            status = 2;
            answer = QString::number(n);
        } else {
            answer = QString::number(n) + QLatin1Char(',') + list.value(n);
        }
        break;
    }
    default:
        status = 3; // unknown command
        break;
    }
    // Every addressed command answers once, 30 ms later. The status is 0 for success, 1 for a
    // malformed request, 2 for nothing found and 3 for an unknown command.
    ctx.emitEvent("OnEVMCmd", {ctx.base.id, cmd, status, answer}, 30);
}

// ---------------------------------------------------------------- pairing

// A keypad pairs with base `baseId`: it leaves whichever base station it
// was paired to, takes this one's channel and pairing code (and a new
// number in a quick pairing with a begin number), is switched on, and the
// base station reports it, all at once.
void pairOne(VirtualBus *bus, DeviceSession &session, int baseId, int slot, int newId, int mode, bool crs2,
             const QString &pwd)
{
    // The base or keypad may be gone by the time a scheduled pairing runs. In that case nothing
    // changes and nothing is reported.
    VirtualBase *target = bus->base(baseId);
    if (!target || slot >= bus->hall().keypadCount())
        return;
    Keypad &k = bus->hall().keypad(slot);
    k.baseId = baseId;
    k.channel = target->channel();
    k.matchCode = VirtualBase::serial(baseId);
    // An offUntil of 0 switches the keypad on, even if it was off when its holder pressed the key.
    k.offUntil = 0;
    // A newId of 0 keeps the keypad's current number.
    if (newId > 0)
        bus->hall().renumber(k, newId);
    // The keypad is touched after all its fields are changed, including the renumbering.
    bus->touchKeypad(slot);
    const QString sn = k.serialText();
    // A CRS2 quick pairing (mode 1) reports the serial and the quick-pairing password in a single
    // event. Every other pairing reports two events that carry the keypad number.
    if (crs2 && mode == 1) {
        sendNow(session, baseId, "OnMatchStatusPwd", {sn, kKeyHModel, keyHVerText(), keySVerText(), pwd});
    } else {
        sendNow(session, baseId, "OnMatchStatus", {k.number, kKeyHModel, kKeyHVer, kKeySVer, sn});
        sendNow(session, baseId, "OnMatchStatusEx", {k.number, kKeyHModel, keyHVerText(), keySVerText(), sn});
    }
}

// The keypads whose holders press the pairing key: every keypad of the hall
// named by the demo keypads, wherever it is paired and even switched off.
QList<int> pairingKeypads(const CallContext &ctx)
{
    QList<int> pairing;
    for (const Keypad &k : ctx.hall().keypads()) {
        if (ctx.isDemoKeypad(k))
            pairing.append(k.slot);
    }
    return pairing;
}

void startMatch(CallContext &ctx)
{
    if (!addressed(ctx, argInt(ctx, 0)))
        return;
    // The new generation is captured by every pairing scheduled below. StopMatch or a later
    // StartMatch bumps it, so pairings still pending from this run do nothing.
    const int gen = ctx.base.bumpGeneration(kClass, Lane::Match);
    const int baseId = ctx.base.id;
    ctx.emitInLane(Lane::Match, 0, "OnBaseMatchCode", {baseId, VirtualBase::serial(baseId)}, 0);

    const int mode = ctx.intProperty("MatchMode");
    // A begin number applies only to quick pairing (MatchMode 1). Other modes keep the keypads'
    // numbers.
    const int begin = mode == 1 ? ctx.intProperty("MatchBeginKeyID") : 0;
    const QString pwd = ctx.textProperty("QuickMatchPwd");
    const bool crs2 = ctx.isCrs2();
    VirtualBus *bus = &ctx.bus;
    // The QPointer becomes null if the session is destroyed before a scheduled pairing runs. The
    // closure checks it before using the session.
    QPointer<DeviceSession> session(&ctx.session);
    const QList<int> pairing = pairingKeypads(ctx);
    qint64 delay = 0;
    for (qsizetype i = 0; i < pairing.size(); ++i) {
        // The keypads come one after the other, as their holders press the pairing key.
        delay += 250 + ctx.bus.random().bounded(150);
        const int slot = pairing[i];
        // With begin 100 the keypads get 100, 101, 102 and so on. A number that would pass 65535
        // becomes 0, and that keypad keeps its own number.
        const int newId = begin > 0 && begin + i <= 65535 ? int(begin + i) : 0;
        ctx.bus.clock().schedule(delay, [=]() {
            VirtualBase *b = bus->base(baseId);
            // The pairing runs only if the session still exists, the base still exists, and no
            // StopMatch or new StartMatch has bumped the generation since.
            if (session && b && b->generation(kClass, Lane::Match) == gen)
                pairOne(bus, *session, baseId, slot, newId, mode, crs2, pwd);
        });
    }
}

// ---------------------------------------------------------------- channels

constexpr int kEvaluatedChannels = 32;
// Spacing between the reports of one sweep. The channels are reported 100 ms apart, from 100 ms to
// 3200 ms.
constexpr int kEvaluateStepMs = 100;
// Total number of sweeps one StartChannelEvaluate produces, counting the first.
constexpr int kEvaluateSweeps = 20;

QList<int> otherBaseChannels(VirtualBus &bus, int baseId)
{
    // Holds the channel of every other base in the hall. Two bases on the same channel list it
    // twice, which does not affect the contains checks of the callers.
    QList<int> channels;
    for (const auto &[id, b] : bus.hall().bases()) {
        if (id != baseId)
            channels.append(b.channel());
    }
    return channels;
}

void sweep(CallContext &ctx, int round)
{
    const QList<int> busy = otherBaseChannels(ctx.bus, ctx.base.id);
    QRandomGenerator &random = ctx.bus.random();
    const int baseId = ctx.base.id;
    for (int ch = 1; ch <= kEvaluatedChannels; ++ch) {
        // A quiet channel peaks at 5 to 24.
        int rssiMax = 5 + random.bounded(20);
        if (busy.contains(ch))
            rssiMax = 60 + random.bounded(20); // another base station sends here
        else if (random.bounded(16) == 0)
            rssiMax = 50 + random.bounded(15); // a passing disturbance
        // The average falls between half the peak and the peak. A peak of 21 gives an average from
        // 10 to 20.
        const int rssiAvg = rssiMax / 2 + random.bounded(rssiMax / 2 + 1);
        const qint64 at = qint64(ch) * kEvaluateStepMs;
        ctx.emitInLane(Lane::ChannelEvaluate, 0, "OnChannelEvaluate", {baseId, ch, rssiMax, rssiAvg}, at);
        // Interference is reported for every channel used by another base and every disturbance,
        // since both put the peak at 50 or more. Quiet channels never reach 50.
        if (rssiMax >= 50)
            ctx.emitInLane(Lane::ChannelEvaluate, 0, "OnChannelInterference", {baseId, ch}, at);
    }
    // Rounds 0 to 19 run, one every 3300 ms: one step past the last channel's report. Each sweep
    // draws fresh random levels.
    if (round + 1 < kEvaluateSweeps) {
        scheduleStep(ctx, Lane::ChannelEvaluate, 0, qint64(kEvaluatedChannels + 1) * kEvaluateStepMs,
                     [round](CallContext &next) { sweep(next, round + 1); });
    }
}

void registerPairingAndChannels(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("BaseManage.StartMatch"), startMatch);
    table.insert(QStringLiteral("BaseManage.StopMatch"), [](CallContext &ctx) {
        // This only bumps the generation. Pairings that startMatch already scheduled compare it
        // and do nothing, and pairings already done stay paired.
        ctx.base.bumpGeneration(kClass, Lane::Match);
    });

    table.insert(QStringLiteral("BaseManage.StartChannelEvaluate"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        // The lane's generation is bumped before the first sweep, as StopChannelEvaluate also
        // does.
        ctx.base.bumpGeneration(kClass, Lane::ChannelEvaluate);
        sweep(ctx, 0);
    });
    table.insert(QStringLiteral("BaseManage.StopChannelEvaluate"), [](CallContext &ctx) {
        ctx.base.bumpGeneration(kClass, Lane::ChannelEvaluate);
    });

    table.insert(QStringLiteral("BaseManage.AutoChangeChannel"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        const int current = ctx.base.channel();
        const QList<int> busy = otherBaseChannels(ctx.bus, ctx.base.id);
        QList<int> free;
        // The free channels are those from 1 to 32 that are neither this base's current channel
        // nor any other base's channel.
        for (int ch = 1; ch <= kEvaluatedChannels; ++ch) {
            if (ch != current && !busy.contains(ch))
                free.append(ch);
        }
        // When no channel is free, the base keeps its channel and answers nothing.
        if (free.isEmpty())
            return;
        const int next = free[ctx.bus.random().bounded(int(free.size()))];
        ctx.base.settings.channel = next;
        // Its keypads follow the base station to the new channel.
        for (Keypad &k : ctx.hall().keypads()) {
            // Only keypads paired to this base move. Each is touched after its channel changes.
            if (k.baseId == ctx.base.id) {
                k.channel = next;
                ctx.bus.touchKeypad(k.slot);
            }
        }
        // The new channel is already in effect before this report goes out, 500 ms later.
        ctx.emitEvent("OnChannelAutoChange", {ctx.base.id, next}, 500);
    });
}

// ---------------------------------------------------------------- whitelist

constexpr int kWhitelistCapacity = 200;

bool isSerialText(const QString &text)
{
    // A serial is 1 to 16 characters. Each must be a letter below code 128 or a character QChar
    // counts as a digit.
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
            ctx.emitEvent("OnZoneKeySN", {ctx.base.id, ctx.base.settings.zoneKeySns});
    });
    // Status 0: stored; -1: more entries than the base station holds; -2: an
    // entry that is no serial number. Empty entries are skipped.
    table.insert(QStringLiteral("BaseManage.SetZoneKeySN"), [](CallContext &ctx) {
        if (!addressed(ctx, argInt(ctx, 0)))
            return;
        QStringList list;
        int status = 0;
        // Entries are checked in order. The first entry that is not a serial stops the scan with
        // status -2 and stores nothing.
        for (const QString &entry : argList(ctx, 1)) {
            if (entry.isEmpty())
                continue;
            if (!isSerialText(entry)) {
                status = -2;
                break;
            }
            list.append(entry);
        }
        // The capacity is checked only after all entries are valid. 201 valid serials answer -1
        // and keep the old whitelist.
        if (status == 0 && list.size() > kWhitelistCapacity)
            status = -1;
        // The stored list is replaced only on success. An argument with no entries, or only empty
        // ones, stores an empty whitelist.
        if (status == 0)
            ctx.base.settings.zoneKeySns = list;
        ctx.emitEvent("OnZoneKeySNSetStatus", {ctx.base.id, status}, 20);
    });
}

} // namespace

void registerBaseManageHandlers(QHash<QString, CallHandler> &table)
{
    // All BaseManage handlers go into the same table under distinct "BaseManage." keys. A later
    // insert with a key already present would replace the earlier handler.
    registerIntSettings(table);
    registerSettings(table);
    registerNetwork(table);
    table.insert(QStringLiteral("BaseManage.SendEVMCmd"), evmCommand);
    registerPairingAndChannels(table);
    registerWhitelist(table);
}

} // namespace sdk::sim
