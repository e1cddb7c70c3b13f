#pragma once
// A transport between the SDK and base stations. Both transports carry the
// same encoded frames (sdk/Wire.h); the link only moves bytes.

#include <QByteArray>
#include <QObject>

namespace sdk {

class Link : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Sends raw bytes (one or more complete frames).
    virtual void send(const QByteArray &bytes) = 0;
    // Ends the transport; no signal follows.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

signals:
    void received(const QByteArray &bytes);
    // The transport is up: the hello can be sent.
    void connected();
    // The transport could not be opened (no answer at the address).
    void unreachable(const QString &reason);
    // An open transport ended from the other side.
    void lost(const QString &reason);
};

} // namespace sdk
