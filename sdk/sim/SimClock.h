#pragma once
// Time of the virtual base station. Runs with wall time (optionally scaled)
// or, for tests, only when advanced by hand, so simulated answers are
// deterministic and fast.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

namespace sdk::sim {

class SimClock : public QObject {
    Q_OBJECT
public:
    explicit SimClock(QObject *parent = nullptr);

    // Virtual milliseconds since the clock was created.
    qint64 now() const { return now_; }
    // Runs `action` once the virtual time has advanced by `delayMs` (>= 0).
    // Actions due at the same time run in the order they were scheduled.
    quint64 schedule(qint64 delayMs, std::function<void()> action);
    void cancel(quint64 id);
    void cancelAll();
    int pending() const { return int(queue_.size()); }

    // Manual mode: time moves only through advance(). Default: wall time.
    void setManual(bool manual);
    bool isManual() const { return manual_; }
    // Virtual milliseconds per wall millisecond (wall mode only), > 0.
    void setTimeScale(double scale);
    double timeScale() const { return scale_; }
    // Moves virtual time forward, running every action that falls due.
    void advance(qint64 ms);

private:
    void runDue(qint64 until);
    void arm();
    void onTimer();

    struct Key {
        qint64 due;
        quint64 seq;
        bool operator<(const Key &o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    std::map<Key, std::function<void()>> queue_;
    qint64 now_ = 0;
    quint64 seq_ = 0;
    bool manual_ = false;
    bool running_ = false;
    double scale_ = 1.0;
    QTimer timer_;
    QElapsedTimer wall_;
    qint64 wallBase_ = 0; // virtual time when wall_ was (re)started
};

} // namespace sdk::sim
