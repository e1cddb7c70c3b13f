/*
 * Links the SDK to the in-process virtual bus through one session. Sent bytes go to the session,
 * bus output is re-emitted as received, and closing ends the session.
 */
#include "sdk/SimLink.h"

#include "sdk/sim/VirtualBus.h"

namespace sdk {

SimLink::SimLink(sim::VirtualBus *bus, QObject *parent) : Link(parent), bus_(bus)
{
    // The guard drops bus output that arrives after this link is destroyed.
    QPointer<SimLink> self(this);
    session_ = bus->openSession(QStringLiteral("USB"), [self](const QByteArray &bytes) {
        if (self)
            emit self->received(bytes);
    });
}

SimLink::~SimLink()
{
    close();
}

void SimLink::send(const QByteArray &bytes)
{
    if (session_)
        session_->fromHost(bytes);
}

void SimLink::close()
{
    if (bus_ && session_)
        bus_->closeSession(session_);
    session_ = nullptr;
}

} // namespace sdk
