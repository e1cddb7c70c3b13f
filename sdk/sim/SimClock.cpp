/*
 * Keeps a virtual millisecond clock and a queue of one-shot actions ordered by due time, then by
 * scheduling sequence. In wall mode, virtual time is wallBase_ plus the scaled wall time since
 * wall_ was restarted, and one single-shot timer is armed for the earliest action. In manual mode,
 * only advance() moves time. runDue takes actions off the queue one at a time, so an action may
 * schedule or cancel others. An advance made from inside an action only moves now_ and leaves the
 * running to the outer loop.
 */
#include "sdk/sim/SimClock.h"

#include <cmath>

namespace sdk::sim {

SimClock::SimClock(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SimClock::onTimer);
    wall_.start();
}

quint64 SimClock::schedule(qint64 delayMs, std::function<void()> action)
{
    if (!manual_) {
        // Bring virtual time up to date with the wall clock before queueing.
        now_ = std::max(now_, wallBase_ + qint64(std::floor(double(wall_.elapsed()) * scale_)));
    }
    const quint64 id = ++seq_;
    // A negative delay counts as zero, so the action falls due now. Actions with equal due times
    // keep the order in which they were scheduled, through the sequence part of Key.
    queue_.emplace(Key{now_ + std::max<qint64>(0, delayMs), id}, std::move(action));
    arm();
    return id;
}

void SimClock::cancel(quint64 id)
{
    // This is a linear scan because the map is keyed by due time first. An unknown id, or the id
    // of an action that has already run, changes nothing.
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->first.seq == id) {
            queue_.erase(it);
            break;
        }
    }
}

void SimClock::cancelAll()
{
    queue_.clear();
    timer_.stop();
}

void SimClock::setManual(bool manual)
{
    if (manual_ == manual)
        return;
    manual_ = manual;
    if (manual_) {
        timer_.stop();
    } else {
        // Re-anchoring the wall base here keeps virtual time from jumping by the wall time that
        // passed while in manual mode.
        wallBase_ = now_;
        wall_.restart();
        arm();
    }
}

void SimClock::setTimeScale(double scale)
{
    if (!(scale > 0))
        return;
    wallBase_ = now_;
    wall_.restart();
    scale_ = scale;
    arm();
}

void SimClock::advance(qint64 ms)
{
    runDue(now_ + std::max<qint64>(0, ms));
}

void SimClock::runDue(qint64 until)
{
    if (running_) {
        // An action advanced the clock: only move time, the outer loop runs the rest.
        now_ = std::max(now_, until);
        return;
    }
    running_ = true;
    while (!queue_.empty() && queue_.begin()->first.due <= until) {
        // The node is extracted before its action runs, so an action that schedules or cancels
        // entries cannot invalidate the loop.
        auto node = queue_.extract(queue_.begin());
        now_ = std::max(now_, node.key().due);
        node.mapped()();
    }
    now_ = std::max(now_, until);
    running_ = false;
    arm();
}

void SimClock::arm()
{
    if (manual_ || running_)
        return;
    if (queue_.empty()) {
        timer_.stop();
        return;
    }
    const qint64 virtualNow = wallBase_ + qint64(std::floor(double(wall_.elapsed()) * scale_));
    const qint64 wait = queue_.begin()->first.due - std::max(now_, virtualNow);
    // This turns the virtual wait into wall milliseconds. For example, a wait of 100 at scale 4
    // gives 25 ms. An overdue action gives a negative wait, which clamps to 0.
    timer_.start(int(std::clamp<double>(std::ceil(double(wait) / scale_), 0.0, 1e9)));
}

void SimClock::onTimer()
{
    if (manual_)
        return;
    runDue(std::max(now_, wallBase_ + qint64(std::floor(double(wall_.elapsed()) * scale_))));
}

} // namespace sdk::sim
