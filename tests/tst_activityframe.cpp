// The activity frame: activity types of the pages, page change, download
// contents, and the common steps of Start and Stop.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// A branch that returns what the test tells it.
struct FakeBranch : ActivityBranch {
    // What StartBranch and StopBranch return; left empty, they act as a branch that ended after
    // showing its own message box.
    std::optional<BranchLine> start, stop;
    // Counts StartBranch calls, so a test can tell that Start reached the branch even when nothing
    // was logged.
    int starts = 0;
    std::optional<BranchLine> StartBranch(TSDKAppType) override { ++starts; return start; }
    std::optional<BranchLine> StopBranch(TSDKAppType) override { return stop; }
};
} // namespace

class TestActivityFrame : public QObject {
    Q_OBJECT
private slots:
    void appTypes_data();
    void appTypes();
    void pageChangeGroups();
    void selectFileEntries();
    void verdicts_data();
    void verdicts();
    void pageWithoutBranch();
    void earlyEndWritesNothing();
    void startKeepsLogFilesApart();
};

// Maps pgcAppDemo page indices to activity types through the static GetAppType; -1 and 31 lie
// outside the pages, and page 30 also yields satNull.
void TestActivityFrame::appTypes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("type");
    QTest::newRow("sign") << 0 << int(satSign);
    QTest::newRow("choice") << 3 << int(satChoices);
    QTest::newRow("hardware monitor") << 9 << int(satHardwareMonitor);
    QTest::newRow("hidden evaluation still counts") << 17 << int(satEvaluation);
    QTest::newRow("score") << 18 << int(satScore);
    QTest::newRow("desk brand") << 29 << int(satDeskBrand);
    QTest::newRow("data capture") << 30 << int(satNull);
    QTest::newRow("below") << -1 << int(satNull);
    QTest::newRow("beyond") << 31 << int(satNull);
}

void TestActivityFrame::appTypes()
{
    QFETCH(int, page);
    QFETCH(int, type);
    QCOMPARE(int(TfrmMain::GetAppType(page)), type);
}

// Changing the page enables or disables the Start, Stop, download and file controls by the page's
// group; each block below switches to one page and checks the set.
void TestActivityFrame::pageChangeGroups()
{
    AppFixture app;
    app.create();
    auto *tabs = frmMain->pgcAppDemo;
    tabs->setCurrentIndex(29); // desk name plates
    QVERIFY(!frmMain->btnStart->isEnabled());
    QVERIFY(!frmMain->btnStop->isEnabled());
    QVERIFY(!frmMain->cbbStartMode->isEnabled());
    tabs->setCurrentIndex(24); // word stock: a download page keeps the start mode as it was
    QVERIFY(frmMain->btnStart->isEnabled());
    QVERIFY(frmMain->btnStop->isEnabled());
    QVERIFY(!frmMain->btnStartDownload->isEnabled());
    QVERIFY(!frmMain->btnStopDownload->isEnabled());
    QVERIFY(frmMain->btnDownloadFile->isEnabled());
    // A page with one download entry fills cbbSelectFile with that single item, selects it and
    // leaves the box disabled.
    QCOMPARE(frmMain->cbbSelectFile->count(), 1);
    QCOMPARE(frmMain->cbbSelectFile->currentIndex(), 0);
    QVERIFY(!frmMain->cbbSelectFile->isEnabled());
    QVERIFY(!frmMain->cbbStartMode->isEnabled());
    tabs->setCurrentIndex(9); // hardware monitor
    QVERIFY(frmMain->btnStart->isEnabled());
    QVERIFY(frmMain->btnStop->isEnabled());
    QVERIFY(frmMain->cbbStartMode->isEnabled());
    QVERIFY(!frmMain->btnDownloadFile->isEnabled());
    tabs->setCurrentIndex(25); // evaluation rule text
    QVERIFY(!frmMain->btnStart->isEnabled());
    QVERIFY(!frmMain->btnStop->isEnabled());
    QVERIFY(frmMain->btnStartDownload->isEnabled());
    QVERIFY(!frmMain->cbbSelectFile->isEnabled());
}

void TestActivityFrame::selectFileEntries()
{
    AppFixture app;
    app.create();
    auto *tabs = frmMain->pgcAppDemo;
    // Choosing entry 1 here is the selection the next page keeps.
    tabs->setCurrentIndex(19); // batch vote: two entries
    QCOMPARE(frmMain->cbbSelectFile->count(), 2);
    QVERIFY(frmMain->cbbSelectFile->isEnabled());
    AppFixture::choose(frmMain->cbbSelectFile, 1);
    // The chosen entry survives a change between two pages that both offer two entries, while a
    // page with one entry returns to index 0.
    tabs->setCurrentIndex(23); // election: two entries, the second stays selected
    QCOMPARE(frmMain->cbbSelectFile->count(), 2);
    QCOMPARE(frmMain->cbbSelectFile->currentIndex(), 1);
    tabs->setCurrentIndex(16); // vote: one entry
    QCOMPARE(frmMain->cbbSelectFile->count(), 1);
    QCOMPARE(frmMain->cbbSelectFile->currentIndex(), 0);
    QVERIFY(!frmMain->cbbSelectFile->isEnabled());
    tabs->setCurrentIndex(22); // multiple assessment: four entries
    QCOMPARE(frmMain->cbbSelectFile->count(), 4);
    // Entry 1 of the multiple-assessment page takes its text from the current language pack.
    QCOMPARE(frmMain->cbbSelectFile->itemText(1), frmMain->LangMsg("MsgMultipleAssess"));
}

// With the verdict flag, state "0" adds four spaces and "Start Success!" and any other state,
// including -1 and empty, adds four spaces and "Start Failure"; without it only the branch's text
// and state are logged.
void TestActivityFrame::verdicts_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("withVerdict");
    QTest::addColumn<QString>("startLine");
    QTest::addColumn<QString>("stopLine");
    // The stop text ends in a space, so state 0 reads "StopState= 0".
    QTest::newRow("0") << "0" << true << "Vote: StartState=0    Start Success!" << "Vote: StopState= 0    Stop Success!";
    QTest::newRow("1") << "1" << true << "Vote: StartState=1    Start Failure" << "Vote: StopState= 1    Stop Failure";
    QTest::newRow("-1") << "-1" << true << "Vote: StartState=-1    Start Failure" << "Vote: StopState= -1    Stop Failure";
    QTest::newRow("empty") << "" << true << "Vote: StartState=    Start Failure" << "Vote: StopState=     Stop Failure";
    QTest::newRow("fixed line") << "" << false << "Vote: StartState=" << "Vote: StopState= ";
}

void TestActivityFrame::verdicts()
{
    QFETCH(QString, state);
    QFETCH(bool, withVerdict);
    QFETCH(QString, startLine);
    QFETCH(QString, stopLine);
    AppFixture app;
    app.create();
    FakeBranch branch;
    branch.start = ActivityBranch::BranchLine{QStringLiteral("Vote: StartState="), state, withVerdict};
    branch.stop = ActivityBranch::BranchLine{QStringLiteral("Vote: StopState= "), state, withVerdict};
    // Registered for satVote, which the tests use with page 16, so Start and Stop on that page
    // reach this branch.
    frmMain->RegisterBranch(satVote, &branch);
    frmMain->pgcAppDemo->setCurrentIndex(16);
    frmMain->btnStart->click();
    // logTexts is oldest first, so last() is the newest line.
    QCOMPARE(app.logTexts().last(), startLine);
    frmMain->btnStop->click();
    QCOMPARE(app.logTexts().last(), stopLine);
    // Unregistering leaves the main window with no pointer to the local branch.
    frmMain->RegisterBranch(satVote, nullptr);
}

// Without a branch for satRequest, Start still creates one new file in RecordData but adds no line
// to the state model, and Stop adds none either.
void TestActivityFrame::pageWithoutBranch()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(14); // keypad requests: no branch
    frmMain->RegisterBranch(satRequest, nullptr);
    const int before = frmMain->StateModel()->count();
    const int files = QDir(app.path("RecordData")).entryList(QDir::Files).size();
    QTest::qWait(2); // a new file name
    frmMain->btnStart->click();
    QCOMPARE(frmMain->StateModel()->count(), before);
    QCOMPARE(QDir(app.path("RecordData")).entryList(QDir::Files).size(), files + 1);
    frmMain->btnStop->click();
    QCOMPARE(frmMain->StateModel()->count(), before);
}

void TestActivityFrame::earlyEndWritesNothing()
{
    AppFixture app;
    app.create();
    FakeBranch branch; // start stays nullopt: ended after its message box
    frmMain->RegisterBranch(satSign, &branch);
    frmMain->pgcAppDemo->setCurrentIndex(0);
    const int before = frmMain->StateModel()->count();
    frmMain->btnStart->click();
    // Start called the branch exactly once and wrote no state line after it returned nothing.
    QCOMPARE(branch.starts, 1);
    QCOMPARE(frmMain->StateModel()->count(), before);
    frmMain->RegisterBranch(satSign, nullptr);
}

// Three Starts in a row each create their own file in RecordData.
void TestActivityFrame::startKeepsLogFilesApart()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    FakeBranch branch;
    branch.start = ActivityBranch::BranchLine{QStringLiteral("Vote: StartState="), QStringLiteral("0"), true};
    frmMain->RegisterBranch(satVote, &branch);
    frmMain->pgcAppDemo->setCurrentIndex(16);
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(2);
        frmMain->btnStart->click();
    }
    const QStringList files = QDir(app.path("RecordData")).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 3);
    // The last three names in name order are taken as the files these three Starts created.
    for (const QString &f : files.mid(files.size() - 3)) {
        const QByteArray text = app.readFile("RecordData/" + f);
        // Each file opens with its own first 23 characters followed by "  Create  " and CRLF, so
        // only the length of that leading part is fixed, not its contents.
        QVERIFY(text.startsWith(QByteArray().append(text.left(23)).append("  Create  \r\n")));
        QVERIFY(text.contains("    Vote: StartState=0    Start Success!\r\n"));
    }
    frmMain->RegisterBranch(satVote, nullptr);
}

QTEST_MAIN(TestActivityFrame)
#include "tst_activityframe.moc"
