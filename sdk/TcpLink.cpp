#include "sdk/TcpLink.h"

#include <QHostAddress>

namespace sdk {

static bool parsePort(QStringView text, quint16 *port)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const uint p = text.toUInt();
    if (p == 0 || p > 65535)
        return false;
    *port = quint16(p);
    return true;
}

// A host name as DNS allows it: dot-separated labels of letters, digits,
// '-' and '_' (letters of any script, for international names).
static bool isHostName(const QString &name)
{
    const QStringList labels = name.split(QLatin1Char('.'));
    bool allNumeric = true;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString &label = labels[i];
        if (label.isEmpty()) {
            if (i == labels.size() - 1 && i > 0)
                break; // one trailing dot is allowed
            return false;
        }
        if (label.size() > 63)
            return false;
        for (QChar c : label) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
                return false;
            if (!c.isDigit())
                allNumeric = false;
        }
    }
    // "1.2.3.999" is no address and no name either.
    return !allNumeric;
}

bool TcpLink::parseAddress(const QString &text, QString *host, quint16 *port)
{
    const QString t = text.trimmed();
    *port = kDefaultPort;
    host->clear();
    if (t.isEmpty())
        return false;
    QString h;
    bool mustBeV6 = false;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        h = t.mid(1, close - 1);
        const QStringView rest = QStringView(t).mid(close + 1);
        if (!rest.isEmpty() && (!rest.startsWith(QLatin1Char(':')) || !parsePort(rest.mid(1), port)))
            return false;
        mustBeV6 = true;
    } else if (t.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        h = t.left(colon);
        if (!parsePort(QStringView(t).mid(colon + 1), port))
            return false;
    } else if (t.contains(QLatin1Char(':'))) {
        h = t; // a bare IPv6 address
        mustBeV6 = true;
    } else {
        h = t;
    }
    if (h.isEmpty() || h.size() > kMaxHostLength)
        return false;
    QHostAddress address;
    const bool numeric = address.setAddress(h);
    if (mustBeV6 ? !(numeric && address.protocol() == QAbstractSocket::IPv6Protocol) : !(numeric || isHostName(h)))
        return false;
    *host = h;
    return true;
}

TcpLink::TcpLink(const QString &address, QObject *parent) : Link(parent)
{
    connectTimeout_.setSingleShot(true);
    answerTimeout_.setSingleShot(true);
    // Qt stops reading from the system once this much waits to be read; we
    // drain it on every readyRead, so a flooding peer cannot grow it.
    socket_.setReadBufferSize(1 << 20);

    connect(&connectTimeout_, &QTimer::timeout, this, [this]() { fail(QStringLiteral("no answer at the address")); });
    connect(&answerTimeout_, &QTimer::timeout, this, [this]() { fail(QStringLiteral("no base station answered")); });
    connect(&socket_, &QTcpSocket::connected, this, [this]() {
        if (ended_)
            return;
        connectTimeout_.stop();
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        open_ = true;
        answerTimeout_.start(kAnswerTimeoutMs);
        emit connected();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &TcpLink::readAvailable);
    connect(&socket_, &QTcpSocket::disconnected, this, [this]() {
        readAvailable(); // what the peer sent before closing still counts
        fail(QStringLiteral("connection closed by the base station"));
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        readAvailable();
        fail(socket_.errorString());
    });

    QString host;
    quint16 port = kDefaultPort;
    if (!parseAddress(address, &host, &port)) {
        ended_ = true;
        // Reported once the caller has connected to our signals.
        QTimer::singleShot(0, this, [this]() { emit unreachable(QStringLiteral("not an address")); });
        return;
    }
    connectTimeout_.start(kConnectTimeoutMs);
    socket_.connectToHost(host, port); // the name lookup runs asynchronously
}

TcpLink::~TcpLink()
{
    ended_ = true;
    socket_.disconnect(this);
    socket_.abort();
}

void TcpLink::readAvailable()
{
    // A handler may close the link while we deliver: stop then.
    while (!ended_ && socket_.bytesAvailable() > 0) {
        const QByteArray bytes = socket_.read(64 * 1024);
        if (bytes.isEmpty())
            break;
        emit received(bytes);
    }
}

void TcpLink::fail(const QString &reason)
{
    if (ended_)
        return;
    ended_ = true;
    open_ = false;
    connectTimeout_.stop();
    answerTimeout_.stop();
    socket_.abort();
    if (answered_)
        emit lost(reason);
    else
        emit unreachable(reason);
}

void TcpLink::markAnswered()
{
    answered_ = true;
    answerTimeout_.stop();
}

void TcpLink::send(const QByteArray &bytes)
{
    if (!open_ || ended_)
        return;
    if (socket_.bytesToWrite() + bytes.size() > kMaxPendingWrite) {
        // The peer stopped reading; report it outside the caller's operation.
        QMetaObject::invokeMethod(this, [this]() { fail(QStringLiteral("the base station does not read")); },
                                  Qt::QueuedConnection);
        return;
    }
    socket_.write(bytes);
}

void TcpLink::close()
{
    if (ended_)
        return;
    ended_ = true;
    open_ = false;
    connectTimeout_.stop();
    answerTimeout_.stop();
    socket_.flush();
    socket_.disconnectFromHost(); // sends what is still buffered, then closes
}

} // namespace sdk
