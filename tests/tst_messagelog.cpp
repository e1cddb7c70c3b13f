// The message log: the list's size rule, log files and their format, the
// log's controls, and the behaviour when the log file cannot be written.
#include "support/AppFixture.h"

#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "app/uLogFile.h"
#include "windows/uFDataMonitor.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

// Each slot builds its own AppFixture. Fixtures given "[Main]\nItemID=1\n" turn on the behaviour
// checked with the data monitor and log files.
class TestMessageLog : public QObject {
    Q_OBJECT
private slots:
    void lineFormat();
    void lineTimeIsTheLocalTime();
    void trimRuleWithoutMonitor();
    void monitorKeepsEveryLine();
    void noFilesInNormalMode();
    void logFileFormat();
    void newFileForEachStart();
    void clearKeepsTheFileGrowing();
    void doubleClickCopiesIntoMonitor();
    void failedLogWriteLosesNoLine();
    void logFileCreateRules();

private:
    // Lists the log files sorted by name. Names are built from clock readings, so name order is
    // creation order, and newFileForEachStart relies on files[i] coming from the i-th start.
    static QStringList recordFiles(const AppFixture &app)
    {
        return QDir(app.path("RecordData")).entryList(QDir::Files, QDir::Name);
    }
    static void steppingClock()
    {
        // Every reading moves on by one millisecond, so file names never collide.
        static qint64 ms = 0;
        // ms is static, so it keeps counting across calls and tests.
        SetClock([]() { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42)).addMSecs(ms++); });
    }
};

void TestMessageLog::lineFormat()
{
    AppFixture app;
    app.create();
    SetClock([]() { return QDateTime(QDate(2024, 3, 5), QTime(4, 7, 9, 42)); });
    frmMain->ShowMsg(QStringLiteral("Vote: StartState=0    Start Success!"));
    // A list line is the time as hh:mm:ss.zzz, a blank, then the text. 4:07:09 and 42 ms print as
    // "04:07:09.042". log().first() is the newest line.
    QCOMPARE(app.log().first(), QStringLiteral("04:07:09.042 Vote: StartState=0    Start Success!"));
    QCOMPARE(frmMain->TimeText(), QStringLiteral("04:07:09.042"));
}

void TestMessageLog::lineTimeIsTheLocalTime()
{
    // A zone half an hour off UTC: neither the hour nor the minutes of a
    // stamp may come from UTC.
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // POSIX TZ notation: the zone is five and a half hours east of UTC.
    qputenv("TZ", "XST-5:30");
    AppFixture app;
    app.create();
    // Stamps are looked up once per second: start in a second nobody read
    // yet, then read across the next second's start.
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    while (QDateTime::currentMSecsSinceEpoch() / 1000 == second)
        QTest::qSleep(5);
    const QString format = QStringLiteral("hh:mm:ss.zzz");
    for (int i = 0; i < 25; ++i) {
        const QString before = QDateTime::currentDateTime().toString(format);
        frmMain->ShowMsg(QStringLiteral("x"));
        const QString stamp = app.log().first().left(12);
        const QString after = QDateTime::currentDateTime().toString(format);
        // The format is fixed-width, so string order matches time order within one day. Across
        // midnight the check is skipped.
        if (before <= after) // not across midnight
            QVERIFY2(before <= stamp && stamp <= after, qPrintable(before + " " + stamp + " " + after));
        QTest::qSleep(50);
    }
    // Restores TZ, or removes it if it was not set, so later tests see the original zone.
    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
}

void TestMessageLog::trimRuleWithoutMonitor()
{
    AppFixture app;
    app.create();
    frmMain->btnClear->click();
    // The list holds up to 2001 lines. The 2002nd clears it and starts again with that line alone,
    // so the count drops from 2001 to 1.
    for (int i = 1; i <= 2001; ++i)
        frmMain->ShowMsg(QString::number(i));
    QCOMPARE(frmMain->StateModel()->count(), 2001);
    QVERIFY(app.log().first().endsWith(" 2001"));
    frmMain->ShowMsg(QStringLiteral("2002"));
    QCOMPARE(frmMain->StateModel()->count(), 1);
    QVERIFY(app.log().first().endsWith(" 2002"));
}

void TestMessageLog::monitorKeepsEveryLine()
{
    // With ItemID=1 in [Main], all 5000 lines are kept and none are trimmed.
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    frmMain->btnClear->click();
    for (int i = 0; i < 5000; ++i)
        frmMain->ShowMsg(QString::number(i));
    QCOMPARE(frmMain->StateModel()->count(), 5000);
    QVERIFY(app.log().first().endsWith(" 4999"));
}

void TestMessageLog::noFilesInNormalMode()
{
    AppFixture app;
    app.create();
    for (int i = 0; i < 50; ++i)
        frmMain->ShowMsg(QStringLiteral("line"));
    // Even an explicit StartNewLogFile creates no RecordData folder with the default fixture.
    frmMain->StartNewLogFile();
    QVERIFY(!QFileInfo::exists(app.path("RecordData")));
}

void TestMessageLog::logFileFormat()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    // The start-up connection line reached the list before file logging was on.
    QVERIFY(app.logTexts().contains(QStringLiteral("baseConnection.Open(1,1)")));
    QVERIFY(!QFileInfo::exists(app.path("RecordData")));

    SetClock([]() { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42)); });
    frmMain->ShowMsg(QStringLiteral("hello"));
    // The file name is the clock reading with dots in the time part. The file holds a Create
    // header, then each message after four blanks, with CRLF endings. The file's stamp separates
    // milliseconds with a colon, unlike the list's dot.
    QCOMPARE(recordFiles(app), QStringList{QStringLiteral("2024-03-05 14.07.09.042.log")});
    const QByteArray text = app.readFile("RecordData/2024-03-05 14.07.09.042.log");
    QCOMPARE(text, QByteArray("2024-03-05 14:07:09:042  Create  \r\n"
                              "2024-03-05 14:07:09:042    hello\r\n"));
    // Lines logged before file logging started are not copied into the file.
    QVERIFY(!text.contains("baseConnection.Open"));
}

void TestMessageLog::newFileForEachStart()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    steppingClock();
    for (int i = 0; i < 3; ++i) {
        frmMain->StartNewLogFile();
        frmMain->ShowMsg(QStringLiteral("start %1").arg(i));
    }
    const QStringList files = recordFiles(app);
    QCOMPARE(files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> lines = app.readFile("RecordData/" + files[i]).split('\n');
        // Splitting on '\n' leaves the '\r' of each CRLF at the line end, hence the expected
        // endings.
        QVERIFY(lines[0].endsWith("  Create  \r"));
        QVERIFY(lines[1].endsWith(QStringLiteral("    start %1\r").arg(i).toUtf8()));
    }
}

void TestMessageLog::clearKeepsTheFileGrowing()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    frmMain->ShowMsg(QStringLiteral("one"));
    // Clear empties the list but starts no new file: both lines land in the same one.
    frmMain->btnClear->click();
    QCOMPARE(frmMain->StateModel()->count(), 0);
    frmMain->ShowMsg(QStringLiteral("two"));
    const QStringList files = recordFiles(app);
    QCOMPARE(files.size(), 1);
    const QByteArray text = app.readFile("RecordData/" + files[0]);
    QVERIFY(text.contains("    one\r\n"));
    QVERIFY(text.contains("    two\r\n"));
}

void TestMessageLog::doubleClickCopiesIntoMonitor()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    frmMain->ShowMsg(QStringLiteral("pick me"));
    frmDataMonitor->edtSignleData->setText(QStringLiteral("unchanged"));
    // No line selected: nothing changes.
    frmMain->lbState->setCurrentIndex(QModelIndex());
    frmMain->lbStateDblClick();
    QCOMPARE(frmDataMonitor->edtSignleData->text(), QStringLiteral("unchanged"));
    frmMain->lbState->setCurrentIndex(frmMain->StateModel()->index(0));
    // With a line selected, a double-click copies the whole list line, stamp included, into the
    // monitor's field.
    emit frmMain->lbState->doubleClicked(frmMain->StateModel()->index(0));
    QCOMPARE(frmDataMonitor->edtSignleData->text(), app.log().first());
    // Monitor hidden: nothing changes.
    frmDataMonitor->hide();
    frmDataMonitor->edtSignleData->setText(QStringLiteral("unchanged"));
    emit frmMain->lbState->doubleClicked(frmMain->StateModel()->index(0));
    QCOMPARE(frmDataMonitor->edtSignleData->text(), QStringLiteral("unchanged"));
}

void TestMessageLog::failedLogWriteLosesNoLine()
{
    AppFixture app("[Main]\nItemID=1\n");
    // A file where the log folder should be: nothing can be written.
    app.writeFile("RecordData", "not a folder");
    app.create();
    for (int i = 0; i < 5; ++i)
        frmMain->ShowMsg(QStringLiteral("line %1").arg(i));
    // All five lines still reach the list even though none reach the file.
    QCOMPARE(app.logTexts().mid(app.logTexts().size() - 5),
             (QStringList{"line 0", "line 1", "line 2", "line 3", "line 4"}));
    QStringList told = app.takeMessages();
    // Five failed writes give exactly one message, which names the folder.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("RecordData")) && told[0].contains(QStringLiteral("directory")),
             qPrintable(told[0]));

    // Once writing works again, a later failure is told again.
    QFile::remove(app.path("RecordData"));
    // With the blocker removed, a new log file is started and writing resumes without a message.
    frmMain->StartNewLogFile();
    frmMain->ShowMsg(QStringLiteral("written"));
    QVERIFY(app.takeMessages().isEmpty());
    QVERIFY(QDir(app.path("RecordData")).removeRecursively());
    app.writeFile("RecordData", "blocked again");
    frmMain->ShowMsg(QStringLiteral("lost for the file only"));
    frmMain->ShowMsg(QStringLiteral("again"));
    // The second block gives one new message across two failing lines, and the list keeps
    // receiving lines.
    QCOMPARE(app.takeMessages().size(), 1);
    QVERIFY(app.log().first().endsWith(QStringLiteral(" again")));
}

void TestMessageLog::logFileCreateRules()
{
    QTemporaryDir dir;
    SetExePath(dir.path());
    // Relative names resolve against ExePath.
    TLogFile bare(QStringLiteral("plain.log"));
    QCOMPARE(bare.FileName(), ExePath + "plain.log");
    TLogFile nested(QStringLiteral("a/b/c.log"));
    QCOMPARE(nested.FileName(), ExePath + "a/b/c.log");
    // Missing folders are created when the object is built. The file itself appears only at the
    // first write.
    QVERIFY(QDir(ExePath + "a/b").exists());
    QVERIFY(!nested.FileExist());
    // WriteErrLog returns true once the line is written.
    QVERIFY(nested.WriteErrLog(QStringLiteral("D"), QStringLiteral("T")));
    QVERIFY(nested.FileExist());
    const QString abs = dir.filePath("abs/x.log");
    TLogFile absolute(abs);
    // An absolute path is kept as given, not joined to ExePath.
    QCOMPARE(absolute.FileName(), abs);
}

QTEST_MAIN(TestMessageLog)
#include "tst_messagelog.moc"
