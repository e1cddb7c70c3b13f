#pragma once
// The virtual base stations behind a TCP port: every accepted client gets a
// device session of the bus, exactly as the in-process link does. A base
// station held by one client answers Busy to any other; a client that goes
// away releases its base stations.

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace sdk::sim { class DeviceSession; class VirtualBus; }

class BaseStationServer : public QObject {
    Q_OBJECT
public:
    // More clients are refused at once: one tool at a time is the rule, a few
    // extra connections (a second tool told it is busy) are harmless.
    static constexpr int kMaxClients = 16;
    // Answers queued for a client that does not read before we drop it.
    static constexpr qint64 kMaxPendingWrite = 8 << 20;

    explicit BaseStationServer(sdk::sim::VirtualBus *bus, QObject *parent = nullptr);
    ~BaseStationServer() override;

    // Receives one line per client event (connect, disconnect, refusal).
    void setLogger(std::function<void(const QString &)> logger) { log_ = std::move(logger); }

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    QHostAddress address() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }
    int clientCount() const { return int(clients_.size()); }

    // Stops accepting, releases every session and closes every client.
    void stop();

private:
    struct Client {
        QPointer<QTcpSocket> socket;
        QPointer<sdk::sim::DeviceSession> session;
        QString peer;
    };

    void accept();
    void dropClient(QTcpSocket *socket, const QString &why);
    void log(const QString &line) const;

    sdk::sim::VirtualBus *bus_;
    QTcpServer server_;
    QList<Client> clients_;
    std::function<void(const QString &)> log_;
};
