// tallyra-basestation as a real process: the tool runs an activity against
// it end to end, and no call a client can send ends it: every operation of
// the declaration table with every wrong argument type, too few and too many
// arguments, values at their extremes and random bytes, while a second
// client keeps being served and the server still stops cleanly on SIGTERM.
#include "support/AppFixture.h"
#include "support/ServerProcess.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "sdk/LinkControl.h"
#include "sdk/SdkClasses.h"
#include "sdk/Wire.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>

#include <limits>

using namespace sdk;

namespace {

constexpr int kVotePage = 16;

// A client that speaks the wire protocol directly.
class RawClient {
public:
    bool connectTo(quint16 port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        return socket_.waitForConnected(5000);
    }
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    void send(const wire::Message &m) { write(framesOf(m)); }
    void write(const QByteArray &bytes)
    {
        socket_.write(bytes);
        socket_.flush();
    }
    // Attaches base stations: the link's configuration, then the hello.
    void hello(const QString &bases)
    {
        BaseConnection link;
        wire::Message config;
        config.kind = wire::Kind::Control;
        config.classId = BaseConnection::kClassId;
        config.memberId = quint16(Control::Config);
        config.values = link.propertyValues();
        send(config);
        wire::Message h;
        h.kind = wire::Kind::Control;
        h.memberId = quint16(Control::Hello);
        h.values = {Value(QStringLiteral("sweep")), Value(bases)};
        send(h);
    }
    // Reads what arrived within `ms` (everything is read, so the server never
    // waits for us).
    QList<wire::Message> pump(int ms)
    {
        QList<wire::Message> out;
        QElapsedTimer t;
        t.start();
        do {
            socket_.waitForReadyRead(std::max<qint64>(1, ms - t.elapsed()));
            const auto result = decoder_.feed(socket_.readAll());
            for (const QByteArray &payload : result.messages) {
                if (auto m = wire::decodePayload(payload))
                    out.append(*m);
            }
        } while (t.elapsed() < ms);
        return out;
    }

private:
    QTcpSocket socket_;
    wire::FrameDecoder decoder_;
};

Value sampleOf(ValueType type)
{
    switch (type) {
    case ValueType::Int: return 1;
    case ValueType::Text: return QStringLiteral("1");
    case ValueType::Bool: return Bool16(true);
    case ValueType::Double: return 1.5;
    case ValueType::TextList: return QStringList{QStringLiteral("1")};
    case ValueType::Bytes: return QByteArray("\x01\x02", 2);
    case ValueType::Table: return Table{{QStringLiteral("1"), QStringLiteral("A")}};
    }
    return 0;
}

// Values of a type at the edges of what a base station can meet.
QList<Value> extremesOf(ValueType type)
{
    switch (type) {
    case ValueType::Int:
        return {std::numeric_limits<int>::min(), -1, 0, 65536, std::numeric_limits<int>::max()};
    case ValueType::Text:
        return {QString(), QStringLiteral("1-65535"), QStringLiteral(",,-,x-"), QString(4000, QLatin1Char('9')),
                QStringLiteral("100000000001,100000000002")};
    case ValueType::Bool: return {Bool16::fromRaw(7)};
    case ValueType::Double:
        return {-1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    case ValueType::TextList: return {QStringList(), QStringList(2000, QStringLiteral("x"))};
    case ValueType::Bytes: return {QByteArray(), QByteArray(5000, '\xff')};
    case ValueType::Table: return {Table(), Table(300, QStringList(30, QStringLiteral("z"))), Table{QStringList()}};
    }
    return {};
}

ValueType typeOf(const MemberInfo &m, int arg)
{
    return m.args[arg].type;
}

// The properties of a class as a call carries them, with sample values.
Values propertiesOf(quint16 cls)
{
    Values out;
    const ClassInfo *info = classInfo(cls);
    for (int i = 0; i < info->memberCount; ++i) {
        const MemberInfo &m = info->members[i];
        if (m.kind == MemberKind::Property || m.kind == MemberKind::ReadOnly)
            out.append(sampleOf(typeOf(m, 0)));
    }
    return out;
}

wire::Message call(quint16 cls, int member, Values values)
{
    wire::Message m;
    m.kind = wire::Kind::Call;
    m.classId = cls;
    m.memberId = quint16(member);
    m.values = std::move(values);
    return m;
}

// Every malformed (and every extreme) form of one operation.
QList<wire::Message> hostileCallsOf(quint16 cls, int member)
{
    const MemberInfo &op = *memberInfo(cls, member);
    const Values props = propertiesOf(cls);
    Values args;
    for (int a = 0; a < op.argCount; ++a)
        args.append(sampleOf(typeOf(op, a)));
    QList<wire::Message> out;
    // Each argument of every wrong type.
    for (int a = 0; a < op.argCount; ++a) {
        for (int t = 0; t <= int(ValueType::Table); ++t) {
            if (ValueType(t) == typeOf(op, a))
                continue;
            Values wrong = args;
            wrong[a] = sampleOf(ValueType(t));
            out.append(call(cls, member, props + wrong));
        }
    }
    // A property of the wrong type, too few and too many values, none at all.
    if (!props.isEmpty()) {
        Values wrongProps = props;
        wrongProps[0] = wrongProps[0].index() == size_t(ValueType::Text) ? Value(7) : Value(QStringLiteral("7"));
        out.append(call(cls, member, wrongProps + args));
    }
    const Values all = props + args;
    if (!all.isEmpty())
        out.append(call(cls, member, all.mid(0, all.size() - 1)));
    out.append(call(cls, member, all + Values{Value(0)}));
    out.append(call(cls, member, {}));
    // Well-formed calls with values at their edges.
    for (int a = 0; a < op.argCount; ++a) {
        for (const Value &v : extremesOf(typeOf(op, a))) {
            Values edge = args;
            edge[a] = v;
            out.append(call(cls, member, props + edge));
        }
    }
    return out;
}

// True when the well-behaved client still gets its answer: its base
// station's configuration.
bool served(RawClient &good)
{
    const int member = memberIdByName(BaseManage::kClassId, QStringLiteral("GetConfig"));
    good.send(call(BaseManage::kClassId, member, propertiesOf(BaseManage::kClassId) + Values{Value(2)}));
    const int answer = memberIdByName(BaseManage::kClassId, QStringLiteral("OnBaseConfig"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        for (const wire::Message &m : good.pump(50)) {
            if (m.kind == wire::Kind::Event && m.classId == BaseManage::kClassId && m.memberId == answer)
                return true;
        }
    }
    return false;
}

} // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    void voteEndToEnd();
    void survivesHostileCalls();
};

void TestServer::voteEndToEnd()
{
    ServerProcess server;
    QVERIFY2(server.start(0, {"--bases", "1-2", "--keypads", "1-6"}), qPrintable(server.errors()));
    AppFixture app;
    app.create();
    app.settle();
    // Connect type 2 to the server, both base stations, demo mode for all six keypads.
    AppFixture::choose(app.find<QComboBox>(QStringLiteral("cbbConnectType")), 1);
    app.find<QLineEdit>(QStringLiteral("edtBaseIP"))->setText(server.address());
    app.find<QLineEdit>(QStringLiteral("edtBaseId"))->setText(QStringLiteral("0"));
    app.find<QPushButton>(QStringLiteral("btnConnectBase"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(app.logTexts().contains(QStringLiteral("BaseOnline: BaseId=2,BaseState =1   Connect Base Success!")),
                             10000);
    demoMode(QStringLiteral("1-6"));
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    frmMain->btnStart->click();
    // The server's clock runs in wall time: answers come within about a second.
    QTRY_COMPARE_WITH_TIMEOUT(frmKeypadResponse->VoteList().size(), 6, 10000);
    static const QRegularExpression vote(QStringLiteral("^Vote_KeyStatus:BaseTag=(\\d),KeyID=(\\d),KeyValue=[123]$"));
    QStringList voters;
    for (const QString &line : app.logTexts()) {
        const auto m = vote.match(line);
        if (m.hasMatch())
            voters.append(m.captured(1) + QLatin1Char(':') + m.captured(2));
    }
    voters.sort();
    QCOMPARE(voters, (QStringList{"1:1", "1:2", "1:3", "2:4", "2:5", "2:6"}));
    frmMain->btnStop->click();
    app.find<QPushButton>(QStringLiteral("btnCloseBase"))->click();
    QVERIFY2(server.stop(), qPrintable(server.errors()));
}

void TestServer::survivesHostileCalls()
{
    ServerProcess server;
    QVERIFY2(server.start(0, {"--bases", "1-2", "--keypads", "1-20", "--demo"}), qPrintable(server.errors()));
    RawClient good;
    QVERIFY(good.connectTo(server.port()));
    good.hello(QStringLiteral("2"));
    QVERIFY(served(good));

    RawClient hostile;
    QVERIFY(hostile.connectTo(server.port()));
    hostile.hello(QStringLiteral("1"));
    hostile.pump(50);
    int sent = 0;
    for (int cls = 0; cls < classCount(); ++cls) {
        const ClassInfo *info = classInfo(quint16(cls));
        for (int member = 0; member < info->memberCount; ++member) {
            if (info->members[member].kind != MemberKind::Operation)
                continue;
            for (const wire::Message &m : hostileCallsOf(quint16(cls), member)) {
                if (wire::encodePayload(m).isEmpty())
                    continue; // too large for the wire: the host refuses it before sending
                hostile.send(m);
                ++sent;
            }
            hostile.pump(1);
        }
        QVERIFY2(server.running(), qPrintable(QStringLiteral("after class %1: %2").arg(QLatin1String(info->name), server.errors())));
        QVERIFY2(served(good), info->name);
    }
    QVERIFY(sent > 1000);

    // Random bytes after a valid hello.
    QRandomGenerator random(7);
    for (int i = 0; i < 64; ++i) {
        QByteArray noise(1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        hostile.write(noise);
        hostile.pump(1);
    }
    QVERIFY2(server.running(), qPrintable(server.errors()));
    QVERIFY(served(good));
    QVERIFY2(server.stop(), qPrintable(server.errors()));
}

QTEST_MAIN(TestServer)
#include "tst_server.moc"
