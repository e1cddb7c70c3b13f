/*
 * Serves the bus over TCP: each accepted socket gets a device session from the bus, up to
 * kMaxClients at once. Bytes read from a socket go into the session's fromHost in 64 KiB chunks,
 * and the session's output callback writes its answers back to the same socket. Each clients_
 * entry ties a socket, its session and its peer text together. Only dropClient and stop remove
 * entries, and each closes the session on the bus before scheduling the socket for deletion.
 * Sockets are watched through QPointer because the callbacks can run after a socket is gone.
 */
#include "BaseStationServer.h"

#include "sdk/sim/VirtualBus.h"

#include <QTcpSocket>

using sdk::sim::DeviceSession;

static QString peerText(const QTcpSocket *socket)
{
    const QHostAddress a = socket->peerAddress();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                                                                        : a.toString();
    return host + QLatin1Char(':') + QString::number(socket->peerPort());
}

BaseStationServer::BaseStationServer(sdk::sim::VirtualBus *bus, QObject *parent) : QObject(parent), bus_(bus)
{
    // One newConnection can stand for several pending sockets, so accept drains them all in its
    // loop.
    connect(&server_, &QTcpServer::newConnection, this, &BaseStationServer::accept);
}

BaseStationServer::~BaseStationServer()
{
    stop();
}

bool BaseStationServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    // On success the error string is left untouched, and a null error pointer is allowed.
    if (server_.listen(address, port))
        return true;
    if (error)
        *error = server_.errorString();
    return false;
}

void BaseStationServer::log(const QString &line) const
{
    if (log_)
        log_(line);
}

void BaseStationServer::accept()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        const QString peer = peerText(socket);
        // A refused socket never gets a session or a clients_ entry.
        if (clients_.size() >= kMaxClients) {
            log(QStringLiteral("client %1 refused: %2 clients already connected").arg(peer).arg(kMaxClients));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setReadBufferSize(1 << 20); // drained on every readyRead
        // The guard lets the write callback, the queued drop and the read handler notice a socket
        // that has already been deleted.
        QPointer<QTcpSocket> guard(socket);
        DeviceSession *session = bus_->openSession(peer, [this, guard](const QByteArray &bytes) {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            // The limit is 8 << 20 = 8388608 bytes. An answer that would push the unsent total
            // past it is not written, and the client is dropped instead.
            if (guard->bytesToWrite() + bytes.size() > kMaxPendingWrite) {
                // Not from inside the session's own call: drop it on the next turn.
                QMetaObject::invokeMethod(this, [this, guard]() {
                    if (guard)
                        dropClient(guard, QStringLiteral("does not read its answers"));
                }, Qt::QueuedConnection);
                return;
            }
            guard->write(bytes);
        });
        clients_.append(Client{socket, session, peer});
        log(QStringLiteral("client %1 connected").arg(peer));

        // The session is captured as a QPointer, so a closed session stops being fed even while
        // bytes remain.
        connect(socket, &QTcpSocket::readyRead, this, [guard, session = QPointer<DeviceSession>(session)]() {
            while (guard && session && guard->bytesAvailable() > 0)
                session->fromHost(guard->read(64 * 1024));
        });
        // The disconnected path passes an empty reason, so the log line ends in a plain
        // "disconnected".
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { dropClient(socket, QString()); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError e) {
            // A remote close is left to the disconnected handler so it is not logged as an error.
            if (e != QAbstractSocket::RemoteHostClosedError)
                dropClient(socket, socket->errorString());
        });
    }
}

void BaseStationServer::dropClient(QTcpSocket *socket, const QString &why)
{
    // Lookup is by socket pointer. A socket already removed matches nothing, so a second call from
    // disconnected or errorOccurred does nothing.
    for (qsizetype i = 0; i < clients_.size(); ++i) {
        if (clients_[i].socket != socket)
            continue;
        const Client c = clients_.takeAt(i);
        // The application name is read before closeSession so the log line can still show it.
        const QString app = c.session ? c.session->application() : QString();
        if (c.session)
            bus_->closeSession(c.session); // releases its base stations, drops pending answers
        QString line = QStringLiteral("client %1").arg(c.peer);
        if (!app.isEmpty())
            line += QStringLiteral(" (%1)").arg(app);
        line += why.isEmpty() ? QStringLiteral(" disconnected") : QStringLiteral(" disconnected: %1").arg(why);
        log(line);
        // Removing this object's connections keeps the disconnected signal that abort can emit
        // from calling dropClient again.
        socket->disconnect(this);
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
        // deleteLater, because this often runs inside one of the socket's own signals.
        socket->deleteLater();
        return;
    }
}

void BaseStationServer::stop()
{
    // Closing the listener stops new connections only; existing clients are handled below.
    server_.close();
    while (!clients_.isEmpty()) {
        Client c = clients_.takeLast();
        if (c.session)
            bus_->closeSession(c.session);
        if (c.socket) {
            c.socket->disconnect(this);
            // Unlike dropClient's abort, this flushes queued answers first and then closes
            // gracefully.
            c.socket->flush();
            c.socket->disconnectFromHost();
            c.socket->deleteLater();
            log(QStringLiteral("client %1 disconnected: server stopping").arg(c.peer));
        }
    }
}
