/*
 * Simulates base stations for hosts. Each DeviceSession decodes frames from its host and attaches
 * to base stations on Hello. It keeps link-wide properties from Config or SetProperty, and passes
 * well-formed calls to handlers registered under "Class.member". A handler gets a CallContext that
 * reads the calling object's properties and queues events on the SimClock through the session.
 * Activities carry per-class generations, so answers scheduled before a restart or stop are
 * dropped at send time. The bus also drives keypads by hand, through press handlers keyed by the
 * class of a running activity.
 */
#include "sdk/sim/VirtualBus.h"

#include "sdk/SdkClasses.h"
#include "sdk/IdList.h"
#include "sdk/LinkControl.h"
#include "sdk/sim/Handlers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sdk::sim {

namespace {

QHash<QString, CallHandler> &handlerTable()
{
    // The table is built on first use with the built-in handlers. registerHandler inserts into the
    // same table, replacing any entry with the same name.
    static QHash<QString, CallHandler> table = [] {
        QHash<QString, CallHandler> t;
        registerBuiltinHandlers(t);
        return t;
    }();
    return table;
}

QHash<quint16, PressHandler> &pressTable()
{
    static QHash<quint16, PressHandler> table;
    return table;
}

// Index of a property among the properties of its class (the order they travel in).
int propertyIndex(const ClassInfo &info, int member)
{
    // Counts the Property and ReadOnly members declared before member. For example, with members
    // [Property, Operation, ReadOnly, Property], member 3 gives index 2.
    int index = 0;
    for (int i = 0; i < member; ++i) {
        const MemberKind k = info.members[i].kind;
        if (k == MemberKind::Property || k == MemberKind::ReadOnly)
            ++index;
    }
    return index;
}

bool hasType(const Value &v, ValueType t)
{
    // Treats the ValueType enumerator as the index of the variant alternative.
    return v.index() == size_t(t);
}

DeviceSession::OnSent asOnSent(std::function<void()> effect)
{
    // An empty effect yields an empty OnSent, so sendLater sends the message unchanged.
    if (!effect)
        return {};
    return [effect = std::move(effect)](wire::Message &) { effect(); };
}

} // namespace

void ensureBuiltinHandlers()
{
    // Only forces the static table to be built; the VirtualBus constructor calls it.
    handlerTable();
}

// ---------------------------------------------------------------- CallContext

Hall &CallContext::hall() const
{
    return bus.hall();
}

qint64 CallContext::now() const
{
    // In wall-time mode the clock catches up with the wall only when
    // something is scheduled; a no-op brings it up to date.
    bus.clock().schedule(0, [] {});
    // Returns the clock's virtual time after the no-op has caught it up.
    return bus.clock().now();
}

Value CallContext::property(const char *name) const
{
    const int member = memberIdByName(classId, QString::fromLatin1(name));
    const ClassInfo *info = classInfo(classId);
    if (member < 0 || !info)
        return Value();
    // properties lists only the class's properties, in declaration order. An unknown name, an
    // unknown class or a list too short yields an empty Value.
    const int index = propertyIndex(*info, member);
    return index < properties.size() ? properties[index] : Value();
}

int CallContext::intProperty(const char *name, int def) const
{
    const Value v = property(name);
    if (auto i = std::get_if<int>(&v))
        return *i;
    // A Bool16 reads as its integer value. Any other type gives def.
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

double CallContext::doubleProperty(const char *name, double def) const
{
    const Value v = property(name);
    // Non-finite doubles fall back to def, and an int is widened.
    if (const double *d = std::get_if<double>(&v))
        return std::isfinite(*d) ? *d : def;
    if (const int *i = std::get_if<int>(&v))
        return *i;
    return def;
}

// `keypadSlot` >= 0: the answer of that keypad, dropped when the keypad was
// switched off before it went out.
static void emitInLaneWith(const CallContext &ctx, Lane lane, int index, const char *event, Values values,
                           qint64 delayMs, DeviceSession::OnSent complete, int keypadSlot = -1)
{
    const int member = memberIdByName(ctx.classId, QString::fromLatin1(event));
    if (member < 0)
        return;
    // The generation is captured when the event is queued. At send time, the event is dropped if
    // the base station is gone or if startActivity or stopActivity has bumped this lane's
    // generation since.
    const int gen = ctx.base.generation(ctx.classId, lane, index);
    VirtualBus *busPtr = &ctx.bus;
    const int baseId = ctx.base.id;
    const quint16 cls = ctx.classId;
    ctx.session.emitEvent(baseId, cls, member, std::move(values), delayMs,
                          [busPtr, baseId, cls, lane, index, gen, keypadSlot]() {
                              VirtualBase *b = busPtr->base(baseId);
                              if (!b || b->generation(cls, lane, index) != gen)
                                  return false;
                              const Hall &hall = busPtr->hall();
                              // With a keypad slot, the slot must still exist after any hall
                              // rebuild, and the keypad must be switched on at send time.
                              return keypadSlot < 0
                                     || (keypadSlot < hall.keypadCount()
                                         && hall.keypad(keypadSlot).isOn(busPtr->clock().now()));
                          },
                          std::move(complete));
}

void CallContext::emitEvent(const char *event, Values values, qint64 delayMs, std::function<void()> effect) const
{
    const int member = memberIdByName(classId, QString::fromLatin1(event));
    // Unlike emitInLane, there is no generation check, so the event goes out even if the activity
    // changes meanwhile. Unknown event names are ignored.
    if (member >= 0)
        session.emitEvent(base.id, classId, member, std::move(values), delayMs, {}, asOnSent(std::move(effect)));
}

int CallContext::startActivity() const
{
    // Bumping first drops answers still queued for an earlier run of this class. Removing any old
    // entry before prepending keeps one entry per class, with the newest activity first.
    const int gen = base.bumpGeneration(classId);
    base.running.removeIf([this](const RunningActivity &r) { return r.classId == classId; });
    base.running.prepend(RunningActivity{classId, now(), properties});
    return gen;
}

int CallContext::stopActivity() const
{
    base.running.removeIf([this](const RunningActivity &r) { return r.classId == classId; });
    // The generation is bumped so that answers still queued for the stopped activity are dropped.
    return base.bumpGeneration(classId);
}

void CallContext::emitActivityEvent(const char *event, Values values, qint64 delayMs, std::function<void()> effect) const
{
    emitInLane(Lane::Activity, 0, event, std::move(values), delayMs, std::move(effect));
}

void CallContext::emitInLane(Lane lane, int index, const char *event, Values values, qint64 delayMs,
                             std::function<void()> effect) const
{
    emitInLaneWith(*this, lane, index, event, std::move(values), delayMs, asOnSent(std::move(effect)));
}

void CallContext::emitActivityEventWith(const char *event, Values values, qint64 delayMs,
                                        std::function<void(wire::Message &)> complete) const
{
    emitInLaneWith(*this, Lane::Activity, 0, event, std::move(values), delayMs, std::move(complete));
}

void CallContext::keypadAnswers(const Keypad &keypad, const char *event, Values values, qint64 delayMs,
                                const QString &shown, std::function<void(Keypad &)> effect) const
{
    VirtualBus *busPtr = &bus;
    const int slot = keypad.slot;
    // Runs only when the answer is actually sent. The slot is checked again because the hall may
    // have been rebuilt with fewer keypads by then.
    auto delivered = [busPtr, slot, shown, effect = std::move(effect)]() {
        if (slot >= busPtr->hall().keypadCount())
            return;
        Keypad &k = busPtr->hall().keypad(slot);
        k.lastAnswer = shown;
        if (effect)
            effect(k);
        busPtr->touchKeypad(slot);
    };
    emitInLaneWith(*this, Lane::Activity, 0, event, std::move(values), delayMs, asOnSent(std::move(delivered)), slot);
}

bool CallContext::isDemoKeypad(const Keypad &keypad) const
{
    return session.demoNumbers().contains(keypad.number);
}

QList<Keypad *> CallContext::keypadsHere() const
{
    QList<Keypad *> out;
    // now() also catches virtual time up with the wall, so isOn is judged at the current moment.
    const qint64 t = now();
    for (Keypad &k : hall().keypads()) {
        if (k.baseId == base.id && k.isOn(t))
            out.append(&k);
    }
    return out;
}

QList<Keypad *> CallContext::answeringKeypads() const
{
    const QSet<int> &demo = session.demoNumbers();
    // Without any demo numbers, no keypad answers.
    if (demo.isEmpty())
        return {};
    QList<Keypad *> out;
    const qint64 t = now();
    for (Keypad &k : hall().keypads()) {
        if (k.baseId == base.id && k.isOn(t) && demo.contains(k.number))
            out.append(&k);
    }
    return out;
}

QList<CallContext::Slot> CallContext::answerSchedule(qint64 windowMs) const
{
    QList<Keypad *> keys = answeringKeypads();
    QList<Slot> out;
    if (keys.isEmpty())
        return out;
    // A Fisher–Yates shuffle using the bus's seeded generator, so the order repeats for the same
    // seed.
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, int(bus.random().bounded(qint64(i) + 1)));
    // Each keypad answers at its own moment of the window; at least 1 ms apart
    // on one base station (one radio), so a crowded base station takes longer.
    QList<qint64> times;
    times.reserve(keys.size());
    const qint64 window = std::max<qint64>(windowMs, 1);
    for (qsizetype i = 0; i < keys.size(); ++i)
        times.append(window / 10 + qint64(bus.random().bounded(quint64(window - window / 10 + 1))));
    std::sort(times.begin(), times.end());
    qint64 last = 0;
    out.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Sorted times are pushed to at least 1 ms apart: 100, 100, 105 become 100, 101, 105. The
        // shuffled keypads take the sorted times in turn, so the order of answers is random.
        last = std::max(times[i], last + 1);
        out.append({keys[i], last});
    }
    return out;
}

bool CallContext::reachable(const Keypad *keypad) const
{
    return keypad && keypad->isOn(now()) && session.attachedBases().contains(keypad->baseId);
}

bool CallContext::firstAttached() const
{
    const QList<int> &attached = session.attachedBases();
    return !attached.isEmpty() && attached.first() == base.id;
}

CallContext::Reach CallContext::reach(const Keypad *keypad) const
{
    const qint64 t = now();
    if (keypad && keypad->isOn(t) && session.attachedBases().contains(keypad->baseId))
        return keypad->baseId == base.id ? Reach::Here : Reach::Elsewhere;
    // A keypad that no attached base can reach is reported Missing only by the first attached base
    // station and Elsewhere by the others. Across the session, it is reported missing once.
    return firstAttached() ? Reach::Missing : Reach::Elsewhere;
}

int CallContext::protocol() const
{
    const Value v = session.linkProperty("ProtocolType");
    auto i = std::get_if<int>(&v);
    // Without an int ProtocolType link property, the protocol is taken as 3.
    return i ? *i : 3;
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
    // release runs once. Later calls, including the one from the destructor, do nothing.
    if (released_)
        return;
    released_ = true;
    // Frees only the base stations this session still holds. Clearing toHost_ stops any further
    // output.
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
    // One feed may complete several payloads or none. Payloads that fail to decode are skipped.
    const auto result = decoder_.feed(bytes);
    for (const QByteArray &payload : result.messages) {
        if (auto message = wire::decodePayload(payload))
            onMessage(*message);
        // Handling a message may release the session, and then the remaining messages are ignored.
        if (released_)
            return;
    }
}

void DeviceSession::send(const wire::Message &message)
{
    if (released_ || !toHost_)
        return;
    QByteArray bytes;
    // A message may span several frames; they reach the host as one buffer.
    for (const QByteArray &frame : wire::encodeFrames(wire::encodePayload(message), message.baseId))
        bytes += frame;
    toHost_(bytes);
}

void DeviceSession::sendLater(const wire::Message &message, qint64 delayMs, std::function<bool()> stillWanted,
                              OnSent onSent)
{
    if (released_)
        return;
    if (pending_ >= kMaxPending) {
        // A host that starts activities faster than they end: the oldest
        // answers stay on the clock, the newest are dropped and counted.
        ++dropped_;
        // Only the first drop since the last report queues reportDrops. A burst of drops therefore
        // becomes one Dropped message carrying the count.
        if (dropped_ == droppedReported_ + 1)
            QMetaObject::invokeMethod(this, &DeviceSession::reportDrops, Qt::QueuedConnection);
        return;
    }
    ++pending_;
    // A released or deleted session ignores answers still on the clock.
    QPointer<DeviceSession> self(this);
    bus_->clock().schedule(delayMs, [self, message, stillWanted = std::move(stillWanted), onSent = std::move(onSent)]() {
        if (!self)
            return;
        // The count is decremented even when the answer is then discarded, so kMaxPending counts
        // only answers still on the clock.
        --self->pending_;
        if (self->released_ || (stillWanted && !stillWanted()))
            return;
        if (!onSent) {
            self->send(message);
            return;
        }
        // onSent works on a copy, so it can alter the message before it is sent.
        wire::Message out = message;
        onSent(out);
        self->send(out);
    });
}

void DeviceSession::reportDrops()
{
    if (dropped_ == droppedReported_)
        return;
    wire::Message m;
    m.kind = wire::Kind::Control;
    m.memberId = quint16(Control::Dropped);
    // The count reported is the number of drops since the last report, capped at the int maximum.
    m.values = {Value(int(std::min<qint64>(dropped_ - droppedReported_, std::numeric_limits<int>::max())))};
    droppedReported_ = dropped_;
    send(m);
}

void DeviceSession::emitEvent(int baseId, quint16 classId, int member, Values values, qint64 delayMs,
                              std::function<bool()> stillWanted, OnSent onSent)
{
    wire::Message m;
    m.kind = wire::Kind::Event;
    m.baseId = quint8(baseId);
    m.classId = classId;
    m.memberId = quint16(member);
    m.values = std::move(values);
    // Every event waits at least the bus latency, and a negative delay adds nothing.
    sendLater(m, bus_->latency() + std::max<qint64>(0, delayMs), std::move(stillWanted), std::move(onSent));
}

Value DeviceSession::linkProperty(const char *name) const
{
    const quint16 cls = BaseConnection::kClassId;
    const int member = memberIdByName(cls, QString::fromLatin1(name));
    const ClassInfo *info = classInfo(cls);
    if (member < 0 || !info)
        return Value();
    const int index = propertyIndex(*info, member);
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

const QSet<int> &DeviceSession::demoNumbers() const
{
    if (!demoValid_) {
        if (demoMode()) {
            // In demo mode, the numbers come from DemoKeyIDs; a list that parseIdList rejects
            // gives none. Otherwise the bus's standing demo keypads apply. The result is cached
            // until Config or a link-property change clears demoValid_.
            const QList<int> ids = parseIdList(demoKeyIds(), 1, 65535, 65535).value_or(QList<int>{});
            demoNumbers_ = QSet<int>(ids.cbegin(), ids.cend());
        } else {
            demoNumbers_ = bus_->standingDemoKeypads();
        }
        demoValid_ = true;
    }
    return demoNumbers_;
}

void DeviceSession::hello(const Values &values)
{
    auto app = values.size() > 0 ? std::get_if<QString>(&values[0]) : nullptr;
    auto list = values.size() > 1 ? std::get_if<QString>(&values[1]) : nullptr;
    // The application name is cut to 256 characters.
    application_ = app ? app->left(256) : QString();
    QList<int> wanted;
    // A list of just "0" asks for every base station on the bus. A missing or rejected list asks
    // for none, which is answered by one NotFound for base 0.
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
            // Frees the held base stations like release does, but leaves the session open for
            // another Hello.
            for (int id : std::as_const(attached_)) {
                if (VirtualBase *b = bus_->base(id); b && b->holder == this)
                    b->holder = nullptr;
            }
            attached_.clear();
            break;
        case Control::Config: {
            // Every link-wide property, each of its declared type; a malformed
            // configuration changes nothing.
            const ClassInfo *info = classInfo(BaseConnection::kClassId);
            qsizetype i = 0;
            bool ok = info != nullptr;
            // For example, if the link properties are int, Bool16 and QString, the values must be
            // exactly those three types in that order. Extra values also reject the configuration.
            for (int m = 0; ok && m < info->memberCount; ++m) {
                const MemberInfo &mi = info->members[m];
                if (mi.kind != MemberKind::Property && mi.kind != MemberKind::ReadOnly)
                    continue;
                ok = i < message.values.size() && hasType(message.values[i], mi.args[0].type);
                ++i;
            }
            if (ok && i == message.values.size()) {
                linkProps_ = message.values;
                demoValid_ = false;
            }
            break;
        }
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
        // Unknown members and values that do not match the declared type are ignored. linkProps_
        // changes only at indices that an accepted Config has already filled.
        if (!info || message.memberId >= info->memberCount
            || !valuesMatch(BaseConnection::kClassId, message.memberId, message.values))
            break;
        const int index = propertyIndex(*info, message.memberId);
        if (index < linkProps_.size()) {
            linkProps_[index] = message.values[0];
            demoValid_ = false;
        }
        break;
    }
    case wire::Kind::Call:
        if (!VirtualBus::callIsWellFormed(message))
            break; // checked once, before any base station sees it
        // Base id 0 sends the call to every attached base station. Any other id reaches only that
        // base, and only if it is attached.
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
    ensureBuiltinHandlers();
}

VirtualBus::~VirtualBus()
{
    // sessions_ may hold entries for sessions already deleted, so each entry is tested first.
    for (const auto &s : std::as_const(sessions_)) {
        if (s)
            s->release();
    }
}

void VirtualBus::configure(const HallConfig &config)
{
    // Queued actions are dropped and sessions detached before the hall is rebuilt, so no queued
    // answer acts on the new hall. Entries for deleted sessions are pruned. A speed that is not
    // above zero leaves the time scale unchanged.
    clock_.cancelAll();
    // Sessions keep their links, but the base stations they held are new.
    for (const auto &s : std::as_const(sessions_)) {
        if (s)
            s->release();
    }
    sessions_.removeAll(nullptr);
    hall_.build(config);
    random_.seed(config.seed);
    clock_.setTimeScale(config.speed);
    emit hallRebuilt();
}

void VirtualBus::setBaseIds(const QList<int> &ids)
{
    hall_.setBaseIds(ids);
    emit hallRebuilt();
}

void VirtualBus::setStandingDemoKeypads(const QList<int> &ids)
{
    standingDemo_ = QSet<int>(ids.cbegin(), ids.cend());
}

DeviceSession *VirtualBus::openSession(const QString &peer, std::function<void(const QByteArray &)> toHost)
{
    // The session is a child of the bus, so the bus deletes it if it is never closed.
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
    // Deletion is deferred to the event loop. Answers still on the clock first see the session as
    // released, then as gone through their QPointer.
    session->deleteLater();
}

void VirtualBus::registerHandler(const QString &qualifiedName, CallHandler handler)
{
    handlerTable().insert(qualifiedName, std::move(handler));
}

void VirtualBus::registerPressHandler(const QString &className, PressHandler handler)
{
    const int cls = classIdByName(className);
    // Unknown class names are ignored.
    if (cls >= 0)
        pressTable().insert(quint16(cls), std::move(handler));
}

bool VirtualBus::callIsWellFormed(const wire::Message &message)
{
    const ClassInfo *info = classInfo(message.classId);
    const MemberInfo *mi = memberInfo(message.classId, message.memberId);
    if (!info || !mi || mi->kind != MemberKind::Operation)
        return false;
    // The calling object's properties, in declaration order, then the arguments.
    qsizetype i = 0;
    for (int m = 0; m < info->memberCount; ++m) {
        const MemberInfo &p = info->members[m];
        if (p.kind != MemberKind::Property && p.kind != MemberKind::ReadOnly)
            continue;
        if (i >= message.values.size() || !hasType(message.values[i], p.args[0].type))
            return false;
        ++i;
    }
    // For example, a class with properties (int, QString) and an operation taking one int needs
    // exactly three values: int, QString, int.
    if (message.values.size() != i + mi->argCount)
        return false;
    for (int a = 0; a < mi->argCount; ++a) {
        if (!hasType(message.values[i + a], mi->args[a].type))
            return false;
    }
    return true;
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
    // The new value travels as the context's arguments, with no object properties. Only members of
    // kind Property get here, and nothing happens unless a handler exists for the qualified name.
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
    if (!b || !info || !mi || !callIsWellFormed(message))
        return;
    // Well-formed calls put the object's properties first, so the split point is the value count
    // minus the argument count.
    const qsizetype propCount = message.values.size() - mi->argCount;
    const QString name = QString::fromLatin1(info->name) + QLatin1Char('.') + QString::fromLatin1(mi->name);
    CallContext ctx{*this, session, *b, message.classId, message.memberId, name,
                    message.values.mid(0, propCount), message.values.mid(propCount)};
    // lastCall keeps the latest values for each qualified name, even when no handler is
    // registered.
    b->lastCall.insert(name, message.values);
    auto it = handlerTable().constFind(name);
    if (it != handlerTable().constEnd())
        (*it)(ctx);
}

// ---------------------------------------------------------------- keypads by hand

const RunningActivity *VirtualBus::runningActivity(int baseId, quint16 classId)
{
    VirtualBase *b = base(baseId);
    if (!b)
        return nullptr;
    // Returns the entry for this class in the base's running list, or null. The pointer refers
    // into that list.
    for (const RunningActivity &r : std::as_const(b->running)) {
        if (r.classId == classId)
            return &r;
    }
    return nullptr;
}

VirtualBase *VirtualBus::hostedBaseOf(int slot)
{
    if (slot < 0 || slot >= hall_.keypadCount())
        return nullptr;
    const Keypad &k = hall_.keypad(slot);
    clock_.schedule(0, [] {}); // brings virtual time up to date
    VirtualBase *b = base(k.baseId);
    // Only a keypad that is switched on and sits on a base station held by some session can be
    // driven by hand.
    return b && b->holder && k.isOn(clock_.now()) ? b : nullptr;
}

bool VirtualBus::pressKeys(int slot, const QString &keys)
{
    VirtualBase *b = hostedBaseOf(slot);
    if (!b || keys.isEmpty())
        return false;
    Keypad &k = hall_.keypad(slot);
    // Only the first running activity whose class has a press handler receives the keys. Because
    // startActivity prepends, that is the most recently started such activity.
    for (const RunningActivity &r : std::as_const(b->running)) {
        auto it = pressTable().constFind(r.classId);
        if (it == pressTable().constEnd())
            continue;
        const ClassInfo *info = classInfo(r.classId);
        CallContext ctx{*this, *b->holder, *b, r.classId, -1,
                        QString::fromLatin1(info ? info->name : ""), r.properties, {}};
        // An activity ignores keys it does not offer, as a keypad does: then
        // nothing was sent.
        const qint64 before = b->holder->pendingAnswers() + b->holder->droppedAnswers();
        (*it)(ctx, k, keys);
        // Every answer passes through sendLater, even one with no delay, so the count grows when
        // anything was queued or dropped.
        return b->holder->pendingAnswers() + b->holder->droppedAnswers() > before;
    }
    return false;
}

bool VirtualBus::sendText(int slot, const QString &text)
{
    VirtualBase *b = hostedBaseOf(slot);
    if (!b || text.isEmpty())
        return false;
    const Keypad &k = hall_.keypad(slot);
    // The OnReceiveMessage event carries the keypad number and the shortened text. It has no
    // generation or power check, and it records the keypad's last answer only once sent.
    const int member = memberIdByName(Message::kClassId, QStringLiteral("OnReceiveMessage"));
    const QString shown = text.left(256);
    b->holder->emitEvent(b->id, Message::kClassId, member, {k.number, shown}, 0, {}, [this, slot, shown](wire::Message &) {
        if (slot < hall_.keypadCount()) {
            hall_.keypad(slot).lastAnswer = shown;
            touchKeypad(slot);
        }
    });
    return true;
}

void VirtualBus::setPower(int slot, bool on)
{
    if (slot < 0 || slot >= hall_.keypadCount())
        return;
    // Catching the clock up first timestamps the change at the current virtual time.
    clock_.schedule(0, [] {});
    // Switching off makes the keypad's answers still queued through keypadAnswers fail their power
    // check at send time. Switching on clears the off time.
    hall_.keypad(slot).offUntil = on ? 0 : Keypad::kOffUntilSwitchedOn;
    emit keypadChanged(slot);
}

} // namespace sdk::sim
