// The link to the base stations: the TCP transport against a real
// tallyra-basestation process and against misbehaving peers, the
// base-connection page's state lines, and the data monitor.
#include "support/AppFixture.h"
#include "support/ServerProcess.h"

#include "app/Controls.h"
#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "base/TConnectBasePage.h"
#include "sdk/LinkControl.h"
#include "sdk/TcpLink.h"
#include "sdk/Wire.h"
#include "sdk/sim/VirtualBus.h"
#include "windows/uFDataMonitor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The exact log texts the tests expect. An address that cannot be used is reported as base 0
// whatever list was given, while a reachable server reports a missing base under its own id.
const QString kOnline1 = QStringLiteral("BaseOnline: BaseId=1,BaseState =1   Connect Base Success!");
const QString kNotFound0 = QStringLiteral("BaseOnline: BaseId=0,BaseState =-2   Can not find Base!");
const QString kClosed1 = QStringLiteral("BaseOnline: BaseId=1,BaseState =-4   The Baseconnection has been closed!");

// A port nobody listens on (free a moment ago).
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. Once closed, nothing listens there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Joins every frame of one message into the byte stream a peer would send on the socket.
QByteArray framesOf(const sdk::wire::Message &m)
{
    QByteArray bytes;
    for (const QByteArray &f : sdk::wire::encodeFrames(sdk::wire::encodePayload(m), m.baseId))
        bytes += f;
    return bytes;
}

// A control message announcing base baseId online, used both as a fake peer's answer and as the
// expected monitor line.
QByteArray onlineFrame(int baseId)
{
    sdk::wire::Message m;
    m.kind = sdk::wire::Kind::Control;
    m.baseId = quint8(baseId);
    m.memberId = quint16(sdk::Control::Online);
    return framesOf(m);
}

// A TCP peer that is no base station, or a broken one.
class FakePeer : public QObject {
public:
    // Silent accepts and says nothing; Garbage sends noise at once; SlowGarbage and SlowOnline
    // trickle bytes; the two Closes variants cut a frame off after six bytes; BadPayload sends a
    // well-framed message nobody understands.
    enum Behaviour { Silent, Garbage, SlowGarbage, SlowOnline, ClosesMidFrame, AnswersThenClosesMidFrame, BadPayload };

    // Listens on a free localhost port. Every pending connection is served at once by the chosen
    // behaviour.
    explicit FakePeer(Behaviour behaviour) : behaviour_(behaviour)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *s = server_.nextPendingConnection())
                serve(s);
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    void serve(QTcpSocket *s)
    {
        switch (behaviour_) {
        case Silent:
            break;
        // The fixed seed gives the same 8192 bytes every run. Every seventh byte is 0xA5, 1171 in
        // all, the byte every monitored frame starts with.
        case Garbage: {
            QByteArray junk;
            quint32 x = 12345;
            for (int i = 0; i < 8192; ++i) {
                x = x * 1103515245u + 12345u;
                junk.append(char(i % 7 == 0 ? 0xA5 : (x >> 16) & 0xFF)); // many false syncs
            }
            s->write(junk);
            break;
        }
        case SlowGarbage:
            // At one byte per 100 ms the 1000 bytes would take 100 s, so the not-found line the
            // test waits for must come while bytes are still arriving.
            trickle(s, QByteArray(1000, char(0x5A)));
            break;
        case SlowOnline:
            // A valid frame split into one-byte reads, so the reader has to piece it together
            // across reads.
            trickle(s, onlineFrame(1));
            break;
        case ClosesMidFrame:
            s->write(onlineFrame(1).left(6));
            s->disconnectFromHost();
            break;
        case AnswersThenClosesMidFrame:
            // A whole frame and then six bytes of the next, so base 1 comes online before the cut.
            s->write(onlineFrame(1) + onlineFrame(1).left(6));
            s->disconnectFromHost();
            break;
        case BadPayload: {
            // A frame with a good check byte around a payload no reader accepts.
            const QByteArray payload("\x09\x01\x00\x00\x02\x00\x00\x00", 8);
            for (const QByteArray &f : sdk::wire::encodeFrames(payload, 1))
                s->write(f);
            break;
        }
        }
    }
    // One byte every 100 ms.
    void trickle(QTcpSocket *s, QByteArray bytes)
    {
        // The timer is a child of the socket and dies with it. The QPointer tells the lambda the
        // socket is gone, and at counts the bytes already sent. The timer stops at the end of the
        // bytes or when the connection drops.
        auto *timer = new QTimer(s);
        QPointer<QTcpSocket> guard(s);
        connect(timer, &QTimer::timeout, s, [guard, timer, bytes, at = qsizetype(0)]() mutable {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState || at >= bytes.size()) {
                timer->stop();
                return;
            }
            guard->write(bytes.mid(at++, 1));
        });
        timer->start(100);
    }

    QTcpServer server_;
    Behaviour behaviour_;
};

// The BaseOnline lines of the log, oldest first, from the `from`-th on.
QStringList onlineLines(const AppFixture &app, qsizetype from = 0)
{
    // from counts BaseOnline lines only, not log lines. Callers note the count before acting and
    // read only what came after; a from past the end gives an empty list.
    QStringList out;
    for (const QString &line : app.logTexts()) {
        if (line.startsWith(QLatin1String("BaseOnline:")))
            out.append(line);
    }
    return out.mid(from);
}

// Chooses TCP/IP and connects to `address` with the base list `bases`.
void connectTcp(const QString &address, const QString &bases = QStringLiteral("1"))
{
    // The click only starts the connection; answers arrive later through the event loop.
    TConnectBasePage *page = frmMain->connectPage;
    AppFixture::choose(page->cbbConnectType, 1);
    page->edtBaseIP->setText(address);
    page->edtBaseId->setText(bases);
    page->btnConnectBase->click();
}

// A (base, state) pair as reported through OnBaseOnLine, compared with the defaulted operator==.
struct Online {
    int base;
    int state;
    bool operator==(const Online &) const = default;
};

} // namespace

// Formats an Online for QTest failure output, e.g. (1,-5).
char *toString(const Online &o)
{
    return QTest::toString(QStringLiteral("(%1,%2)").arg(o.base).arg(o.state));
}

class TestLink : public QObject {
    Q_OBJECT
private slots:
    void init();

    void parseAddress_data();
    void parseAddress();
    void roundTripThroughServer();
    void secondApplicationIsBusy();
    void badAddressesAndLists_data();
    void badAddressesAndLists();
    void badPeers_data();
    void badPeers();
    void serverCommandLine_data();
    void serverCommandLine();
    void demoKeypadsCombine_data();
    void demoKeypadsCombine();

    void onlineLineTexts_data();
    void onlineLineTexts();
    void baseZeroTakesLastOnline_data();
    void baseZeroTakesLastOnline();
    void serverStatusAtStart_data();
    void serverStatusAtStart();
    void monitorLines();
    void monitorWindow();
};

// Runs before each test function. secondApplicationIsBusy changes the application name, and that
// name is what a base holder is reported as.
void TestLink::init()
{
    QCoreApplication::setApplicationName(QStringLiteral("tst_link"));
}

// A missing port gives kDefaultPort; brackets are for IPv6 only. A trailing dot is allowed after a
// name but not after dotted numbers. The port column matters only in rows that parse.
void TestLink::parseAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    const int def = sdk::TcpLink::kDefaultPort;
    QTest::newRow("IPv4") << "200.200.100.251" << true << "200.200.100.251" << def;
    QTest::newRow("IPv4 and port, blanks") << " 10.0.0.2:8000 " << true << "10.0.0.2" << 8000;
    QTest::newRow("name and port") << "base-1.example:7" << true << "base-1.example" << 7;
    QTest::newRow("bracketed IPv6") << "[::1]:9000" << true << "::1" << 9000;
    QTest::newRow("bare IPv6") << "fe80::1" << true << "fe80::1" << def;
    QTest::newRow("blank inside") << "abc def" << false << "" << def;
    QTest::newRow("port too large") << "1.2.3.4:99999" << false << "" << def;
    QTest::newRow("empty") << "" << false << "" << def;
    QTest::newRow("only blanks") << "   " << false << "" << def;
    QTest::newRow("port 0") << "1.2.3.4:0" << false << "" << def;
    QTest::newRow("empty port") << "1.2.3.4:" << false << "" << def;
    QTest::newRow("signed port") << "1.2.3.4:+80" << false << "" << def;
    QTest::newRow("no host") << ":80" << false << "" << def;
    QTest::newRow("octet too large") << "1.2.3.999" << false << "" << def;
    QTest::newRow("numbers, trailing dot") << "1.2.3.4." << false << "" << def;
    QTest::newRow("name, trailing dot") << "base.local." << true << "base.local." << def;
    QTest::newRow("empty label") << "a..b" << false << "" << def;
    QTest::newRow("unclosed bracket") << "[::1:80" << false << "" << def;
    QTest::newRow("IPv4 in brackets") << "[1.2.3.4]:80" << false << "" << def;
    QTest::newRow("bad IPv6") << "::1:99999" << false << "" << def;
    QTest::newRow("name too long") << QString(300, 'a') << false << "" << def;
    QTest::newRow("control character") << "base\n1" << false << "" << def;
}

void TestLink::parseAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString h;
    quint16 p = 0;
    // host and port are compared only when parsing succeeds.
    QCOMPARE(sdk::TcpLink::parseAddress(text, &h, &p), ok);
    if (ok) {
        QCOMPARE(h, host);
        QCOMPARE(int(p), port);
    }
}

void TestLink::roundTripThroughServer()
{
    AppFixture app("[Main]\nItemID=1\n"); // advanced mode: the data monitor is on
    app.create();
    app.settle();
    ServerProcess server;
    QVERIFY(server.start());
    // Clearing first leaves the monitor lists holding only this connection's traffic.
    frmMain->btnClear->click();

    connectTcp(server.address());
    // The open call is logged inside the click, before any answer arrives.
    QCOMPARE(app.logTexts().last(), QStringLiteral("baseConnection.Open(2,1)"));
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app), QStringList{kOnline1}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(server.errors().contains(QStringLiteral(" connected")), 10000);

    // Every frame shows in the monitor: the hello going out, the answer coming in.
    static const QRegularExpression shape(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}   A5(  [0-9A-F]{2})+$"));
    const QStringList in = frmDataMonitor->inputModel()->lines();
    const QStringList out = frmDataMonitor->outputModel()->lines();
    QVERIFY(!in.isEmpty());
    QVERIFY(out.size() >= 2); // configuration and hello
    for (const QString &line : in + out)
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    // mid(12) drops the time, leaving the separator space and the bytes, which must equal the
    // Online frame as BytesToHex writes it.
    const QString answer = QLatin1Char(' ') + TConnectBasePage::BytesToHex(onlineFrame(1));
    QVERIFY(std::any_of(in.cbegin(), in.cend(), [&](const QString &l) { return l.mid(12) == answer; }));

    // The server stops: the base is reported closed and the tool carries on.
    QVERIFY(server.stop());
    QVERIFY(server.errors().contains(QStringLiteral("stopping")));
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app), (QStringList{kOnline1, kClosed1}), 10000);
    frmMain->ShowMsg(QStringLiteral("still answering"));
    // log() lists the newest entry first, so this shows the window still handles calls after the
    // link has dropped.
    QVERIFY(app.log().first().endsWith(QStringLiteral("still answering")));
    QVERIFY(!frmMain->baseConnection->isLinkOpen());

    // A restarted server on the same port is reached again.
    const quint16 port = server.port();
    // The same port is reused, so pressing connect again with unchanged page settings reaches the
    // new server.
    QVERIFY(server.start(port));
    frmMain->connectPage->btnConnectBase->click();
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app), (QStringList{kOnline1, kClosed1, kOnline1}), 10000);

    // Close: the log line comes first, then the base reports state 0.
    frmMain->connectPage->btnCloseBase->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("baseConnection.Close"));
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app).last(),
                              QStringLiteral("BaseOnline: BaseId=1,BaseState =0   Connect Base Failure or BaseConnection Close!"),
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(server.errors().contains(QStringLiteral(" disconnected")), 10000);
    // Nothing was left in the fixture's messages during the whole round trip.
    QVERIFY(app.takeMessages().isEmpty());
    server.kill();
}

// The holder is a second BaseConnection inside this test process. Whichever holds base 1 is named
// by the application name set just before its Open.
void TestLink::secondApplicationIsBusy()
{
    ServerProcess server;
    QVERIFY(server.start(0, {QStringLiteral("--bases"), QStringLiteral("1,2")}));
    AppFixture app;
    app.create();
    app.settle();

    // Another program holds base 1: the tool is told so, with its name.
    sdk::BaseConnection holder;
    holder.setObjectName(QStringLiteral("holder"));
    QList<Online> seen;
    QObject::connect(&holder, &sdk::BaseConnection::OnBaseOnLine, [&](int b, int s) { seen.append({b, s}); });
    QCoreApplication::setApplicationName(QStringLiteral("holder-app"));
    holder.BaseIP = server.address();
    holder.Open(2, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<Online>{{1, 1}}), 10000);

    QCoreApplication::setApplicationName(QStringLiteral("tallyra-tool"));
    const qsizetype before = app.logTexts().size();
    connectTcp(server.address(), QStringLiteral("1,2"));
    // Base 2 is free and comes online; base 1 answers busy, its two lines together.
    QTRY_COMPARE_WITH_TIMEOUT(app.logTexts().size(), before + 4, 10000);
    const QStringList lines = app.logTexts().mid(before);
    QCOMPARE(lines.at(0), QStringLiteral("baseConnection.Open(2,1,2)"));
    QCOMPARE(lines.at(1), QStringLiteral("BaseOnline: BaseId=1,BaseState =-5   The Baseconnection has been Used!"));
    // Both connections run in this process, so the owner line carries this process's own id.
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("baseConnection.BaseUsedByApp=holder-app (process %1")
                                        .arg(QCoreApplication::applicationPid())),
             qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QStringLiteral("BaseOnline: BaseId=2,BaseState =1   Connect Base Success!"));

    // The holder lets go: the tool gets base 1, and now the holder is the one told.
    const QString online2 = QStringLiteral("BaseOnline: BaseId=2,BaseState =1   Connect Base Success!");
    // Counts " disconnected" in the server's error output; gone records the count before each
    // step.
    const auto disconnects = [&server]() { return server.errors().count(QStringLiteral(" disconnected")); };
    qsizetype gone = disconnects();
    holder.Close();
    QTRY_COMPARE_WITH_TIMEOUT(disconnects(), gone + 1, 10000);
    // On Close the holder itself receives state 0 for base 1.
    QCOMPARE(seen, (QList<Online>{{1, 1}, {1, 0}}));
    const qsizetype mark = onlineLines(app).size();
    frmMain->connectPage->btnConnectBase->click();
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app, mark), (QStringList{kOnline1, online2}), 10000);
    seen.clear();
    QCoreApplication::setApplicationName(QStringLiteral("holder-app"));
    // Now the tool holds base 1, so the holder gets -5 and BaseUsedByApp names the tool.
    holder.Open(2, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<Online>{{1, -5}}), 10000);
    QVERIFY2(holder.BaseUsedByApp.value().startsWith(QStringLiteral("tallyra-tool (process ")),
             qPrintable(holder.BaseUsedByApp.value()));

    // The tool goes away without a word (its windows end): base 1 is free again.
    gone = disconnects();
    // The tool's connection ends without any Close call, yet the server frees base 1 for the
    // holder's next Open.
    app.destroy();
    QTRY_COMPARE_WITH_TIMEOUT(disconnects(), gone + 1, 10000);
    seen.clear();
    holder.Open(2, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<Online>{{1, 1}}), 10000);
    holder.Close();
    server.kill();
}

void TestLink::badAddressesAndLists_data()
{
    // "%server%" stands for a running server (bases 1 and 3), "%closed%" for a port nobody listens on.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<QStringList>("expected");
    // Unusable addresses and bad base lists all end in the one base-0 line. A served server with
    // list "7" names base 7, and "0" brings every served base online, here 1 and 3.
    const QStringList notFound{kNotFound0};
    QTest::newRow("blank in the address") << "abc def" << "1" << notFound;
    QTest::newRow("port out of range") << "1.2.3.4:99999" << "1" << notFound;
    QTest::newRow("empty address") << "" << "1" << notFound;
    QTest::newRow("no such IPv4") << "1.2.3.999" << "1" << notFound;
    QTest::newRow("connection refused") << "%closed%" << "1" << notFound;
    QTest::newRow("open range") << "%server%" << "1-" << notFound;
    QTest::newRow("letters") << "%server%" << "a,b" << notFound;
    QTest::newRow("number too large") << "%server%" << "99999" << notFound;
    QTest::newRow("empty list") << "%server%" << "" << notFound;
    QTest::newRow("base not served") << "%server%" << "7"
                                     << QStringList{QStringLiteral("BaseOnline: BaseId=7,BaseState =-2   Can not find Base!")};
    QTest::newRow("all bases") << "%server%" << "0"
                               << QStringList{kOnline1, QStringLiteral("BaseOnline: BaseId=3,BaseState =1   Connect Base Success!")};
    QTest::newRow("host name") << "localhost:%port%" << "3"
                               << QStringList{QStringLiteral("BaseOnline: BaseId=3,BaseState =1   Connect Base Success!")};
}

void TestLink::badAddressesAndLists()
{
    QFETCH(QString, address);
    QFETCH(QString, bases);
    QFETCH(QStringList, expected);
    ServerProcess server;
    QVERIFY(server.start(0, {QStringLiteral("--bases"), QStringLiteral("1,3")}));
    // The placeholders are filled per row; "%port%" keeps the server's port but reaches it by host
    // name.
    address.replace(QLatin1String("%server%"), server.address());
    address.replace(QLatin1String("%port%"), QString::number(server.port()));
    address.replace(QLatin1String("%closed%"), QStringLiteral("127.0.0.1:%1").arg(closedPort()));

    AppFixture app;
    app.create();
    app.settle();
    const qsizetype before = onlineLines(app).size();
    connectTcp(address, bases);
    QVERIFY(onlineLines(app, before).isEmpty()); // never inside the call
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app, before), expected, 10000);
    // The wait after the expected lines catches any line that would follow late.
    QTest::qWait(100);
    QCOMPARE(onlineLines(app, before), expected); // and nothing more
    QVERIFY(app.takeMessages().isEmpty());
    server.kill();
}

void TestLink::badPeers_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("silent") << int(FakePeer::Silent) << QStringList{kNotFound0};
    QTest::newRow("garbage") << int(FakePeer::Garbage) << QStringList{kNotFound0};
    QTest::newRow("garbage, one byte per 100 ms") << int(FakePeer::SlowGarbage) << QStringList{kNotFound0};
    QTest::newRow("frames no reader accepts") << int(FakePeer::BadPayload) << QStringList{kNotFound0};
    QTest::newRow("closes mid-frame") << int(FakePeer::ClosesMidFrame) << QStringList{kNotFound0};
    QTest::newRow("answer, one byte per 100 ms") << int(FakePeer::SlowOnline) << QStringList{kOnline1};
    QTest::newRow("answers, then closes mid-frame") << int(FakePeer::AnswersThenClosesMidFrame)
                                                   << QStringList{kOnline1, kClosed1};
}

void TestLink::badPeers()
{
    QFETCH(int, behaviour);
    QFETCH(QStringList, expected);
    // The peer is listening before the tool is created and connects to it.
    FakePeer peer{FakePeer::Behaviour(behaviour)};
    AppFixture app;
    app.create();
    app.settle();
    const qsizetype before = onlineLines(app).size();
    connectTcp(QStringLiteral("127.0.0.1:%1").arg(peer.port()));
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app, before), expected, 10000);
    QTest::qWait(200);
    QCOMPARE(onlineLines(app, before), expected);
    // The window keeps answering and the tool can connect elsewhere.
    frmMain->ShowMsg(QStringLiteral("still answering"));
    QVERIFY(app.log().first().endsWith(QStringLiteral("still answering")));
    // Connect type index 0 brings base 1 online without any server here, showing the failed TCP
    // attempt left the tool usable.
    AppFixture::choose(frmMain->connectPage->cbbConnectType, 0);
    frmMain->connectPage->btnConnectBase->click();
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app, before).last(), kOnline1, 10000);
    QVERIFY(app.takeMessages().isEmpty());
}

// Exit code 0 for help and version, 2 for a bad option value, and 1 for an unknown option or a
// port that cannot be listened on.
void TestLink::serverCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("mustSay"); // in standard output and error together
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QStringList{"--port", "--listen", "--bases", "--keypads", "--demo", "--demo-keypads",
                                         "--seed", "--speed", "--help", "--version"};
    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringList{"tallyra-basestation "};
    QTest::newRow("bad base list") << QStringList{"--bases", "1-"} << 2 << QStringList{"--bases"};
    QTest::newRow("base out of range") << QStringList{"--bases", "256"} << 2 << QStringList{"--bases"};
    QTest::newRow("bad keypad list") << QStringList{"--keypads", "a,b"} << 2 << QStringList{"--keypads"};
    QTest::newRow("bad demo keypads") << QStringList{"--demo-keypads", ""} << 2 << QStringList{"--demo-keypads"};
    QTest::newRow("port out of range") << QStringList{"--port", "70000"} << 2 << QStringList{"--port"};
    QTest::newRow("no address") << QStringList{"--listen", "abc def"} << 2 << QStringList{"--listen"};
    QTest::newRow("speed 0") << QStringList{"--speed", "0"} << 2 << QStringList{"--speed"};
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << 2 << QStringList{"--seed"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 1 << QStringList{"frobnicate"};
    QTest::newRow("port in use") << QStringList{"--port", "%busy%"} << 1 << QStringList{"cannot listen"};
}

void TestLink::serverCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, mustSay);
    // Holding this port makes the "%busy%" row's --port unusable for the server.
    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    args.replaceInStrings(QStringLiteral("%busy%"), QString::number(busy.serverPort()));
    QProcess p;
    p.start(ServerProcess::kServerBinary, args);
    QVERIFY(p.waitForFinished(10000));
    // Output and error are read together, so a word may appear in either.
    const QString said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    for (const QString &word : mustSay)
        QVERIFY2(said.contains(word), qPrintable(word + QStringLiteral(" missing in:\n") + said));
}

// When the host's demo mode is on its list wins, even a list that yields no keypads; the server's
// standing list counts only while the host's mode is off.
void TestLink::demoKeypadsCombine_data()
{
    QTest::addColumn<bool>("hostDemo");
    QTest::addColumn<QString>("hostKeypads");
    QTest::addColumn<QList<int>>("standing");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("all off") << false << "1-3" << QList<int>{} << QList<int>{};
    QTest::newRow("host on") << true << "1-3" << QList<int>{} << QList<int>{1, 2, 3};
    QTest::newRow("server only") << false << "1-3" << QList<int>{5, 6} << QList<int>{5, 6};
    QTest::newRow("both: the host decides") << true << "2,9" << QList<int>{5, 6} << QList<int>{2, 9};
    QTest::newRow("host on with a bad list") << true << "x" << QList<int>{5, 6} << QList<int>{};
}

void TestLink::demoKeypadsCombine()
{
    QFETCH(bool, hostDemo);
    QFETCH(QString, hostKeypads);
    QFETCH(QList<int>, standing);
    QFETCH(QList<int>, expected);
    // The host's link-wide properties reach a session as its configuration.
    sdk::BaseConnection host;
    host.DemoMode = hostDemo;
    host.DemoKeyIDs = hostKeypads;
    sdk::wire::Message config;
    config.kind = sdk::wire::Kind::Control;
    config.classId = sdk::BaseConnection::kClassId;
    config.memberId = quint16(sdk::Control::Config);
    // The configuration message carries the host object's property values, as a real link sends
    // them.
    config.values = host.propertyValues();

    sdk::sim::VirtualBus bus;
    bus.setStandingDemoKeypads(standing);
    sdk::sim::DeviceSession *session = bus.openSession(QStringLiteral("test"), [](const QByteArray &) {});
    // The frames are fed into the session as if they had come from the host over the wire; its
    // replies go to the discarding lambda.
    session->fromHost(framesOf(config));
    // What an operation's handler sees as the demo keypads.
    const sdk::sim::CallContext ctx{bus, *session, *bus.base(1), sdk::BaseConnection::kClassId, 0, QString(), {}, {}};
    QCOMPARE(ctx.demoKeypads(), expected);
}

// States 1 to -5 get a text, and -5 adds a line naming the holder. Any other state shows only its
// number.
void TestLink::onlineLineTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("1") << 1 << QStringList{"BaseOnline: BaseId=2,BaseState =1   Connect Base Success!"};
    QTest::newRow("0") << 0 << QStringList{"BaseOnline: BaseId=2,BaseState =0   Connect Base Failure or BaseConnection Close!"};
    QTest::newRow("-1") << -1 << QStringList{"BaseOnline: BaseId=2,BaseState =-1   Can Not Support The ConnectType !"};
    QTest::newRow("-2") << -2 << QStringList{"BaseOnline: BaseId=2,BaseState =-2   Can not find Base!"};
    QTest::newRow("-3") << -3 << QStringList{"BaseOnline: BaseId=2,BaseState =-3   CommPort Error!"};
    QTest::newRow("-4") << -4 << QStringList{"BaseOnline: BaseId=2,BaseState =-4   The Baseconnection has been closed!"};
    QTest::newRow("-5: two lines") << -5 << QStringList{"BaseOnline: BaseId=2,BaseState =-5   The Baseconnection has been Used!",
                                                        "baseConnection.BaseUsedByApp=other tool (process 7)"};
    QTest::newRow("7: no text") << 7 << QStringList{"BaseOnline: BaseId=2,BaseState =7"};
    QTest::newRow("-6: no text") << -6 << QStringList{"BaseOnline: BaseId=2,BaseState =-6"};
}

void TestLink::onlineLineTexts()
{
    QFETCH(int, state);
    QFETCH(QStringList, lines);
    AppFixture app;
    app.create();
    app.settle();
    frmMain->baseConnection->BaseUsedByApp.setSilently(QStringLiteral("other tool (process 7)"));
    frmMain->speBaseID->setValue(3);
    const qsizetype before = app.logTexts().size();
    // Emitting the signal directly tests the log text without any link.
    emit frmMain->baseConnection->OnBaseOnLine(2, state);
    QCOMPARE(app.logTexts().mid(before), lines);
    QCOMPARE(frmMain->speBaseID->value(), 3); // the base list is "1", not "0"
}

// With list "0" the base-id spin box takes the last base to come online, limited to 1..32, so 40
// becomes 32. With a list the box keeps 3.
void TestLink::baseZeroTakesLastOnline_data()
{
    QTest::addColumn<QList<int>>("configured");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<int>("baseId");
    QTest::newRow("0: the last one online") << QList<int>{1, 5} << "0" << 5;
    QTest::newRow("a list: left alone") << QList<int>{1, 5} << "1,5" << 3;
    QTest::newRow("0: kept within 1..32") << QList<int>{40} << "0" << 32;
}

void TestLink::baseZeroTakesLastOnline()
{
    QFETCH(QList<int>, configured);
    QFETCH(QString, bases);
    QFETCH(int, baseId);
    AppFixture app;
    app.create();
    app.settle();
    frmMain->speBaseID->setValue(3);
    frmMain->baseConnection->simulation()->setBaseIds(configured);
    const qsizetype before = onlineLines(app).size();
    frmMain->connectPage->edtBaseId->setText(bases);
    frmMain->connectPage->btnConnectBase->click();
    // Waits for one online line per configured base, in the configured order.
    QTRY_COMPARE_WITH_TIMEOUT(onlineLines(app, before).size(), configured.size(), 10000);
    for (qsizetype i = 0; i < configured.size(); ++i)
        QCOMPARE(onlineLines(app, before).at(i),
                 QStringLiteral("BaseOnline: BaseId=%1,BaseState =1   Connect Base Success!").arg(configured[i]));
    QCOMPARE(frmMain->speBaseID->value(), baseId);
}

void TestLink::serverStatusAtStart_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("protocol");
    QTest::newRow("no saved protocol: ARS") << QByteArray() << 0;
    QTest::newRow("saved CRS2") << QByteArray("[Connect]\nProtocolType=4\n") << 4;
    QTest::newRow("saved EVS") << QByteArray("[Connect]\nProtocolType=2\n") << 2;
}

void TestLink::serverStatusAtStart()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, protocol);
    // A row with no ini text passes nullptr to the fixture.
    AppFixture app(ini.isEmpty() ? nullptr : ini.constData());
    app.create();
    QCOMPARE(frmMain->cbbProtocolType->currentIndex(), protocol);
    // Once at every start with the combo's form default, whatever the protocol.
    QCOMPARE(frmMain->baseConnection->Journal().count(QStringLiteral("baseConnection.SetServerNetStatus(1)")), 1);
    const bool crs2 = protocol == 4;
    TConnectBasePage *page = frmMain->connectPage;
    QCOMPARE(page->cbbCRS2SetServerNetStatus->isVisibleTo(page), crs2);
    QCOMPARE(page->lblCRS2SetServerNetStatus->isVisibleTo(page), crs2);
    // Tab 9 of the base manager shows only with protocol 4, as do the status combo and its label.
    QCOMPARE(frmMain->pgcBaseManager->isTabVisible(9), crs2);

    // Switching the protocol switches them; the status combo passes index - 1.
    AppFixture::choose(frmMain->cbbProtocolType, crs2 ? 1 : 4);
    QCOMPARE(page->cbbCRS2SetServerNetStatus->isVisibleTo(page), !crs2);
    QCOMPARE(page->lblCRS2SetServerNetStatus->isVisibleTo(page), !crs2);
    QCOMPARE(frmMain->pgcBaseManager->isTabVisible(9), !crs2);
    AppFixture::choose(page->cbbCRS2SetServerNetStatus, 0);
    QCOMPARE(frmMain->baseConnection->Journal().last(), QStringLiteral("baseConnection.SetServerNetStatus(-1)"));
}

void TestLink::monitorLines()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    app.settle();
    // A fixed clock makes the time part of every line predictable.
    SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(14, 7, 9, 42)); });
    frmMain->btnClear->click();
    LogListModel *in = frmDataMonitor->inputModel();
    LogListModel *out = frmDataMonitor->outputModel();

    emit frmMain->baseConnection->OnInputData(QByteArray("\x0A\xFF", 2));
    // Empty data still makes a line: the time and one space.
    emit frmMain->baseConnection->OnOutputData(QByteArray());
    QCOMPARE(in->lines(), QStringList{QStringLiteral("14:07:09.042   0A  FF")});
    QCOMPARE(out->lines(), QStringList{QStringLiteral("14:07:09.042 ")});

    // More than 1000 lines: the next line empties the list first.
    for (int i = 1; i < 1001; ++i)
        emit frmMain->baseConnection->OnInputData(QByteArray(1, char(i)));
    // One line from before plus 1000 new ones makes 1001.
    QCOMPARE(in->count(), 1001);
    emit frmMain->baseConnection->OnInputData(QByteArray("\x01", 1));
    QCOMPARE(in->lines(), QStringList{QStringLiteral("14:07:09.042   01")});

    // Monitoring off: data events leave the lists alone.
    frmMain->chkMonitor->click();
    QVERIFY(!frmMain->chkMonitor->isChecked());
    emit frmMain->baseConnection->OnInputData(QByteArray("\x02", 1));
    emit frmMain->baseConnection->OnOutputData(QByteArray("\x02", 1));
    QCOMPARE(in->count(), 1);
    QCOMPARE(out->count(), 1);
}

void TestLink::monitorWindow()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    app.settle();
    QVERIFY(frmDataMonitor->isVisible());
    frmMain->btnClear->click();
    LogListView *list = frmDataMonitor->lbInputData;

    // A click into the empty list changes nothing.
    frmDataMonitor->edtSignleData->setText(QStringLiteral("unchanged"));
    // (5,5) hits no row in the cleared list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(frmDataMonitor->edtSignleData->text(), QStringLiteral("unchanged"));

    // A click on a line copies it whole, however long.
    emit frmMain->baseConnection->OnInputData(QByteArray(36, char(0xA5)));
    emit frmMain->baseConnection->OnInputData(QByteArray("\x01", 1));
    // The newest line is row 0, so the 36-byte line is row 1. Copied whole it is 12 + 1 + 36 * 4 =
    // 157 characters.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(frmDataMonitor->inputModel()->index(1)).center());
    QCOMPARE(frmDataMonitor->edtSignleData->text(), frmDataMonitor->inputModel()->line(1));
    QCOMPARE(frmDataMonitor->edtSignleData->text().size(), 12 + 1 + 36 * 4);
    emit frmMain->baseConnection->OnOutputData(QByteArray("\x7F", 1));
    QTest::mouseClick(frmDataMonitor->lbOutputData->viewport(), Qt::LeftButton, {},
                      frmDataMonitor->lbOutputData->visualRect(frmDataMonitor->outputModel()->index(0)).center());
    QCOMPARE(frmDataMonitor->edtSignleData->text(), frmDataMonitor->outputModel()->line(0));

    // Closing the window stops the raw data; the check box stays ticked.
    frmMain->baseConnection->ClearJournal();
    frmDataMonitor->close();
    QVERIFY(!frmDataMonitor->isVisible());
    QCOMPARE(frmMain->baseConnection->WatchData.value(), sdk::Bool16(false));
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{QStringLiteral("baseConnection.WatchData=0")});
    QVERIFY(frmMain->chkMonitor->isChecked());
    // Unticking and ticking again brings both back.
    frmMain->chkMonitor->click();
    frmMain->chkMonitor->click();
    QVERIFY(frmDataMonitor->isVisible());
    QCOMPARE(frmMain->baseConnection->WatchData.value(), sdk::Bool16(true));
}

QTEST_MAIN(TestLink)
#include "tst_link.moc"
