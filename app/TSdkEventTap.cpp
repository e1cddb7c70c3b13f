/*
 * Forwards the event signals of SDK objects to registered observers as sdk::Values. watch()
 * connects each event signal to a slot index counted past QObject's methods and records a Tap at
 * the matching position in taps_. qt_metacall maps an invoked index back to that Tap, and raised()
 * converts the arguments by their declared types.
 */
#include "app/TSdkEventTap.h"

#include <QMetaMethod>

TSdkEventTap::TSdkEventTap(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("sdkEventTap"));
}

void TSdkEventTap::watch(sdk::SdkObject *object)
{
    if (!object)
        return;
    const sdk::ClassInfo &info = object->info();
    const QMetaObject *meta = object->metaObject();
    for (int member = 0; member < info.memberCount; ++member) {
        const sdk::MemberInfo &mi = info.members[member];
        if (mi.kind != sdk::MemberKind::Event)
            continue;
        // Only the methods the object's own class adds are searched. The first signal with the
        // event's name is connected, and a failed connection leaves that event unwatched.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || method.name() != mi.name)
                continue;
            // The slot index is QObject's method count plus the Tap's future position, so
            // qt_metacall's reduced id indexes taps_ directly; pushing a Tap only on success keeps
            // the two in step.
            const int slot = QObject::staticMetaObject.methodCount() + int(taps_.size());
            if (QMetaObject::connect(object, i, this, slot, Qt::DirectConnection))
                taps_.push_back(Tap{object, member, &mi});
            break;
        }
    }
}

void TSdkEventTap::addObserver(QObject *context, Observer observer)
{
    observers_.push_back(Watcher{context, std::move(observer)});
}

int TSdkEventTap::qt_metacall(QMetaObject::Call call, int id, void **args)
{
    // QObject handles its own indices and returns the id less its method count, negative once
    // handled.
    id = QObject::qt_metacall(call, id, args);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (std::size_t(id) < taps_.size())
        raised(std::size_t(id), args);
    return -1;
}

void TSdkEventTap::raised(std::size_t tap, void **args)
{
    const Tap &t = taps_[tap];
    // A direct connection runs this in the emitter's thread with args pointing at its arguments; a
    // destroyed object or an empty observer list skips the conversion.
    if (!t.object || observers_.empty())
        return;
    // args[0] is the return value; the signal's arguments follow in order,
    // with the types the declaration table gives.
    sdk::Values values;
    values.reserve(t.info->argCount);
    for (int i = 0; i < t.info->argCount; ++i) {
        const void *a = args[i + 1];
        switch (t.info->args[i].type) {
        case sdk::ValueType::Int: values.append(*static_cast<const int *>(a)); break;
        case sdk::ValueType::Text: values.append(*static_cast<const QString *>(a)); break;
        case sdk::ValueType::Bool: values.append(*static_cast<const sdk::Bool16 *>(a)); break;
        case sdk::ValueType::Double: values.append(*static_cast<const double *>(a)); break;
        case sdk::ValueType::TextList: values.append(*static_cast<const QStringList *>(a)); break;
        case sdk::ValueType::Bytes: values.append(*static_cast<const QByteArray *>(a)); break;
        case sdk::ValueType::Table: values.append(*static_cast<const sdk::Table *>(a)); break;
        }
    }
    for (const Watcher &w : observers_) {
        // Observers whose context is gone are skipped, not removed.
        if (w.context)
            w.observer(t.object, t.member, values);
    }
}
