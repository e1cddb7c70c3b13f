#pragma once
// Connect type 2: base stations behind a TCP port ("host" or "host:port").

#include "sdk/Link.h"

#include <QTcpSocket>
#include <QTimer>

namespace sdk {

class TcpLink : public Link {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 7315;
    static constexpr int kConnectTimeoutMs = 3000;

    explicit TcpLink(const QString &address, QObject *parent = nullptr);
    ~TcpLink() override;
    void send(const QByteArray &bytes) override;
    void close() override;
    bool isOpen() const override { return open_; }

    // "host", "host:port", "[v6]:port"; false for a text that names no address.
    static bool parseAddress(const QString &text, QString *host, quint16 *port);

private:
    QTcpSocket socket_;
    QTimer timeout_;
    bool open_ = false;
    bool ended_ = false;
};

} // namespace sdk
