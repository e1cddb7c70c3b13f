/*
 * Implements the shared SDK link. It keeps a size-bounded journal, a global table of host-side
 * validators, one-shot result overrides, and per-class lists of attached objects. perform turns
 * Open and Close into link setup and teardown; every other operation passes its validator and then
 * goes on the wire. openLink chooses a SimLink for mode 1 and a TcpLink for mode 2. Once
 * connected, it sends the config, the hello and the live properties. Received bytes are decoded
 * into messages that update the online list or become events for the objects of the message's
 * class. Every event, including online changes and watched frames, goes through a bounded queue
 * that is drained later on this thread in time slices.
 */
#include "sdk/BaseConnectionCore.h"

#include "sdk/SdkClasses.h"
#include "sdk/Error.h"
#include "sdk/IdList.h"
#include "sdk/LinkControl.h"
#include "sdk/SimLink.h"
#include "sdk/TcpLink.h"
#include "sdk/sim/VirtualBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostInfo>

namespace sdk {

// A function-local static, shared by all connections and built on first use.
static QHash<QString, BaseConnectionCore::Validator> &validators()
{
    static QHash<QString, BaseConnectionCore::Validator> table;
    return table;
}

void BaseConnectionCore::registerValidator(const QString &qualifiedName, Validator validator)
{
    // A second registration under the same name replaces the first.
    validators().insert(qualifiedName, std::move(validator));
}

BaseConnectionCore::BaseConnectionCore(quint16 classId, QObject *parent)
    : SdkObject(classId, parent), bus_(new sim::VirtualBus(this))
{
    // Host-side checks are registered with the families' behaviour: make sure
    // they are in place before the first call, whatever the transport.
    sim::ensureBuiltinHandlers();
    // The connection lists itself under its own class, so incoming events of that class reach it
    // like any other object; sendLiveProperties skips this class.
    objects_[classId].append(this);
}

BaseConnectionCore::~BaseConnectionCore()
{
    // Unlike closeLink, this sends no Bye and deletes the link at once. Disconnecting first keeps
    // signals raised during close from reaching this object.
    if (link_) {
        link_->disconnect(this);
        link_->close();
        delete link_;
        link_ = nullptr;
    }
}

// ---------------------------------------------------------------- journal

QStringList BaseConnectionCore::Journal() const
{
    QStringList out;
    out.reserve(qsizetype(journal_.size()));
    for (const QString &line : journal_)
        out.append(line);
    return out;
}

void BaseConnectionCore::ClearJournal()
{
    journal_.clear();
    journalBytes_ = 0;
}

static qint64 storedBytes(const QString &line)
{
    // An estimate of UTF-16 storage: 2 bytes per character, so a 10-character line counts as 20
    // bytes.
    return qint64(line.size()) * qint64(sizeof(QChar));
}

void BaseConnectionCore::appendJournal(const QString &line)
{
    journal_.push_back(line);
    journalBytes_ += storedBytes(line);
    // The oldest lines go first. The byte limit never removes the last remaining line, so a single
    // line over 64 MiB is kept alone. The line just added sits at the back and so survives the
    // count limit.
    while (journal_.size() > size_t(kJournalLimit) || (journalBytes_ > kJournalByteLimit && journal_.size() > 1)) {
        journalBytes_ -= storedBytes(journal_.front());
        journal_.pop_front();
    }
    emit JournalAppended(line);
}

void BaseConnectionCore::OverrideResult(const QString &operation, const QString &result)
{
    // Only one override is pending per key; a new one replaces it.
    overrides_.insert(operation, result);
}

std::optional<QString> BaseConnectionCore::takeOverride(const QString &key)
{
    auto it = overrides_.find(key);
    if (it == overrides_.end())
        return std::nullopt;
    QString r = it.value();
    // Removed on use, so an override affects exactly one call.
    overrides_.erase(it);
    return r;
}

// ---------------------------------------------------------------- objects and events

void BaseConnectionCore::attachObject(SdkObject *object)
{
    // operator[] creates the list for a new class; adding an object twice has no effect.
    auto &list = objects_[object->classId()];
    if (!list.contains(object))
        list.append(object);
}

void BaseConnectionCore::detachObject(SdkObject *object)
{
    // find, not operator[], so detaching never creates an entry.
    auto it = objects_.find(object->classId());
    if (it != objects_.end())
        it->removeAll(object);
}

void BaseConnectionCore::postEvent(SdkObject *target, int member, Values values)
{
    if (queue_.size() >= size_t(kEventQueueLimit)) {
        // A peer that sends faster than the handlers run: the newest are dropped.
        ++droppedTotal_;
        ++droppedUnreported_;
        return;
    }
    // The target is a QPointer, so an object destroyed while its event waits is skipped by drain.
    queue_.push_back(PendingEvent{target, member, std::move(values)});
    scheduleDrain();
}

void BaseConnectionCore::scheduleDrain()
{
    // At most one queued drain call is pending at any time.
    if (drainScheduled_)
        return;
    drainScheduled_ = true;
    // Queued, so handlers run from the event loop after the current call has returned.
    QMetaObject::invokeMethod(this, &BaseConnectionCore::drain, Qt::QueuedConnection);
}

void BaseConnectionCore::drain()
{
    // Cleared first, so an event posted during delivery schedules a new drain.
    drainScheduled_ = false;
    // A handler with a nested event loop (a modal box) gets no further event
    // until it returns: the outer drain continues afterwards.
    if (delivering_)
        return;
    // A nested drain that returns early leaves the queue intact; the outer loop picks up the
    // remaining events.
    delivering_ = true;
    QElapsedTimer slice;
    slice.start();
    while (!queue_.empty()) {
        PendingEvent e = std::move(queue_.front());
        queue_.pop_front();
        if (e.target) {
            try {
                e.target->deliverEvent(e.member, e.values);
            } catch (...) {
                // Handlers report their own errors; an escaping one must not stop the queue.
            }
        }
        // At least one event runs per slice; once 15 ms have passed, the rest wait for the next
        // queued drain.
        if (slice.elapsed() >= 15)
            break; // let the window paint and answer between slices
    }
    delivering_ = false;
    // Drops are reported only after the backlog has emptied, once per batch, because the counter
    // is reset.
    if (!queue_.empty()) {
        scheduleDrain();
    } else if (droppedUnreported_ > 0) {
        const qint64 n = droppedUnreported_;
        droppedUnreported_ = 0;
        emit EventsDropped(n, false);
    }
}

// ---------------------------------------------------------------- operations

QString BaseConnectionCore::perform(SdkObject &object, int member, const Values &args)
{
    // The override key is the object's own name plus the member; the validator key at 353 uses the
    // class name instead.
    const QString key = object.objectName() + QLatin1Char('.') + object.memberName(member);
    QString state = QStringLiteral("0");
    if (object.classId() == BaseConnection::kClassId && member == BaseConnection::M_Open) {
        // A missing argument defaults to 0 or an empty text; an argument of another type makes
        // std::get throw std::bad_variant_access.
        const int mode = std::get<int>(args.value(0, 0));
        const QString baseIds = std::get<QString>(args.value(1, QString()));
        emit OpenRequested(mode, baseIds);
        // Open and Close always return "0" unless overridden; their outcome arrives as
        // OnBaseOnLine events.
        openLink(mode, baseIds);
    } else if (object.classId() == BaseConnection::kClassId && member == BaseConnection::M_Close) {
        emit CloseRequested();
        closeLink(true);
    } else {
        const ClassInfo &info = object.info();
        const QString qualified = QString::fromLatin1(info.name) + QLatin1Char('.') + object.memberName(member);
        auto v = validators().constFind(qualified);
        // Without a validator the state stays "0" and the call is sent.
        if (v != validators().constEnd())
            state = (*v)(object, args);
        if (state == QLatin1String("0")) {
            // A call that passed validation while no link is open returns "-4" and nothing is
            // sent.
            if (!isLinkOpen()) {
                state = QStringLiteral("-4");
            } else {
                wire::Message m;
                m.kind = wire::Kind::Call;
                m.classId = object.classId();
                m.memberId = quint16(member);
                // The call carries the object's property values first, then the arguments.
                m.values = object.propertyValues() + args;
                sendMessage(m);
            }
        }
    }
    // An override replaces the state returned, but whatever the call did has already happened.
    if (auto o = takeOverride(key))
        state = *o;
    emit CallReturned(&object, member, state);
    return state;
}

void BaseConnectionCore::propertyChanged(SdkObject &object, int member, const Value &value)
{
    if (!isLinkOpen())
        return;
    // The connection's own property writes always go out; for other objects, only members marked
    // live are sent.
    if (&object != this) {
        const MemberInfo *mi = memberInfo(object.classId(), member);
        if (!mi || !mi->live)
            return;
    }
    wire::Message m;
    m.kind = wire::Kind::SetProperty;
    m.classId = object.classId();
    m.memberId = quint16(member);
    m.values = {value};
    sendMessage(m);
}

bool BaseConnectionCore::isLinkOpen() const
{
    return link_ && link_->isOpen();
}

bool BaseConnectionCore::usesSimulation() const
{
    // qobject_cast of a null link gives null, so this is false when no link exists.
    return qobject_cast<const SimLink *>(link_) && link_->isOpen();
}

QList<int> BaseConnectionCore::onlineBases() const
{
    return online_;
}

void BaseConnectionCore::postOnline(int baseId, int state)
{
    postEvent(this, BaseConnection::M_OnBaseOnLine, {Value(baseId), Value(state)});
}

// Identifies this host in the hello; an empty application name becomes "application".
static QString applicationText()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("application");
    return QStringLiteral("%1 (process %2 on %3)")
        .arg(name)
        .arg(QCoreApplication::applicationPid())
        .arg(QHostInfo::localHostName());
}

void BaseConnectionCore::openLink(int mode, const QString &baseIds)
{
    // The earlier link closes without per-base offline events.
    closeLink(false);
    requestedBases_ = baseIds;
    auto *self = static_cast<BaseConnection *>(this);
    // Any mode except 1 or 2 gives OnBaseOnLine(0, -1) and no link.
    if (mode != 1 && mode != 2) {
        postOnline(0, -1);
        return;
    }
    const QString trimmed = baseIds.trimmed();
    // "0" is passed through as it is. Otherwise every id must lie in 1..255: "1,3-5" opens, while
    // "0,1" or "" gives (0, -2).
    if (trimmed != QLatin1String("0") && !parseIdList(trimmed, 1, 255)) {
        postOnline(0, -2);
        return;
    }
    if (mode == 1)
        link_ = new SimLink(bus_, this);
    else
        link_ = new TcpLink(self->BaseIP.value(), this);

    connect(link_, &Link::received, this, &BaseConnectionCore::onBytes);
    connect(link_, &Link::lost, this, [this](const QString &) { onLost(); });
    // An unreachable host closes the link and is reported as (0, -2), the same as a bad id list.
    connect(link_, &Link::unreachable, this, [this](const QString &) {
        closeLink(false);
        postOnline(0, -2);
    });
    // The order is the connection's property values as Config, then Hello with the host text and
    // the id list, then the other objects' live properties.
    auto hello = [this, trimmed]() {
        wire::Message config;
        config.kind = wire::Kind::Control;
        config.classId = classId();
        config.memberId = quint16(Control::Config);
        config.values = propertyValues();
        sendMessage(config);
        wire::Message h;
        h.kind = wire::Kind::Control;
        h.memberId = quint16(Control::Hello);
        h.values = {Value(applicationText()), Value(trimmed)};
        sendMessage(h);
        sendLiveProperties();
    };
    // A link that is already open gets the hello at once; otherwise it is sent on Link::connected.
    if (link_->isOpen())
        hello();
    else
        connect(link_, &Link::connected, this, hello);
}

void BaseConnectionCore::sendLiveProperties()
{
    // The base stations learn the current value of every live property at each open.
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it) {
        if (it.key() == classId())
            continue;
        for (const auto &object : it.value()) {
            if (!object)
                continue;
            const ClassInfo &info = object->info();
            const Values values = object->propertyValues();
            // index walks propertyValues in step with the Property and ReadOnly members, counting
            // the non-live ones too, so each live member is paired with its own value.
            int index = 0;
            for (int member = 0; member < info.memberCount; ++member) {
                const MemberInfo &mi = info.members[member];
                if (mi.kind != MemberKind::Property && mi.kind != MemberKind::ReadOnly)
                    continue;
                if (mi.live && index < values.size()) {
                    wire::Message m;
                    m.kind = wire::Kind::SetProperty;
                    m.classId = object->classId();
                    m.memberId = quint16(member);
                    m.values = {values[index]};
                    sendMessage(m);
                }
                ++index;
            }
        }
    }
}

void BaseConnectionCore::closeLink(bool report)
{
    if (link_) {
        // Bye is sent only while the link is still open.
        if (link_->isOpen()) {
            wire::Message bye;
            bye.kind = wire::Kind::Control;
            bye.memberId = quint16(Control::Bye);
            sendMessage(bye);
        }
        link_->disconnect(this);
        link_->close();
        // deleteLater, because closeLink can run inside the link's own unreachable or lost signal.
        link_->deleteLater();
        link_ = nullptr;
    }
    // Drops any partial frame, so the next link starts decoding clean.
    decoder_.reset();
    const QList<int> was = online_;
    online_.clear();
    // report is true only for Close, where each base online before gets (id, 0).
    if (report) {
        for (int id : was)
            postOnline(id, 0);
    }
}

void BaseConnectionCore::onLost()
{
    // Copied because closeLink clears online_. Each base that was online gets (id, -4), and if
    // none was, a single (0, -4) is posted.
    const QList<int> was = online_;
    closeLink(false);
    if (was.isEmpty())
        postOnline(0, -4);
    for (int id : was)
        postOnline(id, -4);
}

void BaseConnectionCore::sendMessage(const wire::Message &message, quint8 address)
{
    if (!link_)
        return;
    auto *self = static_cast<BaseConnection *>(this);
    const bool watch = self->WatchData.value();
    const QByteArray payload = wire::encodePayload(message);
    // An empty payload is treated as over the size limit; the Error propagates to the caller, such
    // as the code that called perform.
    if (payload.isEmpty())
        throw Error(QStringLiteral("The call is too large for the link (at most %1 bytes).").arg(wire::kMaxPayload));
    QByteArray bytes;
    for (const QByteArray &frame : wire::encodeFrames(payload, address)) {
        bytes += frame;
        if (watch)
            postEvent(this, BaseConnection::M_OnOutputData, {Value(frame)});
    }
    // All frames of one message go out in a single send.
    link_->send(bytes);
}

void BaseConnectionCore::onBytes(const QByteArray &bytes)
{
    auto *self = static_cast<BaseConnection *>(this);
    // The decoder keeps partial bytes between calls, so a frame split across reads is still
    // decoded.
    const auto result = decoder_.feed(bytes);
    if (self->WatchData.value()) {
        for (const QByteArray &frame : result.frames)
            postEvent(this, BaseConnection::M_OnInputData, {Value(frame)});
    }
    for (const QByteArray &payload : result.messages) {
        // Payloads that fail to decode are skipped without notice.
        if (auto message = wire::decodePayload(payload))
            onMessage(*message);
    }
}

void BaseConnectionCore::onMessage(const wire::Message &message)
{
    auto *self = static_cast<BaseConnection *>(this);
    switch (message.kind) {
    case wire::Kind::Control:
        // Only TCP links are marked; Online, Busy and NotFound count as an answer, while Dropped
        // does not.
        if (auto *tcp = qobject_cast<TcpLink *>(link_)) {
            // A base station answered the hello: from now on a drop is a lost link.
            const Control c = Control(message.memberId);
            if (c == Control::Online || c == Control::Busy || c == Control::NotFound)
                tcp->markAnswered();
        }
        switch (Control(message.memberId)) {
        case Control::Online:
            // online_ holds each base once, but an event is posted on every Online.
            if (!online_.contains(message.baseId))
                online_.append(message.baseId);
            postOnline(message.baseId, 1);
            break;
        case Control::NotFound:
            postOnline(message.baseId, -2);
            break;
        case Control::Dropped:
            if (!message.values.isEmpty()) {
                // Only a positive integer count is reported.
                if (auto n = std::get_if<int>(&message.values[0]); n && *n > 0)
                    emit EventsDropped(*n, true);
            }
            break;
        case Control::Busy:
            if (!message.values.isEmpty()) {
                if (auto app = std::get_if<QString>(&message.values[0]))
                    self->BaseUsedByApp.setSilently(*app);
            }
            postOnline(message.baseId, -5);
            break;
        default:
            break;
        }
        break;
    case wire::Kind::SetProperty: {
        // A base station reports a read-only value (a summary list): it is
        // applied in order with the events around it.
        const MemberInfo *mi = memberInfo(message.classId, message.memberId);
        // Only ReadOnly members whose values pass valuesMatch are accepted; anything else is
        // ignored.
        if (!mi || mi->kind != MemberKind::ReadOnly || !valuesMatch(message.classId, message.memberId, message.values))
            break;
        // Each object of the class still alive gets its own queued copy.
        const auto targets = objects_.value(message.classId);
        for (const auto &t : targets) {
            if (t)
                postEvent(t, message.memberId, message.values);
        }
        break;
    }
    case wire::Kind::Event: {
        if (!valuesMatch(message.classId, message.memberId, message.values))
            break;
        const auto targets = objects_.value(message.classId);
        for (const auto &t : targets) {
            if (t)
                postEvent(t, message.memberId, message.values);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace sdk
