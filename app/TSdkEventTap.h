#pragma once
// Sees every event of the SDK objects it watches as it is raised, whether the
// link delivers it or a caller emits the signal, with its values. Watching
// starts before the pages connect their handlers, so observers see an event
// before anything a handler does in answer to it.

#include "sdk/BaseConnectionCore.h"
#include "sdk/SdkObject.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

// No Q_OBJECT: every watched signal is connected to a slot index of its own
// beyond QObject's methods, answered by qt_metacall below.
class TSdkEventTap : public QObject {
public:
    using Observer = std::function<void(sdk::SdkObject *object, int member, const sdk::Values &values)>;

    explicit TSdkEventTap(QObject *parent = nullptr);

    // Connects every event signal of `object` (as its class declares them).
    void watch(sdk::SdkObject *object);
    // Observers live as long as `context`.
    void addObserver(QObject *context, Observer observer);

    int qt_metacall(QMetaObject::Call call, int id, void **args) override;

private:
    void raised(std::size_t tap, void **args);

    struct Tap {
        QPointer<sdk::SdkObject> object;
        int member;
        const sdk::MemberInfo *info;
    };
    std::vector<Tap> taps_;
    struct Watcher {
        QPointer<QObject> context;
        Observer observer;
    };
    std::vector<Watcher> observers_;
};
