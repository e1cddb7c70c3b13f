// The SDK object model: the journal, event delivery and the in-process link
// to the virtual base station.
#include "sdk/JournalText.h"
#include "sdk/Sdk.h"
#include "sdk/sim/VirtualBus.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

using namespace sdk;

namespace {
// Exercises the SDK objects directly, without the main window. Property writes and method calls on
// objects linked to a BaseConnection become journal lines named by objectName, and events such as
// OnBaseOnLine are queued, never delivered inside the call that caused them. Online holds one
// reported (base, state) pair, and Recorder collects them from OnBaseOnLine. settle switches the
// simulation clock to manual and alternates event processing with 20-unit advances, so the virtual
// base station's replies arrive deterministically. The toString overload lets QCOMPARE print
// Online values.
struct Online {
    int base;
    int state;
    bool operator==(const Online &) const = default;
};

// Runs the event loop with the simulation in virtual time until quiet.
void settle(BaseConnection &c, int rounds = 6)
{
    // Events are processed both before and after each advance, so replies triggered by an advance
    // are delivered in the same round. Six rounds cover 120 units of virtual time.
    c.simulation()->clock().setManual(true);
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        c.simulation()->clock().advance(20);
        QCoreApplication::processEvents();
    }
}

struct Recorder {
    QList<Online> seen;
    explicit Recorder(BaseConnection &c)
    {
        // The lambda captures this, so the Recorder must stay at one address while c can emit.
        QObject::connect(&c, &BaseConnection::OnBaseOnLine, [this](int b, int s) { seen.append({b, s}); });
    }
};
} // namespace

char *toString(const Online &o)
{
    // Lets failing comparisons of Online values and lists print them as (base,state).
    return QTest::toString(QStringLiteral("(%1,%2)").arg(o.base).arg(o.state));
}

class TestSdk : public QObject {
    Q_OBJECT
private slots:
    void journalLineFormat();
    void journalValues_data();
    void journalValues();
    void journalIsBounded();
    void largeValuesAreSummarised();
    void eventsAreQueued();
    void eventQueueIsBounded();
    void nestedLoopGetsNoFurtherEvent();
    void openStates_data();
    void openStates();
    void closeReportsEachBase();
    void everyConfiguredBaseWithZero();
    void rawDataWhileWatching();
    void objectWithoutLink();
    void bool16();
};

void TestSdk::journalLineFormat()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    BaseManage m;
    m.setObjectName("baseManage");
    // Setting the link is itself journaled, under the name of the object that holds it.
    m.BaseConnection = &c;
    // Texts are journaled in quotes with C-style escapes for the quote, backslash, CR, LF, tab and
    // other control characters, such as \x01.
    c.BaseIP = QStringLiteral("a\"b\\c\r\n\t\x01z");
    // Booleans are written as -1 and 0, like Bool16, and every write is journaled, including a
    // switch back.
    c.DemoMode = true;
    c.DemoMode = false;
    c.ProtocolType = 4;
    c.Open(1, QStringLiteral("1,3-5"));
    c.SetServerNetStatus(-1);
    c.Close();
    QCOMPARE(c.Journal(), (QStringList{
                              "baseManage.BaseConnection=baseConnection",
                              "baseConnection.BaseIP=\"a\\\"b\\\\c\\r\\n\\t\\x01z\"",
                              "baseConnection.DemoMode=-1",
                              "baseConnection.DemoMode=0",
                              "baseConnection.ProtocolType=4",
                              "baseConnection.Open(1,\"1,3-5\")",
                              "baseConnection.SetServerNetStatus(-1)",
                              "baseConnection.Close()",
                          }));
    // JournalAppended carries each new line as it is added, so after clearing, one write gives
    // exactly one signal.
    QSignalSpy appended(&c, &BaseConnection::JournalAppended);
    c.ClearJournal();
    QVERIFY(c.Journal().isEmpty());
    c.WatchData = true;
    QCOMPARE(appended.count(), 1);
    QCOMPARE(appended.at(0).at(0).toString(), QStringLiteral("baseConnection.WatchData=-1"));
    QCOMPARE(c.WatchData.value(), Bool16(true));
}

void TestSdk::journalValues_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("double") << 0 << "2.5";
    QTest::newRow("small double") << 1 << "1E-6";
    QTest::newRow("text list") << 2 << "[\"a\",\"b\\n\"]";
    QTest::newRow("table") << 3 << "[[\"a\",\"b\"],[\"c\",\"\"]]";
    QTest::newRow("bytes") << 4 << "0AFF";
    QTest::newRow("negative int") << 5 << "-12";
    QTest::newRow("empty list") << 6 << "[]";
}

void TestSdk::journalValues()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    // Doubles print in short form with a capital E, lists and tables as bracketed quoted texts
    // with escapes, and bytes as uppercase hex without separators.
    const Value values[] = {Value(2.5), Value(0.000001), Value(QStringList{"a", "b\n"}),
                            Value(Table{{"a", "b"}, {"c", ""}}), Value(QByteArray("\x0a\xff", 2)), Value(-12),
                            Value(QStringList{})};
    QCOMPARE(journalValue(values[which]), text);
}

void TestSdk::journalIsBounded()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    // After kJournalLimit + 5 writes, only the newest kJournalLimit lines remain; the first five
    // are dropped, so the oldest kept line holds 5.
    for (int i = 0; i < BaseConnection::kJournalLimit + 5; ++i)
        c.KeyCmdDelay = i;
    const QStringList j = c.Journal();
    QCOMPARE(j.size(), BaseConnection::kJournalLimit);
    QCOMPARE(j.first(), QStringLiteral("baseConnection.KeyCmdDelay=5"));
    QCOMPARE(j.last(), QStringLiteral("baseConnection.KeyCmdDelay=%1").arg(BaseConnection::kJournalLimit + 4));

    // By bytes too: lines of 2 MiB each (1 Mi characters) keep at most 64 MiB.
    c.ClearJournal();
    QCOMPARE(c.journalBytes(), 0);
    // Forty lines of 2 MiB each would make 80 MiB. Oldest lines are dropped until the journal
    // holds kJournalByteLimit, leaving 32 lines whose last starts with 'a' + 39 % 26, which is
    // 'n'.
    for (int i = 0; i < 40; ++i)
        c.appendJournal(QString(1 << 20, QLatin1Char('a' + i % 26)));
    QCOMPARE(c.journalBytes(), BaseConnection::kJournalByteLimit);
    QCOMPARE(c.Journal().size(), 32);
    QCOMPARE(c.Journal().last().front(), QLatin1Char('a' + 39 % 26));
}

void TestSdk::largeValuesAreSummarised()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    Vote vote;
    vote.setObjectName("Vote");
    vote.BaseConnection = &c;
    // 65535 rows of 3000 cells: written whole it would be some 400 million characters.
    const Table padded(65535, QStringList(3000));
    vote.StartDownloadRules(QStringLiteral("1-3"), padded);
    // An oversized table is replaced by a summary giving its row and column counts.
    QCOMPARE(c.Journal().last(), QStringLiteral("Vote.StartDownloadRules(\"1-3\",<table of 65535 rows and 3000 columns>)"));
    // Up to the limit a table is written whole.
    const Table fits(1000, QStringList{QStringLiteral("item"), QStringLiteral("x")});
    vote.StartDownloadRules(QStringLiteral("1-3"), fits);
    QString whole = QStringLiteral("Vote.StartDownloadRules(\"1-3\",[");
    for (int i = 0; i < 1000; ++i)
        whole += (i ? QStringLiteral(",") : QString()) + QStringLiteral("[\"item\",\"x\"]");
    QCOMPARE(c.Journal().last(), whole + QStringLiteral("])"));
    // A text one character over kJournalValueLimit is summarised by its length.
    QCOMPARE(journalValue(Value(QString(kJournalValueLimit + 1, QLatin1Char('x')))),
             QStringLiteral("<text of %1 characters>").arg(kJournalValueLimit + 1));
    QCOMPARE(journalValue(Value(QStringList(kJournalValueLimit, QStringLiteral("ab")))),
             QStringLiteral("<list of %1 texts>").arg(kJournalValueLimit));
    // A list of kJournalValueLimit two-character texts and a byte array of kJournalValueLimit
    // bytes are summarised by their counts.
    QCOMPARE(journalValue(Value(QByteArray(kJournalValueLimit, '\0'))), QStringLiteral("<%1 bytes>").arg(kJournalValueLimit));
}

void TestSdk::eventsAreQueued()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    Recorder r(c);
    c.Open(7, "1"); // a connect type the build cannot serve
    QVERIFY(r.seen.isEmpty()); // never inside the call
    settle(c);
    // An unserved connect type is reported as base 0 with state -1.
    QCOMPARE(r.seen, (QList<Online>{{0, -1}}));
}

void TestSdk::eventQueueIsBounded()
{
    BaseConnection c;
    QList<std::pair<qint64, bool>> drops;
    QObject::connect(&c, &BaseConnectionCore::EventsDropped, [&](qint64 n, bool atBase) { drops.append({n, atBase}); });
    int delivered = 0;
    QObject::connect(&c, &BaseConnection::OnBaseOnLine, [&](int, int) { ++delivered; });
    // A flood beyond the limit: the newest are dropped and counted.
    const int flood = BaseConnectionCore::kEventQueueLimit + 25;
    for (int i = 0; i < flood; ++i)
        c.postEvent(&c, BaseConnection::M_OnBaseOnLine, {Value(1), Value(1)});
    // Posting beyond kEventQueueLimit leaves the queue at the limit, and the 25 extra events are
    // discarded at post time.
    QCOMPARE(c.pendingEvents(), BaseConnectionCore::kEventQueueLimit);
    QVERIFY(drops.isEmpty()); // told once the flood is over, not per event
    QTRY_COMPARE_WITH_TIMEOUT(delivered, BaseConnectionCore::kEventQueueLimit, 60000);
    // One report of all 25 drops, with atBase false, comes once the queue has drained;
    // droppedEvents keeps the same total.
    QCOMPARE(drops, (QList<std::pair<qint64, bool>>{{25, false}}));
    QCOMPARE(c.droppedEvents(), qint64(25));
    // The next flood is told again; a quiet queue says nothing more.
    c.postEvent(&c, BaseConnection::M_OnBaseOnLine, {Value(1), Value(1)});
    QTRY_COMPARE(delivered, BaseConnectionCore::kEventQueueLimit + 1);
    QCOMPARE(drops.size(), 1);
}

void TestSdk::nestedLoopGetsNoFurtherEvent()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    c.simulation()->setBaseIds({1, 2, 3});
    QStringList order;
    QObject::connect(&c, &BaseConnection::OnBaseOnLine, [&](int b, int) {
        order << QStringLiteral("enter %1").arg(b);
        if (b == 1) {
            // A modal box: a nested event loop while the handler runs.
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        order << QStringLiteral("leave %1").arg(b);
    });
    // Base list "0" opens every configured base, here 1, 2 and 3.
    c.Open(1, "0");
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 6, 5000);
    // Base 2's event waits until the handler for base 1 returns, even though a nested loop runs
    // for 100 ms inside it.
    QCOMPARE(order, (QStringList{"enter 1", "leave 1", "enter 2", "leave 2", "enter 3", "leave 3"}));
}

void TestSdk::openStates_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<QList<int>>("expected"); // base, state, base, state ...
    QTest::newRow("base 1") << 1 << "1" << QList<int>{1, 1};
    // A listed base that the simulation lacks is reported with state -2.
    QTest::newRow("list naming no base") << 1 << "2" << QList<int>{2, -2};
    QTest::newRow("one of two exists") << 1 << "1,4" << QList<int>{1, 1, 4, -2};
    // A malformed, open-ended, out-of-range or empty list reports base 0 with -2. Connect modes 0
    // and 3 report base 0 with -1.
    QTest::newRow("open range") << 1 << "1-" << QList<int>{0, -2};
    QTest::newRow("letters") << 1 << "a,b" << QList<int>{0, -2};
    QTest::newRow("out of range") << 1 << "99999" << QList<int>{0, -2};
    QTest::newRow("empty") << 1 << "" << QList<int>{0, -2};
    QTest::newRow("mode 0") << 0 << "1" << QList<int>{0, -1};
    QTest::newRow("mode 3") << 3 << "1" << QList<int>{0, -1};
}

void TestSdk::openStates()
{
    QFETCH(int, mode);
    QFETCH(QString, bases);
    QFETCH(QList<int>, expected);
    BaseConnection c;
    c.setObjectName("baseConnection");
    Recorder r(c);
    c.Open(mode, bases);
    settle(c);
    QList<int> flat;
    for (const Online &o : r.seen)
        flat << o.base << o.state;
    QCOMPARE(flat, expected);
}

void TestSdk::closeReportsEachBase()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    c.simulation()->setBaseIds({1, 2});
    Recorder r(c);
    c.Open(1, "0");
    settle(c);
    QCOMPARE(c.onlineBases(), (QList<int>{1, 2}));
    r.seen.clear();
    // Close reports state 0 for each online base, in id order, and leaves the link closed.
    c.Close();
    settle(c);
    QCOMPARE(r.seen, (QList<Online>{{1, 0}, {2, 0}}));
    QVERIFY(!c.isLinkOpen());
    // Reopening works and the bases answer again.
    r.seen.clear();
    // A new Open after Close reaches the station again; only the listed base 2 answers.
    c.Open(1, "2");
    settle(c);
    QCOMPARE(r.seen, (QList<Online>{{2, 1}}));
}

void TestSdk::everyConfiguredBaseWithZero()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    c.simulation()->setBaseIds({1, 5, 9});
    Recorder r(c);
    // Spaces around 0 are accepted; every configured base comes online, reported in id order.
    c.Open(1, " 0 ");
    settle(c);
    QCOMPARE(r.seen, (QList<Online>{{1, 1}, {5, 1}, {9, 1}}));
}

void TestSdk::rawDataWhileWatching()
{
    BaseConnection c;
    c.setObjectName("baseConnection");
    QList<QByteArray> in, out;
    QObject::connect(&c, &BaseConnection::OnInputData, [&](const QByteArray &b) { in << b; });
    QObject::connect(&c, &BaseConnection::OnOutputData, [&](const QByteArray &b) { out << b; });
    c.Open(1, "1");
    settle(c);
    // Without WatchData, no raw frames are reported.
    QVERIFY(in.isEmpty());
    QVERIFY(out.isEmpty());
    c.WatchData = true;
    c.SetServerNetStatus(1);
    c.Close();
    // Reopening with WatchData on makes the link traffic appear in both directions.
    c.Open(1, "1");
    settle(c);
    QVERIFY(!out.isEmpty());
    QVERIFY(!in.isEmpty());
    for (const QByteArray &frame : in + out) {
        // Every frame starts with 0xA5, never exceeds kMaxFrameSize, and its length is 5 plus byte
        // 3.
        QCOMPARE(quint8(frame.at(0)), quint8(0xA5));
        QVERIFY(frame.size() <= wire::kMaxFrameSize);
        QCOMPARE(frame.size(), 5 + int(quint8(frame.at(3))));
    }
}

void TestSdk::objectWithoutLink()
{
    // Writes on an object without a link are kept but recorded nowhere.
    BaseManage m;
    m.setObjectName("baseManage");
    // The link property starts null.
    QVERIFY(m.BaseConnection.get() == nullptr);
    BaseConnection c;
    c.setObjectName("baseConnection");
    m.BaseConnection = &c;
    QCOMPARE(c.Journal(), QStringList{"baseManage.BaseConnection=baseConnection"});
}

void TestSdk::bool16()
{
    // True is stored as -1. fromRaw turns any nonzero value into -1, so it compares equal to
    // Bool16(true).
    QCOMPARE(Bool16(true).value(), qint16(-1));
    QCOMPARE(Bool16(false).value(), qint16(0));
    QVERIFY(bool(Bool16::fromRaw(5)));
    QCOMPARE(Bool16::fromRaw(5).value(), qint16(-1));
    QVERIFY(Bool16::fromRaw(1) == Bool16(true));
}

QTEST_MAIN(TestSdk)
#include "tst_sdk.moc"
