// The download panel, the word stock, the election ballots and the
// shareholder information: the file chosen per kind, the SDK operation each
// start calls with its line, the stops, the progress reports of every
// download event, and whole downloads on the virtual base station with the
// panel's progress bar.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "app/PlainTextEditor.h"
#include "download/TDownloadDispatcher.h"
#include "download/TDownloadReports.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QUrl>
#include <QPushButton>

namespace {

// Indices of pgcAppDemo pages passed to openPage.
enum Page {
    pExamination = 11, pHomework = 12, pSelfExercise = 13, pMessage = 15, pVote = 16, pEvaluation = 17,
    pBatchVote = 19, pBatchEvaluation = 20, pBatchScore = 21, pMultipleAssess = 22, pElection = 23, pWordStock = 24,
    pEvaluationRuleExplain = 25, pScoreRuleExplain = 26, pFileDownload = 27, pAvoidItems = 28,
};

// A small table file: two rows of two columns.
const char *kTable = "[Info]\r\nTableType=0\r\nItemNum=2\r\n[Item1]\r\nA=a1\r\nB=b1\r\n[Item2]\r\nA=a2\r\nB=b2\r\n";
// Homework 7, score 100, data type 1 and one answer; the homework call gets 7,100,1,[["1","A"]],
// while the examination call leaves out the homework number.
const char *kAnswers = "[Info]\r\nHomeworkID=7\r\nScore=100\r\nDataType=1\r\nItemNum=1\r\n[Item1]\r\nNo=1\r\nAnswer=A\r\n";
// Three names that become ["Zhang","Li","Wang"] in list downloads.
const char *kList = "[Info]\r\nItemNum=3\r\n[Item1]\r\nName=Zhang\r\n[Item2]\r\nName=Li\r\n[Item3]\r\nName=Wang\r\n";

void openPage(int index)
{
    frmMain->pgcAppDemo->setCurrentIndex(index);
}

// Writes the file under DownloadData and puts its path in btnDownloadFile; it must follow any
// cbbSelectFile choice, because choosing an entry replaces the path.
void useFile(AppFixture &app, const QString &name, const char *content)
{
    app.writeFile(QStringLiteral("DownloadData/") + name, content);
    frmMain->btnDownloadFile->setText(app.path(QStringLiteral("DownloadData/") + name));
}

// Returns the log lines from index from onward, that is the lines after a baseline.
QStringList linesFrom(const QStringList &texts, qsizetype from)
{
    return texts.mid(from);
}

} // namespace

class TestDownload : public QObject {
    Q_OBJECT
private slots:
    void plainTextEditorCommand();
    void doubleClickOpensPlainTextEditor();
    void fileOfEachKind_data();
    void fileOfEachKind();
    void startCallsTheRowsOperation_data();
    void startCallsTheRowsOperation();
    void resultSuffixes_data();
    void resultSuffixes();
    void keypadFieldTrimmedForPanelOnly();
    void missingMiddleSectionStartsNothing();
    void stopLines_data();
    void stopLines();
    void fileDownloadPathRemembered();
    void ballotsAndShareholderInfo();
    void progressLines_data();
    void progressLines();
    void ownFormatFinalEvent();
    void demoDownloadEndToEnd();
    void everySampleFileDownloads_data();
    void everySampleFileDownloads();
    void refusedDownloadsOnTheBaseStation();
    void newerDownloadReplacesTheBar();
    void shareholderInfoOnTheBaseStation();
};

// ---------------------------------------------------------------- file choice

void TestDownload::fileOfEachKind_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("file");
    QTest::newRow("vote rules") << int(pVote) << 0 << "VoteRule.ini";
    QTest::newRow("homework") << int(pHomework) << 0 << "Homework.ini";
    QTest::newRow("homework answers") << int(pHomework) << 1 << "HomeworkAnswer.ini";
    QTest::newRow("self exercise") << int(pSelfExercise) << 0 << "SelfExercise.ini";
    QTest::newRow("examination answers") << int(pExamination) << 1 << "ExaminationAnswer.ini";
    QTest::newRow("batch vote items") << int(pBatchVote) << 0 << "BatchVoteItem.ini";
    QTest::newRow("batch vote random items") << int(pBatchVote) << 1 << "RandomItem.ini";
    QTest::newRow("batch evaluation rules") << int(pBatchEvaluation) << 2 << "EvaluationRule.ini";
    QTest::newRow("batch score items") << int(pBatchScore) << 0 << "BatchScoreItem.ini";
    QTest::newRow("election items") << int(pElection) << 0 << "ElectionItem.ini";
    QTest::newRow("multiple assess items") << int(pMultipleAssess) << 0 << "MultipleAssessItem.ini";
    QTest::newRow("multiple assess rules") << int(pMultipleAssess) << 1 << "MultipleAssessRule.ini";
    QTest::newRow("multiple assess score rules") << int(pMultipleAssess) << 2 << "ScoreRule.ini";
    QTest::newRow("avoid list") << int(pAvoidItems) << 0 << "AvoidItem.ini";
    QTest::newRow("word stock: no file") << int(pWordStock) << 0 << "";
}

void TestDownload::fileOfEachKind()
{
    QFETCH(int, page);
    QFETCH(int, entry);
    QFETCH(QString, file);
    AppFixture app;
    app.create();
    openPage(page);
    // Pages with a single kind have the combo disabled; then the expected entry is 0.
    if (frmMain->cbbSelectFile->isEnabled())
        AppFixture::choose(frmMain->cbbSelectFile, entry);
    QCOMPARE(frmMain->cbbSelectFile->currentIndex(), entry);
    const QString folder = QDir(app.path(QStringLiteral("DownloadData"))).absolutePath();
    // The path is the absolute DownloadData folder, a native separator and the kind's file name;
    // for the word stock the name is empty and only the folder and separator remain.
    QCOMPARE(frmMain->btnDownloadFile->text(), folder + QDir::separator() + file);
    // The cursor sits at the end so the file name, not the folder, is in view.
    QCOMPARE(frmMain->btnDownloadFile->cursorPosition(), frmMain->btnDownloadFile->text().size());
}

// ---------------------------------------------------------------- start

void TestDownload::startCallsTheRowsOperation_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("sn");
    // Chooses one of the three sample texts above, or none when empty.
    QTest::addColumn<QString>("content"); // "table", "answers", "list"
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("call");
    // kTable's two rows of two columns as the SDK call receives them.
    const QString t = QStringLiteral("[[\"a1\",\"b1\"],[\"a2\",\"b2\"]]");
    // "1-3" is the keypad field as the app starts.
    QTest::newRow("vote") << int(pVote) << 0 << false << "table" << "Vote: StartDownloadRules state=0  Start download success"
                          << "Vote.StartDownloadRules(\"1-3\"," + t + ")";
    QTest::newRow("vote SN") << int(pVote) << 0 << true << "table" << "Vote: StartDownloadRulesSN state=-2  The keyIDs is invalid"
                             << "Vote.StartDownloadRulesSN(\"1-3\"," + t + ")";
    QTest::newRow("homework answers") << int(pHomework) << 1 << false << "answers"
                                      << "Homework:StartDownloadAnswers state=0  Start download success"
                                      << "Homework.StartDownloadAnswers(\"1-3\",7,100,1,[[\"1\",\"A\"]])";
    QTest::newRow("examination answers SN") << int(pExamination) << 1 << true << "answers"
                                            << "Examination:StartDownloadAnswersSN state=-2  The keyIDs is invalid"
                                            << "Examination.StartDownloadAnswersSN(\"1-3\",100,1,[[\"1\",\"A\"]])";
    // Batch score ignores the SN box and still calls the plain operation.
    QTest::newRow("batch score with SN ticked: no SN form") << int(pBatchScore) << 0 << true << "table"
                                                            << "BatchScore: StartDownloadItems state=0  Start download success"
                                                            << "BatchScore.StartDownloadItems(\"1-3\"," + t + ")";
    QTest::newRow("batch vote random items") << int(pBatchVote) << 1 << false << "list"
                                             << "BatchVote: StartDownloadRandomItems state=0  Start download success"
                                             << "BatchVote.StartDownloadRandomItems(\"1-3\",[\"Zhang\",\"Li\",\"Wang\"])";
    QTest::newRow("election items") << int(pElection) << 0 << false << "list"
                                    << "Election: StartDownloadItems state=0  Start download success"
                                    << "Election.StartDownloadItems(\"1-3\",[\"Zhang\",\"Li\",\"Wang\"])";
    QTest::newRow("multiple assess persons") << int(pMultipleAssess) << 0 << false << "list"
                                             << "MultipleAssess: StartDownloadItemsName state=0  Start download success"
                                             << "MultipleAssess.StartDownloadItemsName(\"1-3\",[\"Zhang\",\"Li\",\"Wang\"])";
    QTest::newRow("multiple assess evaluation rules") << int(pMultipleAssess) << 3 << false << "table"
                                                      << "MultipleAssess: StartDownloadEvaluationRules state=0  Start download success"
                                                      << "MultipleAssess.StartDownloadEvaluationRules(\"1-3\"," + t + ")";
    QTest::newRow("evaluation SN") << int(pEvaluation) << 0 << true << "table"
                                   << "Evaluation: StartDownloadRulesSN state=-2  The keyIDs is invalid"
                                   << "Evaluation.StartDownloadRulesSN(\"1-3\"," + t + ")";
    QTest::newRow("avoid list SN") << int(pAvoidItems) << 0 << true << "table"
                                   << "AvoidItemsDownload: StartDownloadSN State=-2  The keyIDs is invalid"
                                   << "AvoidItemsDownload.StartDownloadSN(\"1-3\"," + t + ")";
    // Entry -1 leaves the combo alone and the empty content writes no file; the rule texts come
    // from the app.
    QTest::newRow("evaluation rule text") << int(pEvaluationRuleExplain) << -1 << false << ""
                                          << "EvaluationRuleExplain: StartDownload state=0  Start download success"
                                          << "EvaluationRuleExplain.StartDownload(\"1-3\",[\"工作成绩 好/一般/差\",\"业务能力 好/一般/差\","
                                             "\"技术水平 好/一般/差\",\"工作态度 好/一般/差\"])";
}

void TestDownload::startCallsTheRowsOperation()
{
    QFETCH(int, page);
    QFETCH(int, entry);
    QFETCH(bool, sn);
    QFETCH(QString, content);
    QFETCH(QString, line);
    QFETCH(QString, call);
    AppFixture app;
    app.create();
    app.settle();
    openPage(page);
    if (entry >= 0 && frmMain->cbbSelectFile->isEnabled())
        AppFixture::choose(frmMain->cbbSelectFile, entry);
    if (content == QLatin1String("table"))
        useFile(app, QStringLiteral("t.ini"), kTable);
    else if (content == QLatin1String("answers"))
        useFile(app, QStringLiteral("a.ini"), kAnswers);
    else if (content == QLatin1String("list"))
        useFile(app, QStringLiteral("l.ini"), kList);
    frmMain->chkUseKeySN->setChecked(sn);
    frmMain->btnStartDownload->click();
    // value() returns an empty string instead of failing if the log is empty.
    QCOMPARE(app.logTexts().value(app.logTexts().size() - 1), line);
    // The prefix keeps the '(' so "Vote.StartDownloadRules(" cannot match a
    // "Vote.StartDownloadRulesSN(" call.
    QCOMPARE(lastJournal(call.left(call.indexOf(QLatin1Char('(')) + 1)), call);
    // A successful start shows no message box.
    QVERIFY(app.takeMessages().isEmpty());
}

void TestDownload::resultSuffixes_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("0") << "0" << "  Start download success";
    QTest::newRow("-1") << "-1" << "  Not set the baseConnection property";
    QTest::newRow("-2") << "-2" << "  The keyIDs is invalid";
    QTest::newRow("-3") << "-3" << "  The download data is invalid or out of range";
    // A result without a known meaning gets no suffix.
    QTest::newRow("5") << "5" << "";
}

void TestDownload::resultSuffixes()
{
    QFETCH(QString, result);
    QFETCH(QString, suffix);
    AppFixture app;
    app.create();
    openPage(pAvoidItems);
    useFile(app, QStringLiteral("t.ini"), kTable);
    // Makes the named SDK operation return the given result instead of its own.
    frmMain->baseConnection->OverrideResult(QStringLiteral("AvoidItemsDownload.StartDownload"), result);
    frmMain->btnStartDownload->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("AvoidItemsDownload: StartDownload State=") + result + suffix);
}

void TestDownload::keypadFieldTrimmedForPanelOnly()
{
    AppFixture app;
    app.create();
    // Spaces and a tab around the keypad list.
    frmMain->edtDownloadKeyIds->setText(QStringLiteral("  1-3\t"));
    openPage(pScoreRuleExplain);
    frmMain->btnStartDownload->click();
    // The panel's downloads get the field trimmed to "1-3".
    QVERIFY(lastJournal(QStringLiteral("ScoreRuleExplain.StartDownload(")).startsWith(QStringLiteral("ScoreRuleExplain.StartDownload(\"1-3\",[")));
    // The word stock goes through Start, with the field as typed.
    openPage(pWordStock);
    // On the word stock page the panel's start is disabled; its own Start button is used.
    QVERIFY(!frmMain->btnStartDownload->isEnabled());
    frmMain->btnStart->click();
    // The field reaches the word stock call untouched, spaces and tab included.
    QVERIFY(lastJournal(QStringLiteral("WordStock.StartDownload(")).startsWith(QStringLiteral("WordStock.StartDownload(\"R85\",\"  1-3\\t\",\"旻珺玥")));
    QCOMPARE(app.logTexts().last(), QStringLiteral("WordStock: StartState= 0    Start Success!"));
    // The bar's maximum is 3, the keypads 1-3, and the text starts at 0 of 3.
    QCOMPARE(frmMain->downloadReports->pbDownload->maximum(), 3);
    QCOMPARE(frmMain->downloadReports->pbDownload->text(),
             frmMain->LangMsg(QStringLiteral("MsgDownloadProgress")).arg("WordStock").arg(0).arg(3));
    frmMain->btnStop->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("WordStock: Stop Download!"));
    // The prefix "WordStock.Stop" finds the stop call.
    QCOMPARE(lastJournal(QStringLiteral("WordStock.Stop")), QStringLiteral("WordStock.StopDownload()"));
}

void TestDownload::missingMiddleSectionStartsNothing()
{
    AppFixture app;
    app.create();
    openPage(pBatchVote);
    AppFixture::choose(frmMain->cbbSelectFile, 1);
    // ItemNum says 3 but Item2 is missing: nothing is logged, no SDK call is made and one message
    // box appears.
    useFile(app, QStringLiteral("gap.ini"), "[Info]\r\nItemNum=3\r\n[Item1]\r\nN=a\r\n[Item3]\r\nN=c\r\n");
    const qsizetype lines = app.logTexts().size();
    frmMain->btnStartDownload->click();
    QCOMPARE(app.logTexts().size(), lines);
    QVERIFY(lastJournal(QStringLiteral("BatchVote.StartDownload")).isEmpty());
    QCOMPARE(app.takeMessages().size(), 1);

    // A missing last section: the box, then the download with the empty table.
    useFile(app, QStringLiteral("nolast.ini"), "[Info]\r\nItemNum=2\r\n[Item1]\r\nN=a\r\n");
    // Entry 0 is chosen first and the path set afterwards, because choosing an entry replaces the
    // path.
    AppFixture::choose(frmMain->cbbSelectFile, 0);
    frmMain->btnDownloadFile->setText(app.path(QStringLiteral("DownloadData/nolast.ini")));
    frmMain->btnStartDownload->click();
    QCOMPARE(app.takeMessages().size(), 1);
    // A missing last section gives a message box and a download of an empty table, which the SDK
    // refuses with -3.
    QCOMPARE(lastJournal(QStringLiteral("BatchVote.StartDownloadItems(")), QStringLiteral("BatchVote.StartDownloadItems(\"1-3\",[])"));
    QCOMPARE(app.logTexts().last(), QStringLiteral("BatchVote: StartDownloadItems state=-3  The download data is invalid or out of range"));
}

// ---------------------------------------------------------------- stop

void TestDownload::stopLines_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("call");
    // The line text differs by kind, with or without "!", so each kind is listed.
    QTest::newRow("examination") << int(pExamination) << "Examination: Stop Download" << "Examination.StopDownload()";
    QTest::newRow("file") << int(pFileDownload) << "FileDownload: Stop Download!" << "FileDownload.StopDownload()";
    QTest::newRow("avoid list") << int(pAvoidItems) << "AvoidItemsDownload: Stop Download!" << "AvoidItemsDownload.StopDownload()";
    QTest::newRow("score rule text") << int(pScoreRuleExplain) << "ScoreRuleExplain: Stop Download" << "ScoreRuleExplain.StopDownload()";
    QTest::newRow("multiple assess") << int(pMultipleAssess) << "MultipleAssess: Stop Download" << "MultipleAssess.StopDownload()";
}

void TestDownload::stopLines()
{
    QFETCH(int, page);
    QFETCH(QString, line);
    QFETCH(QString, call);
    AppFixture app;
    app.create();
    openPage(page);
    frmMain->btnStopDownload->click();
    QCOMPARE(app.logTexts().last(), line);
    // The stop call must be the very last journal entry.
    QCOMPARE(frmMain->baseConnection->Journal().last(), call);
}

// ---------------------------------------------------------------- file download

void TestDownload::fileDownloadPathRemembered()
{
    AppFixture app;
    app.create();
    // A 3000-byte file chosen through the dialog.
    app.writeFile(QStringLiteral("song.mp3"), QByteArray(3000, 'x'));
    app.writeFile(QStringLiteral("other.ini"), kTable);
    openPage(pFileDownload);
    // The file page starts with no path.
    QCOMPARE(frmMain->btnDownloadFile->text(), QString()); // nothing chosen yet
    frmMain->findChild<QAction *>(QStringLiteral("actBrowseDownloadFile"))->trigger();
    auto *dlg = app.find<QFileDialog>(QStringLiteral("dlgOpenDownloadData"));
    // The dialog opens in the DownloadData folder.
    QCOMPARE(QDir(dlg->directory()).absolutePath(), QDir(app.path(QStringLiteral("DownloadData"))).absolutePath());
    QVERIFY(dlg->isVisible());
    dlg->selectFile(app.path(QStringLiteral("song.mp3")));
    // QFileDialog::accept is protected, so the call goes through QDialog, where accept is public;
    // virtual dispatch still runs the file dialog's own accept.
    static_cast<QDialog *>(dlg)->accept();
    const QString song = QDir::toNativeSeparators(app.path(QStringLiteral("song.mp3")));
    QCOMPARE(frmMain->btnDownloadFile->text(), song);

    // Browsing on another page does not change the remembered path.
    openPage(pVote);
    frmMain->findChild<QAction *>(QStringLiteral("actBrowseDownloadFile"))->trigger();
    dlg->selectFile(app.path(QStringLiteral("other.ini")));
    static_cast<QDialog *>(dlg)->accept();
    QCOMPARE(frmMain->btnDownloadFile->text(), QDir::toNativeSeparators(app.path(QStringLiteral("other.ini"))));
    openPage(pFileDownload);
    QCOMPARE(frmMain->btnDownloadFile->text(), song);

    frmMain->btnStartDownload->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("FileDownload: StartDownload State=0  Start download success"));
    // The start passes the remembered path, with native separators, to the SDK.
    QCOMPARE(lastJournal(QStringLiteral("FileDownload.StartDownload(")),
             QStringLiteral("FileDownload.StartDownload(\"1-3\",\"%1\")").arg(song));
}

// ---------------------------------------------------------------- the plain text editor

namespace {

// A desktop of its own: XDG folders and PATH inside a temporary folder,
// restored when it ends.
class FakeDesktop {
public:
    // Each variable's value and whether it was set at all are saved, so the destructor can unset
    // those that were not set before.
    FakeDesktop()
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_CURRENT_DESKTOP", "PATH"})
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        // "nothing" stays empty and serves as both system search paths, so no system-wide
        // associations or desktop entries are found.
        for (const char *folder : {"config", "nothing", "data/applications", "bin"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", path("nothing").toUtf8());
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
        qputenv("XDG_DATA_DIRS", path("nothing").toUtf8());
        // With the desktop name "Test", the freedesktop lookup also reads the desktop-specific
        // list test-mimeapps.list, ahead of mimeapps.list.
        qputenv("XDG_CURRENT_DESKTOP", "Test");
        // PATH holds only the fake bin folder, so only the editors written here can be found.
        qputenv("PATH", path("bin").toUtf8());
    }
    ~FakeDesktop()
    {
        // Restores or unsets each saved variable.
        for (const auto &[name, value, set] : saved_) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    // Paths inside the temporary folder, which QTemporaryDir removes when it is destroyed.
    QString path(const QString &relative) const { return dir_.filePath(relative); }
    void write(const QString &relative, const QByteArray &bytes, bool executable = false) const
    {
        QFile f(path(relative));
        // Creates the parent folders first, so nested paths such as data/applications/x.desktop
        // can be written.
        QDir().mkpath(QFileInfo(f).absolutePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // An editor that writes its arguments, one a line, to `out`.
    void editor(const QString &relative, const QString &out) const
    {
        // The script writes each argument on its own line, replacing the out file, so the command
        // line an editor received can be read back.
        write(relative, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out.toUtf8() + "'\n", true);
    }

private:
    QTemporaryDir dir_;
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

} // namespace

void TestDownload::plainTextEditorCommand()
{
    FakeDesktop desktop;
    const QString file = QStringLiteral("/data/Vote Rules.ini");
    // No association and no editor on PATH: an empty optional.
    QVERIFY(!PlainTextEditorCommand(file)); // no association, no editor: nothing at all

    // A text editor found on the system.
    desktop.editor(QStringLiteral("bin/mousepad"), desktop.path("out"));
    // With no association, a known editor found on PATH is used: its full path, then the file.
    QCOMPARE(PlainTextEditorCommand(file).value_or(QStringList()), (QStringList{desktop.path("bin/mousepad"), file}));

    // The text/plain association comes first: an entry that is not installed
    // and one that needs a terminal are passed over; quoting and field codes.
    desktop.editor(QStringLiteral("bin/my editor"), desktop.path("out"));
    // This entry needs a terminal and is passed over.
    desktop.write(QStringLiteral("data/applications/vi.desktop"), "[Desktop Entry]\nExec=vi %f\nTerminal=true\n");
    // The Exec line has a quoted path with a space, %F becomes the file, %i disappears because
    // there is no Icon key, and %% becomes a single %.
    desktop.write(QStringLiteral("data/applications/my-editor.desktop"),
                  "[Desktop Entry]\nName=Editor\nExec=\"" + desktop.path("bin/my editor").toUtf8()
                      + "\" --new-window %F %i %%\n");
    // The desktop-specific list comes first; gone.desktop is not installed and vi.desktop needs a
    // terminal, so my-editor.desktop is chosen over mimeapps.list's vi.
    desktop.write(QStringLiteral("config/test-mimeapps.list"),
                  "[Default Applications]\ntext/plain=gone.desktop;vi.desktop;my-editor.desktop;\n");
    desktop.write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/plain=vi.desktop\n");
    QCOMPARE(PlainTextEditorCommand(file).value_or(QStringList()),
             (QStringList{desktop.path("bin/my editor"), QStringLiteral("--new-window"), file, QStringLiteral("%")}));
}

void TestDownload::doubleClickOpensPlainTextEditor()
{
    FakeDesktop desktop;
    desktop.editor(QStringLiteral("bin/text-editor"), desktop.path("opened"));
    // %U makes the editor receive the file as a URL.
    desktop.write(QStringLiteral("data/applications/text.desktop"),
                  "[Desktop Entry]\nExec=text-editor %U\n");
    desktop.write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/plain=text.desktop\n");
    AppFixture app;
    app.create();
    openPage(pVote);
    // A file that would run if it were opened by its own type.
    app.writeFile(QStringLiteral("DownloadData/run.sh"), "#!/bin/sh\ntouch '" + app.path("ran").toUtf8() + "'\n");
    // The script is made executable, so running it directly would create the "ran" file.
    QFile::setPermissions(app.path("DownloadData/run.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    frmMain->btnDownloadFile->setText(app.path(QStringLiteral("DownloadData/run.sh")));
    doubleClick(frmMain->btnDownloadFile);
    // The editor is started in the background; up to 10 s are allowed for its output file to
    // appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop.path("opened")), 10000);
    auto opened = [&desktop]() {
        QFile f(desktop.path("opened"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    };
    // The editor got the file's URL, not the file run as a program.
    QTRY_COMPARE(opened(),
                 QUrl::fromLocalFile(app.path(QStringLiteral("DownloadData/run.sh"))).toString().toUtf8());
    QVERIFY(!QFile::exists(app.path("ran")));
    QVERIFY(app.logTexts().filter(QStringLiteral("run.sh")).isEmpty()); // nothing is logged
}

// ---------------------------------------------------------------- ballots and shareholder information

void TestDownload::ballotsAndShareholderInfo()
{
    AppFixture app;
    app.create();
    app.settle();
    const qsizetype from = app.logTexts().size();
    // Keypads 1,2,3 with 10,20,30, and the modes 0,1,0 are set as a property.
    frmMain->findChild<QPushButton *>(QStringLiteral("btnElectionStartDownloadBallots"))->click();
    QCOMPARE(lastJournal(QStringLiteral("Election.StartDownloadBallots")),
             QStringLiteral("Election.StartDownloadBallots(\"1,2,3\",\"10,20,30\")"));
    QCOMPARE(lastJournal(QStringLiteral("Election.DownloadBallotsModes")), QStringLiteral("Election.DownloadBallotsModes=\"0,1,0\""));
    frmMain->findChild<QPushButton *>(QStringLiteral("btnElectionStopDownloadBallots"))->click();
    // The stop call is recorded under this name.
    QCOMPARE(frmMain->baseConnection->Journal().last(), QStringLiteral("Election.StoptDownloadBallots()"));

    frmMain->chkUseKeySN->setChecked(true);
    // With SN ticked, the serial is passed on with its spaces.
    frmMain->findChild<QLineEdit *>(QStringLiteral("edtDownShareholderKeyIDs"))->setText(QStringLiteral(" 100000000002 "));
    frmMain->findChild<QPushButton *>(QStringLiteral("btnStartDownShareholderInfo"))->click();
    QCOMPARE(lastJournal(QStringLiteral("Message.StartDownShareholderInfoSN(")),
             QStringLiteral("Message.StartDownShareholderInfoSN(\" 100000000002 \",\"Shareholder Info\")"));
    // Three lines: the modes setting, the ballots start and the shareholder start.
    QCOMPARE(linesFrom(app.logTexts(), from),
             (QStringList{"Election.DownloadBallotsModes=0,1,0", "Election: StartDownloadBallots state=0  Start download success",
                          "Message.StartDownShareholderInfoSN=0"}));

    // The bar counts the addressed keypads only, each once.
    auto *bar = frmMain->downloadReports->pbDownload;
    // One addressed serial gives a maximum of 1.
    QCOMPARE(bar->maximum(), 1);
    // An unaddressed serial is ignored and a repeated serial counts once, so the value is 1.
    emit frmMain->Message->OnKeyStatusSN(QStringLiteral("100000000009"), 1);
    emit frmMain->Message->OnKeyStatusSN(QStringLiteral("100000000002"), 1);
    emit frmMain->Message->OnKeyStatusSN(QStringLiteral("100000000002"), 1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->text(), frmMain->LangMsg(QStringLiteral("MsgDownloadProgress")).arg("Message").arg(1).arg(1));
}

// ---------------------------------------------------------------- progress reports

using Raise = std::function<void()>;
// Registered so progressLines_data can keep callbacks in a data column.
Q_DECLARE_METATYPE(Raise)

void TestDownload::progressLines_data()
{
    QTest::addColumn<Raise>("raise");
    QTest::addColumn<QStringList>("lines");
    // Status 1 appends "  Download success" even when the info is empty.
    QTest::newRow("success") << Raise([] { emit frmMain->Vote->OnDataDownload(3, 1, QString()); })
                             << QStringList{"Vote_Download:KeyID=3,DownloadStatus=1,DownloadInfo =   Download success"};
    // Status 2 adds no word after the info.
    QTest::newRow("status 2: no word") << Raise([] { emit frmMain->BatchScore->OnDataDownload(4, 2, "half"); })
                                       << QStringList{"BatchScore_Download:KeyID=4,DownloadStatus=2,DownloadInfo = half"};
    // The summary lines need keypad 0 and status 0 together; status 1 alone gives none.
    QTest::newRow("keypad 0 status 1: no summary") << Raise([] { emit frmMain->WordStock->OnDataDownload(0, 1, "x"); })
                                                   << QStringList{"WordStock_Download:KeyID=0,DownloadStatus=1,DownloadInfo = x  Download success"};
    QTest::newRow("keypad 5 status 0: no summary") << Raise([] { emit frmMain->Election->OnDataDownload(5, 0, ""); })
                                                   << QStringList{"Election_Download:KeyID=5,DownloadStatus=0,DownloadInfo =   Download complete"};
    // Negative numbers are printed as received; status -1 adds "Download failure".
    QTest::newRow("negative numbers") << Raise([] { emit frmMain->FileDownload->OnDataDownload(-7, -1, "bad"); })
                                      << QStringList{"FileDownload_Download:KeyID=-7,DownloadStatus=-1,DownloadInfo = bad  Download failure"};
    // Keypad 0 with status 0 adds the success and error lists, both empty here.
    QTest::newRow("final") << Raise([] { emit frmMain->MultipleAssess->OnDataDownload(0, 0, ""); })
                           << QStringList{"MultipleAssess_Download:KeyID=0,DownloadStatus=0,DownloadInfo =   Download complete",
                                          "MultipleAssess_Download: DownloadSuccessKeyIDs=",
                                          "MultipleAssess_Download: DownloadErrorKeyIDs="};
    // Only the serial "0" ends a download; "00" gives no summary.
    QTest::newRow("serial 00: no summary") << Raise([] { emit frmMain->BatchVote->OnDataDownloadSN("00", 0, ""); })
                                           << QStringList{"BatchVote_Download:KeySN=00,DownloadStatus=0,DownloadInfo =   Download complete"};
    QTest::newRow("serial final avoid list") << Raise([] { emit frmMain->AvoidItemsDownload->OnDataDownloadSN("0", 0, ""); })
                                             << QStringList{"AvoidItemsDownload_Download:KeySN=0,DownloadStatus=0,DownloadInfo =   Download complete",
                                                            "AvoidItemsDownload_Download: DownloadSuccessKeySNs=",
                                                            "AvoidItemsDownload_Download: DownloadErrorKeySNs="};
    QTest::newRow("ballots") << Raise([] { emit frmMain->Election->OnBallotesDownloadSN("100000000001", 1, ""); })
                             << QStringList{"Election_Download:KeySN=100000000001,DownloadStatus=1,DownloadInfo =   Download success"};
    // Homework writes the info before the status, with a different prefix.
    QTest::newRow("homework own format") << Raise([] { emit frmMain->Homework->OnDataDownloadSN("9", -1, "lost"); })
                                         << QStringList{"Homework_DataDownloadSN:KeySN=9,DownloadInfo = lost,DownloadStatus=-1  Download failure"};
    // Self exercise uses the same order as homework, by keypad number.
    QTest::newRow("self exercise own format") << Raise([] { emit frmMain->SelfExercise->OnDataDownload(2, 1, "3/3"); })
                                              << QStringList{"SelfExercise_DataDownload:KeyID=2,DownloadInfo = 3/3,DownloadStatus=1  Download success"};
}

void TestDownload::progressLines()
{
    QFETCH(Raise, raise);
    QFETCH(QStringList, lines);
    AppFixture app;
    app.create();
    app.settle();
    const qsizetype from = app.logTexts().size();
    raise();
    QCOMPARE(linesFrom(app.logTexts(), from), lines);
}

void TestDownload::ownFormatFinalEvent()
{
    AppFixture app;
    app.create();
    app.settle();
    // The room is keypads 1-3, so keypad 60 gets "No answer".
    demoMode(QStringLiteral("1-3"));
    openPage(pExamination);
    AppFixture::choose(frmMain->cbbSelectFile, 0);
    useFile(app, QStringLiteral("t.ini"), kTable);
    // Keypads 2 and 60: five lines after the start, namely keypad 2's report, keypad 60's failure,
    // the final event and two summary lines.
    frmMain->edtDownloadKeyIds->setText(QStringLiteral("2,60"));
    frmMain->btnStartDownload->click();
    const qsizetype from = app.logTexts().size();
    app.settle(500);
    const QStringList lines = linesFrom(app.logTexts(), from);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), QStringLiteral("Examination_DataDownload:KeyID=60,DownloadInfo = No answer,DownloadStatus=-1  Download failure"));
    QCOMPARE(lines.at(2), QStringLiteral("Examination_DataDownload:KeyID=0,DownloadInfo = ,DownloadStatus=0  Download complete"));
    // The success list may be empty when the demo fails a checksum, so both forms are allowed.
    QVERIFY(lines.at(3) == QLatin1String("Examination_DataDownload: DownloadSuccessKeyIDs=2")
            || lines.at(3) == QLatin1String("Examination_DataDownload: DownloadSuccessKeyIDs=")); // a demo checksum failure
    QVERIFY(lines.at(4).startsWith(QStringLiteral("Examination_DataDownload: DownloadErrorKeyIDs=")));
    QVERIFY(lines.at(4).endsWith(QStringLiteral("60")));
}

void TestDownload::demoDownloadEndToEnd()
{
    AppFixture app;
    app.create();
    app.settle();
    openPage(pVote);
    useFile(app, QStringLiteral("t.ini"), kTable);
    // "1,3-4,50" names keypads 1, 3, 4 and 50, so the bar's maximum is 4.
    frmMain->edtDownloadKeyIds->setText(QStringLiteral("1,3-4,50"));
    frmMain->btnStartDownload->click();
    auto *bar = frmMain->downloadReports->pbDownload;
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 4);
    QCOMPARE(bar->value(), 0);
    const qsizetype from = app.logTexts().size();
    app.settle(500);
    // Three successes, a failure for 50, the final event and the two summaries.
    QCOMPARE(linesFrom(app.logTexts(), from),
             (QStringList{"Vote_Download:KeyID=1,DownloadStatus=1,DownloadInfo = 2/2  Download success",
                          "Vote_Download:KeyID=3,DownloadStatus=1,DownloadInfo = 2/2  Download success",
                          "Vote_Download:KeyID=4,DownloadStatus=1,DownloadInfo = 2/2  Download success",
                          "Vote_Download:KeyID=50,DownloadStatus=-1,DownloadInfo = No answer  Download failure",
                          "Vote_Download:KeyID=0,DownloadStatus=0,DownloadInfo =   Download complete",
                          "Vote_Download: DownloadSuccessKeyIDs=1,3,4", "Vote_Download: DownloadErrorKeyIDs=50"}));
    QCOMPARE(bar->value(), 4);
    // The done text gets the name, 3 succeeded, 1 failed and 4 in total; a failure sets the failed
    // property.
    QCOMPARE(bar->text(), frmMain->LangMsg(QStringLiteral("MsgDownloadDone")).arg("Vote").arg(3).arg(1).arg(4));
    QVERIFY(bar->property("failed").toBool());

    // Stopping drops the reports still due.
    frmMain->btnStartDownload->click();
    // Starting again clears the failed flag.
    QVERIFY(!bar->property("failed").toBool()); // a new download starts without failures
    frmMain->btnStopDownload->click();
    const qsizetype stopped = app.logTexts().size();
    app.settle(500);
    // After the stop, no further lines arrive and the bar drops back to 0.
    QCOMPARE(app.logTexts().size(), stopped);
    QCOMPARE(bar->value(), 0);
}

void TestDownload::everySampleFileDownloads_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entry");
    // Each page with its number of sample entries: 1+2+1+2+1+2+3+3+4+2+1 = 22 rows.
    const QList<std::pair<int, int>> kinds = {
        {pVote, 1}, {pHomework, 2}, {pSelfExercise, 1}, {pExamination, 2}, {pEvaluation, 1}, {pBatchVote, 2},
        {pBatchEvaluation, 3}, {pBatchScore, 3}, {pMultipleAssess, 4}, {pElection, 2}, {pAvoidItems, 1},
    };
    for (const auto &[page, entries] : kinds) {
        for (int e = 0; e < entries; ++e)
            QTest::addRow("page %d entry %d", page, e) << page << e;
    }
}

// The shipped sample of every kind converts, passes the SDK's checks and
// reaches every keypad.
void TestDownload::everySampleFileDownloads()
{
    QFETCH(int, page);
    QFETCH(int, entry);
    AppFixture app;
    app.create();
    app.settle();
    openPage(page);
    if (frmMain->cbbSelectFile->isEnabled())
        AppFixture::choose(frmMain->cbbSelectFile, entry);
    // The chosen entry points at a sample file that exists.
    QVERIFY(QFileInfo::exists(frmMain->btnDownloadFile->text()));
    frmMain->btnStartDownload->click();
    // Compared case-insensitively because some kinds log "State=" and others "state=".
    QVERIFY2(app.logTexts().last().endsWith(QStringLiteral("state=0  Start download success"), Qt::CaseInsensitive),
             qPrintable(app.logTexts().last()));
    QCOMPARE(app.takeMessages(), QStringList());
    app.settle(500);
    const QStringList texts = app.logTexts();
    // Some summary line must list keypads 1, 2 and 3 as successful.
    QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                         [](const QString &t) { return t.endsWith(QStringLiteral("DownloadSuccessKeyIDs=1,2,3")); }),
             qPrintable(texts.join(QLatin1Char('\n'))));
}

void TestDownload::refusedDownloadsOnTheBaseStation()
{
    AppFixture app;
    app.create();
    app.settle();
    openPage(pVote);
    useFile(app, QStringLiteral("t.ini"), kTable);
    // The reversed range "3-1" is refused as invalid keypads.
    frmMain->edtDownloadKeyIds->setText(QStringLiteral("3-1"));
    frmMain->btnStartDownload->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote: StartDownloadRules state=-2  The keyIDs is invalid"));
    openPage(pFileDownload);
    frmMain->edtDownloadKeyIds->setText(QStringLiteral("1"));
    // The file page with no file chosen gives -3, and the bar stays hidden.
    frmMain->btnStartDownload->click(); // no file chosen
    QCOMPARE(app.logTexts().last(), QStringLiteral("FileDownload: StartDownload State=-3  The download data is invalid or out of range"));
    QVERIFY(!frmMain->downloadReports->pbDownload->isVisible()); // nothing was started
}

void TestDownload::newerDownloadReplacesTheBar()
{
    AppFixture app;
    app.create();
    app.settle();
    openPage(pVote);
    useFile(app, QStringLiteral("t.ini"), kTable);
    frmMain->edtDownloadKeyIds->setText(QStringLiteral("1-5"));
    frmMain->btnStartDownload->click();
    frmMain->findChild<QPushButton *>(QStringLiteral("btnElectionStartDownloadBallots"))->click();
    auto *bar = frmMain->downloadReports->pbDownload;
    // The ballots' keypads 1,2,3 replace the vote's 1-5 on the bar.
    QCOMPARE(bar->maximum(), 3); // the ballots' keypads 1,2,3
    // Reports from the older download no longer move the bar or set the failed flag.
    emit frmMain->Vote->OnDataDownload(1, 1, QString()); // the older download no longer moves the bar
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bar->property("failed").toBool());
    // A failing ballot report counts as reported and marks the bar failed.
    emit frmMain->Election->OnBallotesDownload(2, -1, QString());
    QCOMPARE(bar->value(), 1);
    // A failed keypad shows in the text and colours the bar; the tooltip has the whole text.
    QCOMPARE(bar->text(), QStringLiteral("Election：已报告 1/3 个键盘，失败 1 个"));
    QCOMPARE(bar->toolTip(), bar->text());
    QVERIFY(bar->property("failed").toBool());
    // The failed bar's highlight turns red.
    QCOMPARE(bar->palette().color(QPalette::Highlight), QColor(198, 40, 40));
}

// Shareholder information goes out like a short message; another message
// does not cancel it, the message page's stop does.
void TestDownload::shareholderInfoOnTheBaseStation()
{
    AppFixture app;
    app.create();
    app.settle();
    auto *start = frmMain->findChild<QPushButton *>(QStringLiteral("btnStartDownShareholderInfo"));
    start->click();
    // A second message to keypad 9 is accepted while the shareholder download runs.
    QCOMPARE(frmMain->Message->Start(QStringLiteral("9"), QStringLiteral("hello")), QStringLiteral("0"));
    app.settle(500);
    const QStringList texts = app.logTexts();
    // Keypads 1, 2, 3 and 9 all report sending, so the message did not cancel the shareholder
    // download.
    for (const char *key : {"1", "2", "3", "9"}) {
        const QString line = QStringLiteral("Message_KeyStatus:KeyID=%1, SendStatus=1").arg(QLatin1String(key));
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) { return t.startsWith(line); }),
                 qPrintable(line));
    }
    // The bar counts only the shareholder keypads 1-3, not keypad 9.
    QCOMPARE(frmMain->downloadReports->pbDownload->value(), 3);

    start->click();
    // The message page's stop ends the shareholder download: no lines follow.
    frmMain->findChild<QPushButton *>(QStringLiteral("btnMessageStopDown"))->click();
    const qsizetype stopped = app.logTexts().size();
    app.settle(500);
    QCOMPARE(app.logTexts().size(), stopped);
}

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
