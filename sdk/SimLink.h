#pragma once
// Connect type 1: the in-process virtual base stations, reached through the
// same frames as any other transport.

#include "sdk/Link.h"

#include <QPointer>

namespace sdk {
namespace sim { class VirtualBus; class DeviceSession; }

class SimLink : public Link {
    Q_OBJECT
public:
    SimLink(sim::VirtualBus *bus, QObject *parent = nullptr);
    ~SimLink() override;
    void send(const QByteArray &bytes) override;
    void close() override;
    bool isOpen() const override { return session_ != nullptr; }

private:
    QPointer<sim::VirtualBus> bus_;
    QPointer<sim::DeviceSession> session_;
};

} // namespace sdk
