#include "sdk/sim/BaseSimSupport.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"

namespace sdk::sim::basesim {

int argInt(const CallContext &ctx, int index, int def)
{
    if (index < 0 || index >= ctx.args.size())
        return def;
    const Value &v = ctx.args[index];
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

int protocol(const DeviceSession &session)
{
    const Value v = session.linkProperty("ProtocolType");
    auto i = std::get_if<int>(&v);
    return i ? *i : 3;
}

int intSetting(const VirtualBase &base, const QString &key, int def)
{
    auto it = base.settings.constFind(key);
    if (it == base.settings.constEnd())
        return def;
    if (auto i = std::get_if<int>(&*it))
        return *i;
    if (auto b = std::get_if<Bool16>(&*it))
        return b->value();
    return def;
}

QString textSetting(const VirtualBase &base, const QString &key, const QString &def)
{
    auto it = base.settings.constFind(key);
    if (it == base.settings.constEnd())
        return def;
    auto s = std::get_if<QString>(&*it);
    return s ? *s : def;
}

QStringList listSetting(const VirtualBase &base, const QString &key)
{
    auto it = base.settings.constFind(key);
    if (it == base.settings.constEnd())
        return {};
    auto s = std::get_if<QStringList>(&*it);
    return s ? *s : QStringList();
}

qint64 virtualNow(VirtualBus &bus)
{
    // In wall-time mode the clock catches up with the wall only when
    // something is scheduled; a no-op brings it up to date.
    bus.clock().schedule(0, [] {});
    return bus.clock().now();
}

QString baseSerial(int baseId)
{
    return QStringLiteral("30%1").arg(baseId, 8, 10, QLatin1Char('0'));
}

int defaultChannel(int baseId)
{
    return 1 + ((baseId - 1) * 4) % 128;
}

int baseChannel(const VirtualBase &base)
{
    return intSetting(base, QStringLiteral("Config.Channel"), defaultChannel(base.id));
}

int bumpGeneration(VirtualBase &base, const QString &what)
{
    const QString key = QStringLiteral("Gen.") + what;
    const int next = intSetting(base, key, 0) + 1;
    base.settings.insert(key, Value(next));
    return next;
}

bool generationIs(VirtualBus *bus, int baseId, const QString &what, int generation)
{
    VirtualBase *b = bus->base(baseId);
    return b && intSetting(*b, QStringLiteral("Gen.") + what, 0) == generation;
}

void emitWhile(VirtualBus &bus, DeviceSession &session, int baseId, quint16 classId, const char *event,
               Values values, qint64 delayMs, const QString &what, int generation)
{
    const int member = memberIdByName(classId, QString::fromLatin1(event));
    if (member < 0)
        return;
    VirtualBus *busPtr = &bus;
    session.emitEvent(baseId, classId, member, std::move(values), delayMs, [busPtr, baseId, what, generation]() {
        return generationIs(busPtr, baseId, what, generation);
    });
}

void setPropertyLater(CallContext &ctx, const QString &property, const Value &value, qint64 delayMs,
                      std::function<bool()> stillWanted)
{
    const int member = memberIdByName(ctx.classId, property);
    if (member < 0)
        return;
    wire::Message m;
    m.kind = wire::Kind::SetProperty;
    m.baseId = quint8(ctx.base.id);
    m.classId = ctx.classId;
    m.memberId = quint16(member);
    m.values = {value};
    ctx.session.sendLater(m, ctx.bus.latency() + delayMs, std::move(stillWanted));
}

int randomIn(VirtualBus &bus, int lo, int hi)
{
    if (hi <= lo)
        return lo;
    return int(bus.random().bounded(qint64(lo), qint64(hi) + 1));
}

bool firstBase(const CallContext &ctx)
{
    const QList<int> &attached = ctx.session.attachedBases();
    return !attached.isEmpty() && attached.first() == ctx.base.id;
}

// ---------------------------------------------------------------- keypads

QString keypadSerial(int keyId)
{
    return QString::number(1250000000LL + keyId);
}

QString activitySerial(int keyId)
{
    return QString::number(100000000000LL + keyId);
}

int keypadOfActivitySerial(const QString &serial)
{
    const QString t = serial.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || t.size() != 12 || n <= 100000000000LL || n > 100000000000LL + 65535)
        return 0;
    return int(n - 100000000000LL);
}

QString keyHVerText()
{
    return QStringLiteral("2.1");
}

QString keySVerText()
{
    return QStringLiteral("3.18");
}

QList<int> roomKeypads(const DeviceSession &session)
{
    QList<int> ids = parseIdList(session.demoKeyIds(), 1, 65535, 65535).value_or(QList<int>{});
    if (ids.isEmpty())
        ids = {1};
    if (ids.size() > 500)
        ids.resize(500);
    return ids;
}

static const QString kKeypadsKey = QStringLiteral("Keypads");

static QStringList toRow(const VirtualKeypad &k)
{
    return {k.sn,
            QString::number(k.keyId),
            QString::number(k.offTime),
            QString::number(k.matchMode),
            k.studentId,
            k.studentName,
            k.matchCode,
            QString::number(k.channel),
            QString::number(k.offUntil),
            QString::number(k.selfTestMode),
            QString::number(k.selfTestOn),
            QString::number(k.selfTestOff),
            QString::number(k.showMode)};
}

static VirtualKeypad fromRow(const QStringList &r)
{
    VirtualKeypad k;
    k.sn = r.value(0);
    k.keyId = r.value(1).toInt();
    k.offTime = r.value(2).toInt();
    k.matchMode = r.value(3).toInt();
    k.studentId = r.value(4);
    k.studentName = r.value(5);
    k.matchCode = r.value(6);
    k.channel = r.value(7).toInt();
    k.offUntil = r.value(8).toLongLong();
    k.selfTestMode = r.value(9).toInt();
    k.selfTestOn = r.value(10).toInt();
    k.selfTestOff = r.value(11).toInt();
    k.showMode = r.value(12).toInt();
    return k;
}

QList<VirtualKeypad> keypadsOf(VirtualBus &bus, const DeviceSession &session, VirtualBase &base)
{
    auto it = base.settings.constFind(kKeypadsKey);
    if (it == base.settings.constEnd()) {
        QList<VirtualKeypad> initial;
        const QList<int> ids = bus.baseIds();
        if (!ids.isEmpty() && ids.first() == base.id) {
            for (int id : roomKeypads(session)) {
                VirtualKeypad k;
                k.sn = keypadSerial(id);
                k.keyId = id;
                k.matchCode = baseSerial(base.id);
                k.channel = baseChannel(base);
                initial.append(k);
            }
        }
        storeKeypads(base, initial);
        return initial;
    }
    QList<VirtualKeypad> out;
    if (auto table = std::get_if<Table>(&*it)) {
        out.reserve(table->size());
        for (const QStringList &row : *table)
            out.append(fromRow(row));
    }
    return out;
}

void storeKeypads(VirtualBase &base, const QList<VirtualKeypad> &keypads)
{
    Table table;
    table.reserve(keypads.size());
    for (const VirtualKeypad &k : keypads)
        table.append(toRow(k));
    base.settings.insert(kKeypadsKey, Value(table));
}

} // namespace sdk::sim::basesim
