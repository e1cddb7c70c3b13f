#pragma once
// SIGINT and SIGTERM as a Qt signal: the handler only writes a byte to a
// pipe, the event loop reads it and emits stopRequested().

#include <QObject>

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;
    bool isActive() const { return active_; }

signals:
    void stopRequested(int signalNumber);

private:
    bool active_ = false;
};
