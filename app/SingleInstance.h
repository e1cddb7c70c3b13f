#pragma once
// A system-wide named lock: an flock on a file named after the lock in the
// user's runtime folder. A second process tests it without waiting; the
// kernel releases it when the holder ends, also after a crash.

#include <QString>

class SingleInstance {
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when another process holds the lock. When the lock cannot be
    // created at all, the program runs (as if it had taken it).
    bool heldElsewhere() const { return heldElsewhere_; }
    QString path() const { return path_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    QString path_;
};
