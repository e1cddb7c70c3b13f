// The simple-vote page: options copied at Start, result display, record
// clearing, event reports, and a demo-mode vote on the virtual base station.
#include "support/AppFixture.h"

#include "activities/TVotePage.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "sdk/sim/VirtualBus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Index of the vote page within frmMain->pgcAppDemo. controlsAndDefaults checks that the widget at
// this index is the page, and the Start/Stop tests make it current before clicking btnStart or
// btnStop.
constexpr int kVotePage = 16;

// Looks the page up by object name under frmMain. If it is absent, qFatal ends the whole run
// instead of returning null, so callers can use the result without a null check.
TVotePage *page()
{
    auto *p = frmMain->findChild<TVotePage *>(QStringLiteral("tsVote"));
    if (!p)
        qFatal("vote page missing");
    return p;
}

// Vote reports of the log: keypad -> value.
QMap<int, QString> votes(const QStringList &lines)
{
    // Only reports from base tag 1 match. The value group takes the rest of the line, so a value
    // holding commas or '=' is captured whole.
    static const QRegularExpression re(QStringLiteral("^Vote_KeyStatus:BaseTag=1,KeyID=(\\d+),KeyValue=(.*)$"));
    QMap<int, QString> out;
    for (const QString &line : lines) {
        const auto m = re.match(line);
        if (m.hasMatch()) {
            // A keypad reported twice only produces a warning. The later report then replaces the
            // earlier one in the map, so callers see each keypad once and count repeats from the
            // raw log lines instead.
            if (out.contains(m.captured(1).toInt()))
                qWarning("keypad %s voted twice", qPrintable(m.captured(1)));
            out.insert(m.captured(1).toInt(), m.captured(2));
        }
    }
    return out;
}

} // namespace

// Each slot builds its own AppFixture and calls create() before it touches frmMain or the page.
// The demo tests also call settle() and demoMode() so that the virtual keypads answer.
class TestVote : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void startCopiesEveryOption();
    void titleVoteMode_data();
    void titleVoteMode();
    void showResult_data();
    void showResult();
    void cleanRecord_data();
    void cleanRecord();
    void eventReports();
    void titleModeRunsSharedHandler();
    void demoVoteEndToEnd_data();
    void demoVoteEndToEnd();
    void demoStopDropsPendingVotes();
    void demoRecordsAndCleaning();
};

void TestVote::controlsAndDefaults()
{
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    TVotePage *p = page();
    QCOMPARE(frmMain->pgcAppDemo->widget(kVotePage), p);
    // The form offers three vote modes with index 2 preselected. The title mode box holds ten
    // items, and titleVoteMode shows how an item index becomes the sent value.
    QCOMPARE(p->cbbVoteMode->count(), 3);
    QCOMPARE(p->cbbVoteMode->currentIndex(), 2);
    QCOMPARE(p->cbbVoteMode->itemText(2), QStringLiteral("2-带标题快速表决"));
    QCOMPARE(p->cbbVoteSecrecyMode->currentIndex(), 0);
    QCOMPARE(p->cbbVoteModifyMode->currentIndex(), 1);
    QCOMPARE(p->speVoteRecordID->minimum(), 0);
    QCOMPARE(p->speVoteRecordID->maximum(), 255);
    QCOMPARE(p->speVoteRecordID->value(), 0);
    QCOMPARE(p->speVoteDelayCommitSecond->maximum(), 15);
    QCOMPARE(p->speVoteDelayCommitSecond->value(), 0);
    QCOMPARE(p->edtVoteTitle->text(), QString());
    QCOMPARE(p->edtVoteTitle->maxLength(), 16);
    QCOMPARE(p->cbbTitleVoteMode->count(), 10);
    QCOMPARE(p->cbbTitleVoteMode->currentIndex(), 0);
    QCOMPARE(p->cbbTitleVoteMode->itemText(9), QStringLiteral("0-A/B/C/D/E"));
    QCOMPARE(p->edtVoteShowResult->text(), QStringLiteral("1,1234,56,789,0"));
    QCOMPARE(p->edtVoteCleanRecordKey->text(), QStringLiteral("1"));
    QCOMPARE(p->btnVoteShowResult->text(), QStringLiteral("显示结果"));
    QCOMPARE(p->btnVoteCleanRecord->text(), QStringLiteral("清除表决记录"));
    // Each label is only required to exist as a QLabel child with that object name; its text is
    // not compared. The name doubles as the failure message.
    for (const char *label : {"lblVoteMode", "lblVoteSecrecyMode", "lblVoteModifyMode", "lblVoteRecordID",
                              "lblVoteDelayCommitSecond", "lblVoteTitle", "lblTitleVoteMode", "lblVoteShowResult",
                              "lblVoteCleanRecordKey"})
        QVERIFY2(p->findChild<QLabel *>(QString::fromLatin1(label)), label);
}

void TestVote::startCopiesEveryOption()
{
    AppFixture app;
    app.create();
    app.settle();
    TVotePage *p = page();
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    AppFixture::choose(p->cbbVoteMode, 0);
    AppFixture::choose(p->cbbVoteSecrecyMode, 1);
    AppFixture::choose(p->cbbVoteModifyMode, 0);
    p->speVoteRecordID->setValue(7);
    p->speVoteDelayCommitSecond->setValue(3);
    // The title contains embedded double quotes. The journal expects it sent as one quoted string
    // with each inner quote escaped by a backslash.
    p->edtVoteTitle->setText(QStringLiteral("预算\"案\""));
    // Item 9 is journalled below as TitleVoteMode=10, the item index plus one, as in
    // titleVoteMode_data.
    AppFixture::choose(p->cbbTitleVoteMode, 9);
    AppFixture::choose(frmMain->cbbStartMode, 2);
    // The journal is cleared after all setup, so the comparison sees only what btnStart sends: the
    // seven properties, the start mode, then Start().
    frmMain->baseConnection->ClearJournal();

    frmMain->btnStart->click();
    // Every property, in order, whatever the mode, then the start.
    QCOMPARE(frmMain->baseConnection->Journal(),
             (QStringList{"Vote.Mode=0", "Vote.SecrecyMode=1", "Vote.ModifyMode=0", "Vote.VoteRecordID=7",
                          "Vote.DelayCommitSecond=3", "Vote.Title=\"预算\\\"案\\\"\"", "Vote.TitleVoteMode=10",
                          "Vote.StartMode=2", "Vote.Start()"}));
    // A start state of 0 is logged as success.
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote: StartState=0    Start Success!"));

    frmMain->baseConnection->ClearJournal();
    // Forcing Vote.Stop to return 5 makes the log report a non-zero stop state as failure. The
    // stop line puts a blank after "StopState=", unlike the start line.
    frmMain->baseConnection->OverrideResult("Vote.Stop", "5");
    frmMain->btnStop->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{"Vote.Stop()"});
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote: StopState= 5    Stop Failure"));
}

// Items 0 to 10 map to index plus one. Items 11 and 12 jump to 101 and 102, so an item added
// beyond the eleventh does not follow the plain +1 rule; for example, item 12 is sent as 102.
void TestVote::titleVoteMode_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("mode");
    QTest::newRow("first") << 0 << 1;
    QTest::newRow("A/B/C/D") << 8 << 9;
    QTest::newRow("last form item") << 9 << 10;
    QTest::newRow("eleventh item") << 10 << 11;
    QTest::newRow("twelfth item") << 11 << 101;
    QTest::newRow("thirteenth item") << 12 << 102;
}

void TestVote::titleVoteMode()
{
    QFETCH(int, item);
    QFETCH(int, mode);
    AppFixture app;
    app.create();
    TVotePage *p = page();
    // A pack may supply more items than the form has.
    while (p->cbbTitleVoteMode->count() <= item)
        p->cbbTitleVoteMode->addItem(QStringLiteral("x-extra"));
    AppFixture::choose(p->cbbTitleVoteMode, item);
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    frmMain->btnStart->click();
    // Only the last TitleVoteMode entry of the journal is compared, so any earlier entries do not
    // matter.
    QCOMPARE(lastJournal("Vote.TitleVoteMode="), QStringLiteral("Vote.TitleVoteMode=%1").arg(mode));
}

// Going by the rows below, the text splits on commas and on runs of blanks. Surrounding quotes are
// stripped, only the first five items are read, and missing items become -1. The first argument is
// speShowResultKeyID, set to 12 by the test. An item among the first five that is not a 32-bit
// integer suppresses the call and shows one message. For example, "1,,2" yields an empty second
// item, and "1,2,3,4,5,,," still calls because its empty items come after the fifth.
void TestVote::showResult_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call"); // empty: not called
    QTest::addColumn<QString>("message");
    // An empty QString in the call or message column means "none expected".
    const QString none;
    QTest::newRow("default") << "1,1234,56,789,0" << "Vote.ShowResult(12,1,1234,56,789,0)" << none;
    QTest::newRow("empty") << "" << "Vote.ShowResult(12,-1,-1,-1,-1,-1)" << none;
    QTest::newRow("two numbers") << "1,1234" << "Vote.ShowResult(12,1,1234,-1,-1,-1)" << none;
    QTest::newRow("sixth item ignored") << "1,2,3,4,5,x" << "Vote.ShowResult(12,1,2,3,4,5)" << none;
    QTest::newRow("blank after comma") << "1, 2" << "Vote.ShowResult(12,1,2,-1,-1,-1)" << none;
    QTest::newRow("blank separates") << "1 2  3" << "Vote.ShowResult(12,1,2,3,-1,-1)" << none;
    QTest::newRow("quotes removed") << "\"7\",\"-8\"" << "Vote.ShowResult(12,7,-8,-1,-1,-1)" << none;
    QTest::newRow("32-bit bounds") << "2147483647,-2147483648" << "Vote.ShowResult(12,2147483647,-2147483648,-1,-1,-1)" << none;
    QTest::newRow("leading blanks") << "  3,4" << "Vote.ShowResult(12,3,4,-1,-1,-1)" << none;
    QTest::newRow("two commas") << "1,,2" << none << "'''' is not a valid integer value";
    QTest::newRow("trailing comma") << "1,2," << none << "'''' is not a valid integer value";
    QTest::newRow("letters") << "1,abc" << none << "''abc'' is not a valid integer value";
    QTest::newRow("beyond 32 bits") << "2147483648" << none << "''2147483648'' is not a valid integer value";
    QTest::newRow("quoted blank inside") << "\"1 \"" << none << "''1 '' is not a valid integer value";
    QTest::newRow("bad sixth is not read") << "1,2,3,4,5,,," << "Vote.ShowResult(12,1,2,3,4,5)" << none;
}

void TestVote::showResult()
{
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(QString, message);
    AppFixture app;
    app.create();
    TVotePage *p = page();
    frmMain->speShowResultKeyID->setValue(12);
    p->edtVoteShowResult->setText(text);
    frmMain->baseConnection->ClearJournal();
    p->btnVoteShowResult->click();
    // For the error rows the expected call is empty, so no ShowResult entry may appear in the
    // journal.
    QCOMPARE(lastJournal("Vote.ShowResult("), call);
    // Rows that parse must show no message, and error rows exactly the one listed.
    QCOMPARE(app.takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
}

// Exactly twelve characters of any kind are sent quoted through CleanRecordSN. Anything else is
// read as a keypad number, and 0 is used when it does not parse. For example, "7a" fails, and so
// does the eleven-digit "12500000000", which is beyond 32 bits. chkUseKeySN does not change the
// choice.
void TestVote::cleanRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("useKeySN");
    QTest::addColumn<QString>("call");
    QTest::newRow("twelve digits") << "125000000001" << false << "Vote.CleanRecordSN(\"125000000001\")";
    QTest::newRow("twelve letters") << "abcdefghijkl" << false << "Vote.CleanRecordSN(\"abcdefghijkl\")";
    QTest::newRow("number") << "7" << false << "Vote.CleanRecord(7)";
    QTest::newRow("serial switch not consulted") << "7" << true << "Vote.CleanRecord(7)";
    QTest::newRow("empty") << "" << false << "Vote.CleanRecord(0)";
    QTest::newRow("not a number") << "7a" << false << "Vote.CleanRecord(0)";
    QTest::newRow("eleven digits") << "12500000000" << false << "Vote.CleanRecord(0)";
    QTest::newRow("thirteen characters") << "1234567890123" << true << "Vote.CleanRecord(0)";
}

void TestVote::cleanRecord()
{
    QFETCH(QString, text);
    QFETCH(bool, useKeySN);
    QFETCH(QString, call);
    AppFixture app;
    app.create();
    frmMain->chkUseKeySN->setChecked(useKeySN);
    page()->edtVoteCleanRecordKey->setText(text);
    frmMain->baseConnection->ClearJournal();
    page()->btnVoteCleanRecord->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{call});
    // Unlike showResult, an unparsable key shows no message; it quietly becomes keypad 0.
    QVERIFY(app.takeMessages().isEmpty());
}

void TestVote::eventReports()
{
    AppFixture app;
    app.create();
    sdk::Vote *vote = frmMain->Vote;
    QTableWidget *grid = frmKeypadResponse->sgKeyPadValue;
    // The preset cells show what the handler leaves untouched. Column 2 of row 3 keeps 9.5 because
    // no key time is written, and row 5 keeps "old" because ballot status does not reach the grid.
    grid->setItem(3, 2, new QTableWidgetItem(QStringLiteral("9.5")));
    grid->setItem(4, 1, new QTableWidgetItem(QStringLiteral("old")));
    grid->setItem(5, 1, new QTableWidgetItem(QStringLiteral("old")));

    emit vote->OnKeyStatus(QStringLiteral("1"), 3, QStringLiteral("2"));
    emit vote->OnKeyStatus(QStringLiteral("1"), 4, QString()); // an empty value still counts
    // This report comes from base tag 2 for keypad 3, the same keypad base 1 just reported. The
    // grid row and list entry are keyed by keypad alone.
    emit vote->OnKeyStatus(QStringLiteral("2"), 3, QStringLiteral("1,=x")); // text as received
    emit vote->OnKeyStatusSN(QStringLiteral("1"), QStringLiteral("125000000001"), QStringLiteral("A"), 2.5);
    emit vote->OnKeyBallotStatus(QStringLiteral("1"), 5, QStringLiteral("1"), 3, 0.25);
    emit vote->OnKeyBallotStatusSN(QStringLiteral("1"), QStringLiteral("125000000002"), QStringLiteral("2"), -1, 12);
    emit vote->OnKeyCleanRecord(6, 1);
    emit vote->OnKeyCleanRecordSN(QStringLiteral("125000000003"), -1);

    // Only the last eight log lines are compared, one per emitted signal in emission order. Key
    // times appear in their shortest form (2.5, 0.25, 12), and an empty value leaves "KeyValue="
    // bare.
    QCOMPARE(app.logTexts().mid(app.logTexts().size() - 8),
             (QStringList{"Vote_KeyStatus:BaseTag=1,KeyID=3,KeyValue=2", "Vote_KeyStatus:BaseTag=1,KeyID=4,KeyValue=",
                          "Vote_KeyStatus:BaseTag=2,KeyID=3,KeyValue=1,=x",
                          "Vote_KeyStatusSN:BaseTag=1,KeySN=125000000001,KeyValue=A,KeyTime=2.5",
                          "Vote_KeyBallotStatus:BaseTag=1,KeyID=5,KeyValue=1,Ballots=3,KeyTime=0.25",
                          "Vote_KeyBallotStatusSN:BaseTag=1,KeySN=125000000002,KeyValue=2,Ballots=-1,KeyTime=12",
                          "Vote_KeyCleanRecord:KeyID=6,CleanStatus=1",
                          "Vote_KeyCleanRecordSN:KeySN=125000000003,CleanStatus=-1"}));
    // Only the plain key status reaches the statistics window, with no key time.
    QCOMPARE(frmKeypadResponse->VoteList(), (QStringList{"4,", "3,1,=x"}));
    // Row 3 holds the later report from base 2, which overwrote the earlier "2".
    QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("1,=x"));
    QCOMPARE(grid->item(3, 2)->text(), QStringLiteral("9.5"));
    // The empty value for keypad 4 cleared the "old" text, either by emptying the cell or by
    // removing the item.
    QVERIFY(!grid->item(4, 1) || grid->item(4, 1)->text().isEmpty());
    // Keypad 5 received only a ballot status, which does not write the grid.
    QCOMPARE(grid->item(5, 1)->text(), QStringLiteral("old"));
}

void TestVote::titleModeRunsSharedHandler()
{
    AppFixture app;
    app.create();
    int runs = 0;
    // Registers a lambda under the name cbbGradeModeChange that counts its runs. A user choice in
    // the title mode box must trigger exactly one run.
    frmMain->RegisterHandler(QStringLiteral("cbbGradeModeChange"), [&runs]() { ++runs; });
    TVotePage *p = page();
    AppFixture::choose(p->cbbTitleVoteMode, 3);
    QCOMPARE(runs, 1);
    // A programmatic index change runs nothing. The handler is therefore tied to the path
    // AppFixture::choose takes, not to every currentIndexChanged.
    p->cbbTitleVoteMode->setCurrentIndex(4); // the program's change runs nothing
    QCOMPARE(runs, 1);
    AppFixture::choose(p->cbbVoteMode, 0); // nor do the other combo boxes
    QCOMPARE(runs, 1);
}

// `keys` lists every character a virtual keypad may answer for that setup. For example, title item
// 0 allows 1 and 2, and item 9 allows A to E. Rows for modes 0 and 1 keep item 9 but expect
// three-key and two-key answers.
void TestVote::demoVoteEndToEnd_data()
{
    QTest::addColumn<int>("voteMode");
    QTest::addColumn<int>("titleItem");
    QTest::addColumn<QString>("keys"); // the values the keypads may send
    QTest::newRow("titled, yes/no") << 2 << 0 << "12";
    QTest::newRow("titled, five letters") << 2 << 9 << "ABCDE";
    QTest::newRow("titled, four grades") << 2 << 3 << "1234";
    QTest::newRow("three-key") << 0 << 9 << "123";
    QTest::newRow("two-key") << 1 << 9 << "12";
}

void TestVote::demoVoteEndToEnd()
{
    QFETCH(int, voteMode);
    QFETCH(int, titleItem);
    QFETCH(QString, keys);
    AppFixture app;
    app.create();
    app.settle();
    // Enables demo mode with keypads 1 to 6, which is the key set checked after the vote.
    demoMode(QStringLiteral("1-6"));
    TVotePage *p = page();
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    AppFixture::choose(p->cbbVoteMode, voteMode);
    AppFixture::choose(p->cbbTitleVoteMode, titleItem);
    frmMain->btnStart->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote: StartState=0    Start Success!"));
    // Gives the virtual keypads a second to answer before the log is read.
    app.settle(1000);

    const QMap<int, QString> got = votes(app.logTexts());
    QCOMPARE(got.keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
    for (auto it = got.cbegin(); it != got.cend(); ++it) {
        // Each keypad sent a single character from the allowed set, and its grid row, indexed by
        // keypad ID, shows that value.
        QCOMPARE(it.value().size(), 1);
        QVERIFY2(keys.contains(it.value()), qPrintable(it.value()));
        QCOMPARE(frmKeypadResponse->sgKeyPadValue->item(it.key(), 1)->text(), it.value());
    }
    QCOMPARE(frmKeypadResponse->VoteList().size(), 6);

    // A second Start: every keypad votes once more, no more.
    frmMain->btnStart->click();
    app.settle(1000);
    // Twelve status lines in total, six per round. A second Start neither replays nor multiplies
    // the first round's votes.
    QCOMPARE(app.logTexts().filter(QStringLiteral("Vote_KeyStatus:")).size(), 12);
    frmMain->btnStop->click();
    // A stop state of 0 reads as success, with the same blank after "StopState=" as the failure
    // case.
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote: StopState= 0    Stop Success!"));
}

void TestVote::demoStopDropsPendingVotes()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-10"));
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    page()->speVoteDelayCommitSecond->setValue(2); // every key press is held two seconds
    frmMain->btnStart->click();
    app.settle(400); // 1.6 s: nobody has submitted yet
    QCOMPARE(app.logTexts().filter(QStringLiteral("Vote_KeyStatus:")).size(), 0);
    // Stopping while every press is still held by the two-second delay must discard the held
    // presses.
    frmMain->btnStop->click();
    app.settle(1000);
    // A further second passes the end of the delay window, and still no vote is reported.
    QCOMPARE(app.logTexts().filter(QStringLiteral("Vote_KeyStatus:")).size(), 0);
}

void TestVote::demoRecordsAndCleaning()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-3"));
    TVotePage *p = page();
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    p->speVoteRecordID->setValue(4); // keypads keep their vote under record 4
    frmMain->btnStart->click();
    app.settle(1000);

    // Sets the key text, clicks clean, lets the simulation answer for 100 ms, and returns the
    // newest log line.
    auto clean = [&](const QString &key) {
        p->edtVoteCleanRecordKey->setText(key);
        p->btnVoteCleanRecord->click();
        app.settle(100);
        return app.logTexts().last();
    };
    QCOMPARE(clean("2"), QStringLiteral("Vote_KeyCleanRecord:KeyID=2,CleanStatus=1"));
    QCOMPARE(clean("2"), QStringLiteral("Vote_KeyCleanRecord:KeyID=2,CleanStatus=0")); // nothing left to clear
    // Twelve characters take the serial path. This serial belongs to keypad 3, since afterwards
    // only keypad 1 still has a record.
    QCOMPARE(clean("100000000003"), QStringLiteral("Vote_KeyCleanRecordSN:KeySN=100000000003,CleanStatus=1"));
    // Keypad 99 is outside the demo's 1 to 3, so the status is -1.
    QCOMPARE(clean("99"), QStringLiteral("Vote_KeyCleanRecord:KeyID=99,CleanStatus=-1")); // no such keypad
    // Keypad 0 addresses all: only keypad 1 still holds a record.
    const int before = app.logTexts().size();
    // "x" does not parse, so it becomes keypad 0 as in cleanRecord_data. Only keypads that still
    // hold a record report, so exactly one line appears.
    clean("x");
    QCOMPARE(app.logTexts().mid(before), QStringList{"Vote_KeyCleanRecord:KeyID=1,CleanStatus=1"});
}

QTEST_MAIN(TestVote)
#include "tst_vote.moc"
