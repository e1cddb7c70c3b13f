#include "sdk/sim/VirtualBus.h"

#include "sdk/SdkClasses.h"
#include "sdk/IdList.h"
#include "sdk/LinkControl.h"
#include "sdk/sim/Handlers.h"

#include <algorithm>

namespace sdk::sim {

static QHash<QString, CallHandler> &handlerTable();

void ensureBuiltinHandlers()
{
    handlerTable();
}

static QHash<QString, CallHandler> &handlerTable()
{
    static QHash<QString, CallHandler> table = [] {
        QHash<QString, CallHandler> t;
        registerBuiltinHandlers(t);
        return t;
    }();
    return table;
}

// ---------------------------------------------------------------- CallContext

Value CallContext::property(const char *name) const
{
    const int member = memberIdByName(classId, QString::fromLatin1(name));
    const ClassInfo *info = classInfo(classId);
    if (member < 0 || !info)
        return Value();
    int index = 0;
    for (int i = 0; i < member; ++i) {
        const MemberKind k = info->members[i].kind;
        if (k == MemberKind::Property || k == MemberKind::ReadOnly)
            ++index;
    }
    return index < properties.size() ? properties[index] : Value();
}

int CallContext::intProperty(const char *name, int def) const
{
    const Value v = property(name);
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto b = std::get_if<Bool16>(&v))
        return b->value();
    return def;
}

QString CallContext::textProperty(const char *name) const
{
    const Value v = property(name);
    if (auto s = std::get_if<QString>(&v))
        return *s;
    return QString();
}

void CallContext::emitEvent(const char *event, Values values, qint64 delayMs) const
{
    const int member = memberIdByName(classId, QString::fromLatin1(event));
    if (member >= 0)
        session.emitEvent(base.id, classId, member, std::move(values), delayMs);
}

int CallContext::beginActivity() const
{
    return ++base.generation[classId];
}

void CallContext::emitActivityEvent(const char *event, Values values, qint64 delayMs) const
{
    const int member = memberIdByName(classId, QString::fromLatin1(event));
    if (member < 0)
        return;
    const int gen = base.generation.value(classId);
    VirtualBus *busPtr = &bus;
    const int baseId = base.id;
    const quint16 cls = classId;
    session.emitEvent(base.id, classId, member, std::move(values), delayMs, [busPtr, baseId, cls, gen]() {
        VirtualBase *b = busPtr->base(baseId);
        return b && b->generation.value(cls) == gen;
    });
}

QList<int> CallContext::demoKeypads() const
{
    if (!session.demoMode())
        return bus.standingDemoKeypads();
    return parseIdList(session.demoKeyIds(), 1, 65535, 65535).value_or(QList<int>{});
}

// ---------------------------------------------------------------- DeviceSession

DeviceSession::DeviceSession(VirtualBus *bus, QString peer, std::function<void(const QByteArray &)> toHost)
    : QObject(bus), bus_(bus), peer_(std::move(peer)), toHost_(std::move(toHost))
{
}

DeviceSession::~DeviceSession()
{
    release();
}

void DeviceSession::release()
{
    if (released_)
        return;
    released_ = true;
    for (int id : std::as_const(attached_)) {
        if (VirtualBase *b = bus_->base(id); b && b->holder == this)
            b->holder = nullptr;
    }
    attached_.clear();
    toHost_ = nullptr;
}

void DeviceSession::fromHost(const QByteArray &bytes)
{
    if (released_)
        return;
    const auto result = decoder_.feed(bytes);
    for (const QByteArray &payload : result.messages) {
        if (auto message = wire::decodePayload(payload))
            onMessage(*message);
        if (released_)
            return;
    }
}

void DeviceSession::send(const wire::Message &message)
{
    if (released_ || !toHost_)
        return;
    QByteArray bytes;
    for (const QByteArray &frame : wire::encodeFrames(wire::encodePayload(message), message.baseId))
        bytes += frame;
    toHost_(bytes);
}

void DeviceSession::sendLater(const wire::Message &message, qint64 delayMs, std::function<bool()> stillWanted)
{
    if (released_)
        return;
    // A released or deleted session ignores answers still on the clock.
    QPointer<DeviceSession> self(this);
    bus_->clock().schedule(delayMs, [self, message, stillWanted]() {
        if (self && (!stillWanted || stillWanted()))
            self->send(message);
    });
}

void DeviceSession::emitEvent(int baseId, quint16 classId, int member, Values values, qint64 delayMs,
                              std::function<bool()> stillWanted)
{
    wire::Message m;
    m.kind = wire::Kind::Event;
    m.baseId = quint8(baseId);
    m.classId = classId;
    m.memberId = quint16(member);
    m.values = std::move(values);
    sendLater(m, bus_->latency() + std::max<qint64>(0, delayMs), std::move(stillWanted));
}

Value DeviceSession::linkProperty(const char *name) const
{
    const quint16 cls = BaseConnection::kClassId;
    const int member = memberIdByName(cls, QString::fromLatin1(name));
    const ClassInfo *info = classInfo(cls);
    if (member < 0 || !info)
        return Value();
    int index = 0;
    for (int i = 0; i < member; ++i) {
        const MemberKind k = info->members[i].kind;
        if (k == MemberKind::Property || k == MemberKind::ReadOnly)
            ++index;
    }
    return index < linkProps_.size() ? linkProps_[index] : Value();
}

bool DeviceSession::demoMode() const
{
    const Value v = linkProperty("DemoMode");
    auto b = std::get_if<Bool16>(&v);
    return b && bool(*b);
}

QString DeviceSession::demoKeyIds() const
{
    const Value v = linkProperty("DemoKeyIDs");
    auto s = std::get_if<QString>(&v);
    return s ? *s : QString();
}

void DeviceSession::hello(const Values &values)
{
    auto app = values.size() > 0 ? std::get_if<QString>(&values[0]) : nullptr;
    auto list = values.size() > 1 ? std::get_if<QString>(&values[1]) : nullptr;
    application_ = app ? *app : QString();
    QList<int> wanted;
    if (list && list->trimmed() == QLatin1String("0")) {
        wanted = bus_->baseIds();
    } else if (list) {
        wanted = parseIdList(*list, 0, 255).value_or(QList<int>{});
    }
    auto reply = [&](Control c, int baseId, Values v) {
        wire::Message m;
        m.kind = wire::Kind::Control;
        m.baseId = quint8(baseId);
        m.memberId = quint16(c);
        m.values = std::move(v);
        sendLater(m, bus_->latency());
    };
    if (wanted.isEmpty())
        reply(Control::NotFound, 0, {});
    for (int id : std::as_const(wanted)) {
        VirtualBase *b = bus_->base(id);
        if (!b) {
            reply(Control::NotFound, id, {});
        } else if (b->holder && b->holder != this) {
            reply(Control::Busy, id, {b->holder->application().isEmpty() ? b->holder->peer() : b->holder->application()});
        } else {
            b->holder = this;
            if (!attached_.contains(id))
                attached_.append(id);
            reply(Control::Online, id, {});
        }
    }
}

void DeviceSession::onMessage(const wire::Message &message)
{
    switch (message.kind) {
    case wire::Kind::Control:
        switch (Control(message.memberId)) {
        case Control::Hello:
            hello(message.values);
            break;
        case Control::Bye:
            for (int id : std::as_const(attached_)) {
                if (VirtualBase *b = bus_->base(id); b && b->holder == this)
                    b->holder = nullptr;
            }
            attached_.clear();
            break;
        case Control::Config:
            linkProps_ = message.values;
            break;
        default:
            break;
        }
        break;
    case wire::Kind::SetProperty: {
        if (message.classId != BaseConnection::kClassId) {
            // A live property of another object: every attached base station hears it.
            const QList<int> bases = attached_;
            for (int id : bases)
                bus_->applyProperty(*this, id, message);
            break;
        }
        // A link-wide property changed: keep our copy in step.
        const ClassInfo *info = classInfo(BaseConnection::kClassId);
        if (!info || message.values.size() != 1 || message.memberId >= info->memberCount)
            break;
        int index = 0;
        for (int i = 0; i < message.memberId; ++i) {
            const MemberKind k = info->members[i].kind;
            if (k == MemberKind::Property || k == MemberKind::ReadOnly)
                ++index;
        }
        if (index < linkProps_.size())
            linkProps_[index] = message.values[0];
        break;
    }
    case wire::Kind::Call:
        if (message.baseId == 0) {
            const QList<int> bases = attached_;
            for (int id : bases)
                bus_->dispatch(*this, id, message);
        } else if (attached_.contains(message.baseId)) {
            bus_->dispatch(*this, message.baseId, message);
        }
        break;
    case wire::Kind::Event:
        break;
    }
}

// ---------------------------------------------------------------- VirtualBus

VirtualBus::VirtualBus(QObject *parent) : QObject(parent), clock_(this), random_(kDefaultSeed)
{
    setBaseIds({1});
    QList<int> keypads;
    for (int id = 1; id <= 40; ++id)
        keypads.append(id);
    setKeypadIds(keypads);
}

VirtualBus::~VirtualBus()
{
    for (const auto &s : std::as_const(sessions_)) {
        if (s)
            s->release();
    }
}

void VirtualBus::setBaseIds(const QList<int> &ids)
{
    std::map<int, VirtualBase> next;
    for (int id : ids) {
        if (id < 1 || id > 255)
            continue;
        auto it = bases_.find(id);
        next[id] = it != bases_.end() ? it->second : VirtualBase{};
        next[id].id = id;
    }
    bases_ = std::move(next);
}

QList<int> VirtualBus::baseIds() const
{
    QList<int> ids;
    for (const auto &[id, b] : bases_)
        ids.append(id);
    return ids;
}

void VirtualBus::setKeypadIds(const QList<int> &ids)
{
    QList<int> sorted;
    for (int id : ids) {
        if (id >= 1 && id <= 65535)
            sorted.append(id);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    keypadIds_ = std::move(sorted);
}

bool VirtualBus::hasKeypad(int id) const
{
    return std::binary_search(keypadIds_.cbegin(), keypadIds_.cend(), id);
}

VirtualBase *VirtualBus::base(int id)
{
    auto it = bases_.find(id);
    return it == bases_.end() ? nullptr : &it->second;
}

DeviceSession *VirtualBus::openSession(const QString &peer, std::function<void(const QByteArray &)> toHost)
{
    auto *s = new DeviceSession(this, peer, std::move(toHost));
    sessions_.append(s);
    return s;
}

void VirtualBus::closeSession(DeviceSession *session)
{
    if (!session)
        return;
    sessions_.removeAll(session);
    session->release();
    session->deleteLater();
}

void VirtualBus::registerHandler(const QString &qualifiedName, CallHandler handler)
{
    handlerTable().insert(qualifiedName, std::move(handler));
}

void VirtualBus::applyProperty(DeviceSession &session, int baseId, const wire::Message &message)
{
    VirtualBase *b = base(baseId);
    const ClassInfo *info = classInfo(message.classId);
    const MemberInfo *mi = memberInfo(message.classId, message.memberId);
    if (!b || !info || !mi || mi->kind != MemberKind::Property
        || !valuesMatch(message.classId, message.memberId, message.values))
        return;
    const QString name = QString::fromLatin1(info->name) + QLatin1Char('.') + QString::fromLatin1(mi->name);
    b->settings.insert(name, message.values[0]);
    CallContext ctx{*this, session, *b, message.classId, message.memberId, name, {}, message.values};
    auto it = handlerTable().constFind(name);
    if (it != handlerTable().constEnd())
        (*it)(ctx);
}

void VirtualBus::dispatch(DeviceSession &session, int baseId, const wire::Message &message)
{
    VirtualBase *b = base(baseId);
    const ClassInfo *info = classInfo(message.classId);
    const MemberInfo *mi = memberInfo(message.classId, message.memberId);
    if (!b || !info || !mi || mi->kind != MemberKind::Operation)
        return;
    int propCount = 0;
    for (int i = 0; i < info->memberCount; ++i) {
        const MemberKind k = info->members[i].kind;
        if (k == MemberKind::Property || k == MemberKind::ReadOnly)
            ++propCount;
    }
    if (message.values.size() != propCount + mi->argCount)
        return;
    const QString name = QString::fromLatin1(info->name) + QLatin1Char('.') + QString::fromLatin1(mi->name);
    CallContext ctx{*this, session, *b, message.classId, message.memberId, name,
                    message.values.mid(0, propCount), message.values.mid(propCount)};
    b->lastCall.insert(name, message.values);
    auto it = handlerTable().constFind(name);
    if (it != handlerTable().constEnd())
        (*it)(ctx);
}

} // namespace sdk::sim
