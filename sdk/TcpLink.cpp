#include "sdk/TcpLink.h"

#include <QHostAddress>

namespace sdk {

bool TcpLink::parseAddress(const QString &text, QString *host, quint16 *port)
{
    QString t = text.trimmed();
    *port = kDefaultPort;
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        *host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            bool ok = false;
            const uint p = rest.mid(1).toUInt(&ok);
            if (!ok || p == 0 || p > 65535)
                return false;
            *port = quint16(p);
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        *host = t.left(colon);
        bool ok = false;
        const uint p = t.mid(colon + 1).toUInt(&ok);
        if (!ok || p == 0 || p > 65535)
            return false;
        *port = quint16(p);
    } else {
        *host = t; // a plain name, an IPv4 address or a bare IPv6 address
    }
    if (host->isEmpty())
        return false;
    for (QChar c : *host) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(':')
              || c == QLatin1Char('_') || c == QLatin1Char('%')))
            return false;
    }
    return true;
}

TcpLink::TcpLink(const QString &address, QObject *parent) : Link(parent)
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this]() {
        if (open_ || ended_)
            return;
        ended_ = true;
        socket_.abort();
        emit unreachable(QStringLiteral("no answer"));
    });
    connect(&socket_, &QTcpSocket::connected, this, [this]() {
        timeout_.stop();
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        open_ = true;
        emit connected();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this]() {
        const QByteArray bytes = socket_.readAll();
        if (!bytes.isEmpty())
            emit received(bytes);
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this]() {
        if (ended_)
            return;
        ended_ = true;
        const bool was = open_;
        open_ = false;
        if (was)
            emit lost(QStringLiteral("connection closed by the base station"));
        else
            emit unreachable(socket_.errorString());
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (ended_)
            return;
        ended_ = true;
        timeout_.stop();
        const bool was = open_;
        open_ = false;
        if (was)
            emit lost(socket_.errorString());
        else
            emit unreachable(socket_.errorString());
    });

    QString host;
    quint16 port = kDefaultPort;
    if (!parseAddress(address, &host, &port)) {
        ended_ = true;
        // Reported once the caller has connected to our signals.
        QTimer::singleShot(0, this, [this]() { emit unreachable(QStringLiteral("not an address")); });
        return;
    }
    timeout_.start(kConnectTimeoutMs);
    socket_.connectToHost(host, port);
}

TcpLink::~TcpLink()
{
    ended_ = true;
    socket_.abort();
}

void TcpLink::send(const QByteArray &bytes)
{
    if (open_)
        socket_.write(bytes);
}

void TcpLink::close()
{
    if (ended_ && !open_)
        return;
    ended_ = true;
    open_ = false;
    timeout_.stop();
    socket_.flush();
    socket_.disconnectFromHost(); // sends what is still buffered, then closes
}

} // namespace sdk
