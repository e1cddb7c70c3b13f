#pragma once
// Connect type 2: base stations behind a TCP port ("host" or "host:port").
//
// Everything is asynchronous: name lookup, connecting and writing never block
// the caller's thread. Every way the link can fail ends in exactly one signal:
//  - unreachable: the text names no address, nobody accepts the connection
//    within kConnectTimeoutMs, or the peer accepted but no base station
//    answered the hello within kAnswerTimeoutMs (garbage, silence, a peer that
//    closes before answering);
//  - lost: the connection ended after a base station had answered, or the
//    peer stopped reading what we send.

#include "sdk/Link.h"

#include <QTcpSocket>
#include <QTimer>

namespace sdk {

class TcpLink : public Link {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 7315;
    static constexpr int kConnectTimeoutMs = 3000;
    // From the connection to the first answer of a base station.
    static constexpr int kAnswerTimeoutMs = 3000;
    // Bytes we may queue for a peer that does not read before giving it up.
    static constexpr qint64 kMaxPendingWrite = 8 << 20;
    // Longest host name DNS allows.
    static constexpr int kMaxHostLength = 253;

    explicit TcpLink(const QString &address, QObject *parent = nullptr);
    ~TcpLink() override;
    void send(const QByteArray &bytes) override;
    void close() override;
    bool isOpen() const override { return open_; }

    // A base station answered the hello (online, busy or not found): the
    // answer timeout stops, and a later end of the connection is `lost`.
    void markAnswered();
    bool answered() const { return answered_; }

    // "host", "host:port", "[v6]:port", a bare IPv6 address; false for a text
    // that names no address (blanks, a bad port, an empty host...).
    static bool parseAddress(const QString &text, QString *host, quint16 *port);

private:
    void readAvailable();
    // Ends the link once, with `unreachable` before any answer, else `lost`.
    void fail(const QString &reason);

    QTcpSocket socket_;
    QTimer connectTimeout_;
    QTimer answerTimeout_;
    bool open_ = false;
    bool ended_ = false;
    bool answered_ = false;
};

} // namespace sdk
