// The virtual hall as one model: what pairing, renumbering, a power-off, a
// download or a hand-in changes is what every later activity and request
// sees, keypads answer under the base station they are paired to, and the
// hall's size comes from System.ini [VirtualHall]. Driven through the pages
// with mouse clicks and typed text, as an operator works.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "sdk/sim/VirtualBus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

constexpr int kVotePage = 16;

template<typename T = QWidget>
T *w(const char *name)
{
    T *found = frmMain->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("control %s not found", name);
    return found;
}

// Brings the pages holding `widget` to the front, as the operator's clicks on the tabs do.
void bringToFront(QWidget *widget)
{
    for (QWidget *child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != child)
            tabs->setCurrentWidget(child);
    }
    QCoreApplication::processEvents();
}

void clickOn(QWidget *widget)
{
    bringToFront(widget);
    QWidget *window = widget->window();
    QVERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(widget->objectName()));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

void clickOn(const char *name)
{
    clickOn(w(name));
}

// Replaces the text of an edit or a spin edit by typing, as the operator does.
void typeText(const char *name, const QString &text)
{
    QWidget *field = w(name);
    clickOn(field);
    QWindow *window = field->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Tab); // the focus leaves: fix-ups run
}

void choose(const char *name, int index)
{
    AppFixture::choose(w<QComboBox>(name), index);
}

QStringList linesStarting(const AppFixture &app, const QString &prefix, qsizetype from = 0)
{
    QStringList out;
    for (const QString &line : app.logTexts().mid(from)) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

// Who voted, as the log says: "base:keypad" texts, sorted.
QStringList voters(const AppFixture &app, qsizetype from)
{
    static const QRegularExpression re(QStringLiteral("^Vote_KeyStatus:BaseTag=(\\d+),KeyID=(\\d+),KeyValue="));
    QStringList out;
    for (const QString &line : linesStarting(app, QStringLiteral("Vote_KeyStatus:"), from)) {
        const auto m = re.match(line);
        if (m.hasMatch())
            out.append(m.captured(1) + QLatin1Char(':') + m.captured(2));
    }
    out.sort();
    return out;
}

sdk::sim::Hall &hall()
{
    return frmMain->baseConnection->simulation()->hall();
}

void runVote(AppFixture &app)
{
    bringToFront(frmMain->pgcAppDemo->widget(kVotePage));
    clickOn(frmMain->btnStart);
    app.settle(1500);
    clickOn(frmMain->btnStop);
    app.settle();
}

} // namespace

class TestHall : public QObject {
    Q_OBJECT
private slots:
    void hallSettings_data();
    void hallSettings();
    void keypadsAnswerUnderTheirBase();
    void pairedRenumberedAndSwitchedOffKeypads();
    void presentMeansTheHall();
    void oneSerialAcrossFamilies();
    void homeworkCountsWhenHandedIn();
    void ballotsAndWeightedElections();
    void examinationClearsCounters();
    void dropsAreReportedInTheLog();
};

void TestHall::hallSettings_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("bases");
    QTest::addColumn<int>("keypads");
    QTest::addColumn<int>("messages");
    QTest::newRow("none: one base station, 40 keypads") << QByteArray() << 1 << 40 << 0;
    QTest::newRow("empty values keep the defaults") << QByteArray("Bases=\r\nKeypads=\r\nSeed=\r\nSpeed=\r\n") << 1 << 40 << 0;
    QTest::newRow("a full hall") << QByteArray("Bases=1-15\r\nKeypads=1-3750\r\nSeed=7\r\nSpeed=2\r\n") << 15 << 3750 << 0;
    QTest::newRow("garbage") << QByteArray("Bases=many\r\nKeypads=x-y\r\nSeed=-1\r\nSpeed=fast\r\n") << 1 << 40 << 1;
    QTest::newRow("reversed ranges") << QByteArray("Bases=5-1\r\nKeypads=40-1\r\n") << 1 << 40 << 1;
    QTest::newRow("ranges of millions") << QByteArray("Bases=1-3000000\r\nKeypads=1-4000000000\r\n") << 1 << 40 << 1;
    QTest::newRow("zero speed") << QByteArray("Speed=0\r\n") << 1 << 40 << 1;
}

void TestHall::hallSettings()
{
    QFETCH(QByteArray, section);
    QFETCH(int, bases);
    QFETCH(int, keypads);
    QFETCH(int, messages);
    const QByteArray ini = section.isEmpty() ? QByteArray() : "[VirtualHall]\r\n" + section;
    AppFixture app(ini.isEmpty() ? nullptr : ini.constData());
    app.create();
    app.settle();
    QCOMPARE(hall().baseIds().size(), bases);
    QCOMPARE(hall().keypadCount(), keypads);
    const QStringList shown = app.takeMessages();
    QCOMPARE(shown.size(), messages);
    if (messages) {
        // One message naming what was wrong, in the active language.
        QVERIFY2(shown.first().contains(QStringLiteral("[VirtualHall]")), qPrintable(shown.first()));
        QVERIFY2(shown.first().contains(QLatin1Char('=')), qPrintable(shown.first()));
    }
    // Whatever the settings, the virtual base stations come online.
    QVERIFY(app.logTexts().contains(QStringLiteral("BaseOnline: BaseId=1,BaseState =1   Connect Base Success!")));
}

void TestHall::keypadsAnswerUnderTheirBase()
{
    AppFixture app("[VirtualHall]\r\nBases=1-3\r\nKeypads=1-6\r\n");
    app.create();
    app.settle();
    typeText("edtBaseId", QStringLiteral("0"));
    clickOn("btnConnectBase");
    app.settle();
    demoMode(QStringLiteral("1-6"));
    const qsizetype from = app.logTexts().size();
    runVote(app);
    // Two keypads a base station, each answering under its own.
    QCOMPARE(voters(app, from), (QStringList{"1:1", "1:2", "2:3", "2:4", "3:5", "3:6"}));
    QCOMPARE(frmKeypadResponse->VoteList().size(), 6);
}

void TestHall::pairedRenumberedAndSwitchedOffKeypads()
{
    AppFixture app("[VirtualHall]\r\nBases=1-2\r\nKeypads=1-4\r\n");
    app.create();
    app.settle();
    typeText("edtBaseId", QStringLiteral("0"));
    clickOn("btnConnectBase");
    app.settle();
    // The holders of keypads 1-4 pair them with base station 2, numbered from 101.
    demoMode(QStringLiteral("1-4,101-104"));
    typeText("speBaseID", QStringLiteral("2"));
    choose("cbbMatchMode", 1);
    typeText("seMatchBeginKeyID", QStringLiteral("101"));
    clickOn("btnEnterMate");
    app.settle(1000);
    clickOn("btnExitMate");
    app.settle();
    QCOMPARE(linesStarting(app, QStringLiteral("baseManage_MatchStatus: ")).size(), 4);

    // Keypad 102 is switched off remotely.
    typeText("speKeypadID", QStringLiteral("102"));
    clickOn("btnCloseKeypad");
    app.settle();

    qsizetype from = app.logTexts().size();
    runVote(app);
    QCOMPARE(voters(app, from), (QStringList{"2:101", "2:103", "2:104"}));

    // Read-backs see the same hall: keypad settings of base station 2's keypads only.
    from = app.logTexts().size();
    typeText("speKeypadID", QStringLiteral("0"));
    clickOn("btnReadKeypadSet");
    app.settle();
    QStringList ids;
    for (const QString &l : linesStarting(app, QStringLiteral("KeyConfig"), from))
        ids.append(l.section(QLatin1Char(','), 0, 0).section(QLatin1Char('='), 1));
    QCOMPARE(ids, (QStringList{"101", "103", "104"}));
}

void TestHall::presentMeansTheHall()
{
    AppFixture app("[VirtualHall]\r\nKeypads=1-50\r\n");
    app.create();
    app.settle();
    // Keypad management sees every keypad of the hall, whatever the demo list says.
    typeText("speKeypadID", QStringLiteral("0"));
    clickOn("btnReadKeyHInfo");
    app.settle(200); // the keypads answer 10 ms apart
    QCOMPARE(linesStarting(app, QStringLiteral("KeyModelInfo: ")).size(), 50);

    // Keypad 45 votes with a record; clearing keypad 45 clears it (it is present).
    demoMode(QStringLiteral("1-50"));
    bringToFront(frmMain->pgcAppDemo->widget(kVotePage));
    typeText("speVoteRecordID", QStringLiteral("3"));
    runVote(app);
    typeText("edtVoteCleanRecordKey", QStringLiteral("45"));
    clickOn("btnVoteCleanRecord");
    app.settle(200);
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote_KeyCleanRecord:KeyID=45,CleanStatus=1"));
    // A message to keypad 45 reaches it.
    bringToFront(w("tsMessage"));
    typeText("edtMessageKeyIds", QStringLiteral("45"));
    clickOn(frmMain->btnStart);
    app.settle(500);
    QVERIFY2(!linesStarting(app, QStringLiteral("Message_KeyStatus:KeyID=45, SendStatus=1")).isEmpty(),
             qPrintable(linesStarting(app, QStringLiteral("Message_KeyStatus")).join('\n')));
}

void TestHall::oneSerialAcrossFamilies()
{
    AppFixture app("[VirtualHall]\r\nKeypads=1-8\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("5"));
    // The hardware test's serial-number logins name keypad 5 by its serial number.
    bringToFront(w("tsHardwareTest"));
    choose("cbbAnalogModel", 2);
    clickOn(frmMain->btnStart);
    app.settle(1000);
    clickOn(frmMain->btnStop);
    static const QRegularExpression login(QStringLiteral("KeyID=5,.*KeySN=(\\d+)$"));
    const auto m = login.match(linesStarting(app, QStringLiteral("HardwareTest_KeyMonitorStatusIDAndSN:")).value(0));
    QVERIFY(m.hasMatch());
    const QString serial = m.captured(1);
    QCOMPARE(serial.size(), 12);

    // A message by that serial number reaches the keypad...
    w<QCheckBox>("chkUseKeySN")->setChecked(true);
    bringToFront(w("tsMessage"));
    typeText("edtMessageKeyIds", serial);
    clickOn(frmMain->btnStart);
    app.settle(500);
    QVERIFY2(!linesStarting(app, QStringLiteral("Message_KeyStatusSN:KeySN=") + serial + QStringLiteral(", SendStatus=1")).isEmpty(),
             qPrintable(linesStarting(app, QStringLiteral("Message_KeyStatusSN")).join('\n')));
    w<QCheckBox>("chkUseKeySN")->setChecked(false);

    // ...and clears the vote record the keypad keeps.
    bringToFront(frmMain->pgcAppDemo->widget(kVotePage));
    typeText("speVoteRecordID", QStringLiteral("1"));
    runVote(app);
    typeText("edtVoteCleanRecordKey", serial);
    clickOn("btnVoteCleanRecord");
    app.settle(200);
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote_KeyCleanRecordSN:KeySN=%1,CleanStatus=1").arg(serial));
}

void TestHall::homeworkCountsWhenHandedIn()
{
    AppFixture app("[VirtualHall]\r\nKeypads=1-10\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-10"));
    bringToFront(w("tsHomework"));
    choose("cbbHWSubmitMode", 2); // by homework number
    typeText("speHWID", QStringLiteral("7"));
    clickOn(frmMain->btnStart);
    app.settle(150); // 600 ms: a few keypads have handed in
    clickOn(frmMain->btnStop);
    app.settle(2000);
    static const QRegularExpression handIn(QStringLiteral("^HomeworkResult:KeyID=(\\d+)  UploadState=1"));
    QSet<int> handed;
    for (const QString &line : app.logTexts()) {
        const auto m = handIn.match(line);
        if (m.hasMatch())
            handed.insert(m.captured(1).toInt());
    }
    QVERIFY2(!handed.isEmpty() && handed.size() < 10, qPrintable(QString::number(handed.size())));
    // Asked afterwards, each keypad reports exactly what it handed in.
    for (int key = 1; key <= 10; ++key) {
        const qsizetype from = app.logTexts().size();
        typeText("speHWGetResultKeyID", QString::number(key));
        clickOn("btnGetHomeworkResult");
        app.settle(200);
        const QStringList answer = linesStarting(app, QStringLiteral("HomeworkResult:KeyID=%1  ").arg(key), from);
        QVERIFY2(!answer.isEmpty(), qPrintable(QString::number(key)));
        const QString state = handed.contains(key) ? QStringLiteral("UploadState=1") : QStringLiteral("UploadState=0");
        QVERIFY2(answer.first().contains(state), qPrintable(answer.first()));
    }
}

void TestHall::ballotsAndWeightedElections()
{
    AppFixture app("[VirtualHall]\r\nKeypads=1-4\r\n");
    app.create();
    app.settle();
    // Keypads 1-3 get 10, 20 and 30 ballots; keypad 4 none. (With demo mode
    // off no keypad fumbles its copy.)
    bringToFront(w("tsElection"));
    typeText("edtElectionDownBallotsKeys", QStringLiteral("1,2,3"));
    typeText("edtElectionDownBallots", QStringLiteral("10,20,30"));
    clickOn("btnElectionStartDownloadBallots");
    app.settle(2000);
    QCOMPARE(frmMain->Election->DownloadBallotsSuccessKeyIDs.value(), QStringLiteral("1,2,3"));
    const QMap<int, int> expected{{1, 10}, {2, 20}, {3, 30}};
    demoMode(QStringLiteral("1-4"));

    // A vote: the keypads holding ballots also report their weight.
    qsizetype from = app.logTexts().size();
    runVote(app);
    static const QRegularExpression ballot(QStringLiteral("^Vote_KeyBallotStatus:BaseTag=1,KeyID=(\\d),KeyValue=\\d,Ballots=(\\d+),KeyTime="));
    QMap<int, int> weights;
    for (const QString &line : linesStarting(app, QStringLiteral("Vote_KeyBallotStatus:"), from)) {
        const auto m = ballot.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        weights.insert(m.captured(1).toInt(), m.captured(2).toInt());
    }
    QCOMPARE(weights, expected);
    QCOMPARE(voters(app, from).size(), 4);

    // A weighted election: each keypad shares out its own ballots.
    bringToFront(w("tsElection"));
    choose("cbbElectionUIMode", 2);
    choose("cbbElectionOthersMode", 0);
    from = app.logTexts().size();
    clickOn(frmMain->btnStart);
    app.settle(1500);
    clickOn(frmMain->btnStop);
    static const QRegularExpression vote(QStringLiteral("^Election_KeyStatus:BaseTag=1,KeyID=(\\d),CommitOK=1,KeyValue=(.*)$"));
    int seen = 0;
    for (const QString &line : linesStarting(app, QStringLiteral("Election_KeyStatus:"), from)) {
        const auto m = vote.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        int sum = 0;
        for (const QString &piece : m.captured(2).split(QLatin1Char(',')))
            sum += piece.section(QLatin1Char(':'), 1).toInt();
        QCOMPARE(sum, expected.value(m.captured(1).toInt(), 100));
        ++seen;
    }
    QCOMPARE(seen, 4);
}

void TestHall::examinationClearsCounters()
{
    AppFixture app("[VirtualHall]\r\nKeypads=1-3\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-3"));
    bringToFront(w("tsExamination"));
    typeText("speExamNum", QStringLiteral("2"));
    clickOn(frmMain->btnStart);
    app.settle(1500);
    QVERIFY(linesStarting(app, QStringLiteral("Examination_ClearCounter:")).isEmpty()); // fresh keypads
    clickOn(frmMain->btnStop);
    app.settle();
    // A second examination: each keypad clears the answers of the first.
    clickOn(frmMain->btnStart);
    app.settle(1500);
    QStringList cleared = linesStarting(app, QStringLiteral("Examination_ClearCounter:"));
    cleared.sort();
    QCOMPARE(cleared, (QStringList{"Examination_ClearCounter:KeyID=1", "Examination_ClearCounter:KeyID=2",
                                   "Examination_ClearCounter:KeyID=3"}));
}

void TestHall::dropsAreReportedInTheLog()
{
    AppFixture app;
    app.create();
    app.settle();
    emit frmMain->baseConnection->EventsDropped(12, false);
    emit frmMain->baseConnection->EventsDropped(3, true);
    const QStringList last = app.logTexts().mid(app.logTexts().size() - 2);
    QVERIFY2(last.value(0).contains(QStringLiteral("12")) && last.value(1).contains(QStringLiteral("3")), qPrintable(last.join('|')));
    QVERIFY(last.value(0) != last.value(1));
}

QTEST_MAIN(TestHall)
#include "tst_hall.moc"
