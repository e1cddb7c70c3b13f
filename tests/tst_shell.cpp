// Program entry and main window: settings file, advanced mode, page
// structure, single instance.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/uFAbout.h"
#include "base/TConnectBasePage.h"
#include "windows/uFDataMonitor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QSplitter>

#include "app/LogListView.h"
#include <QTabWidget>
#include <QWindow>

// Qt Test runs each private slot below as a test, and each slot ending in _data supplies the rows
// for the slot of the same name without that suffix. Every test builds its own AppFixture, so the
// main window, its settings file and its folder are new for each test.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithoutSettingsFile();
    void settingsTable_data();
    void settingsTable();
    void closingWritesAllConnectKeys();
    void advancedMode_data();
    void advancedMode();
    void uncheckingMonitorTurnsAdvancedModeOff();
    void badSettingsFiles_data();
    void badSettingsFiles();
    void pageStructure();
    void keypadSerialSwitch();
    void guardShowsEscapingErrors();
    void titleBarsShowTheCaptions();
    void secondRunStartsLikeTheFirst();
    void startupHandlersAreRegistered();
    void secondInstanceEndsAtTheMessage();
    void logAndPagesShareTheWindow();
};

// With no System.ini the window starts with its built-in defaults, in normal mode, on the second
// main page (index 1, tsAppDemo in the page list checked by pageStructure).
void TestShell::defaultsWithoutSettingsFile()
{
    AppFixture app;
    app.create();
    auto *page = frmMain->connectPage;
    QCOMPARE(page->cbbConnectType->currentIndex(), 0);
    QCOMPARE(page->edtBaseId->text(), QStringLiteral("1"));
    QCOMPARE(page->edtBaseIP->text(), QStringLiteral("200.200.100.251"));
    QCOMPARE(frmMain->cbbProtocolType->currentIndex(), 0);
    QCOMPARE(page->cbbDeviceEencoding->currentIndex(), 0);
    QVERIFY(!frmMain->chkUseKeySN->isChecked());
    QVERIFY(!frmMain->chkMonitor->isVisible());
    QVERIFY(!frmMain->chkFreeScanBase->isVisible());
    QVERIFY(!page->gbDelay->isVisible());
    QVERIFY(!frmMain->pgcBaseManager->isTabVisible(8));
    QVERIFY(!LogToFile);
    QCOMPARE(frmMain->pgcMain->currentIndex(), 1);

    // The start-up sequence, in order, through the journal.
    const QStringList journal = frmMain->baseConnection->Journal();
    // ProtocolType is written twice, first 1 and later 0, so only the order of the lines tells the
    // two writes apart.
    const QStringList expectedOrder = {
        QStringLiteral("baseConnection.ProtocolType=1"),
        QStringLiteral("baseManage.BaseConnection=baseConnection"),
        QStringLiteral("DataCapture.BaseConnection=baseConnection"),
        QStringLiteral("baseConnection.FreeScanBase=-1"),
        QStringLiteral("baseConnection.ProtocolType=0"),
        QStringLiteral("baseConnection.DeviceEncoding=0"),
        QStringLiteral("baseConnection.SetServerNetStatus(1)"),
        QStringLiteral("baseConnection.BaseIP=\"200.200.100.251\""),
        QStringLiteral("baseConnection.Open(1,\"1\")"),
    };
    // at starts at -1, so the first search begins at index 0. Each later search begins after the
    // previous match, so the lines must appear in this order, although other journal lines may
    // come between them. A line that is not found gives -1, which is never greater than at, so the
    // check fails.
    qsizetype at = -1;
    for (const QString &line : expectedOrder) {
        const qsizetype found = journal.indexOf(line, at + 1);
        QVERIFY2(found > at, qPrintable(line + QStringLiteral(" missing or out of order in:\n") + journal.join('\n')));
        at = found;
    }
    // The log shows Open without quotes around the base id, unlike the journal line `Open(1,"1")`
    // above.
    QCOMPARE(app.logTexts().value(0), QStringLiteral("baseConnection.Open(1,1)"));
    // QTRY_VERIFY polls until the online message reaches the log, since it arrives only after the
    // open.
    QTRY_VERIFY(app.logTexts().contains(QStringLiteral("BaseOnline: BaseId=1,BaseState =1   Connect Base Success!")));
    // In normal mode nothing is logged to disk, so no RecordData folder appears (see
    // secondRunStartsLikeTheFirst).
    QVERIFY(!QFile::exists(app.path(QStringLiteral("RecordData"))));
}

void TestShell::settingsTable_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("connectType");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("useKeySN");
    QTest::addColumn<QString>("journalLine");

    // Type=1 selects connect index 1 and opens with 2 as the first argument. ProtocolType=4 and
    // DeviceEencoding=2 are valid indices and are taken as they stand.
    QTest::newRow("type 1 is TCP") << QByteArray("[Connect]\nType=1\nProtocolType=4\nDeviceEencoding=2\nUseKeySN=1\n")
                                   << 1 << 4 << 2 << true << "baseConnection.Open(2,\"1\")";
    // Type=2 gives index 0, the same as the default, and opens with 1.
    QTest::newRow("type 2 is USB") << QByteArray("[Connect]\nType=2\n") << 0 << 0 << 0 << false
                                   << "baseConnection.Open(1,\"1\")";
    // Values that are not integers are treated as absent, so every field keeps its default and
    // ProtocolType 0 reaches the SDK.
    QTest::newRow("garbage counts as missing") << QByteArray("[Connect]\nType=x\nProtocolType=two\nUseKeySN=yes\n")
                                               << 0 << 0 << 0 << false << "baseConnection.ProtocolType=0";
    // An integer with no matching combo item (protocol 9, encoding -3) leaves the combo at -1, and
    // that -1 is written to the SDK unchanged.
    QTest::newRow("no valid index passes -1 on") << QByteArray("[Connect]\nProtocolType=9\nDeviceEencoding=-3\n")
                                                 << 0 << -1 << -1 << false << "baseConnection.ProtocolType=-1";
    // Encoding 3 already has no item, while 2 has one (first row), so the valid encodings end at
    // 2.
    QTest::newRow("encoding -1 reaches the SDK") << QByteArray("[Connect]\nDeviceEencoding=3\n")
                                                 << 0 << 0 << -1 << false << "baseConnection.DeviceEncoding=-1";
    // Section and key names match in any case: [CONNECT], type and baseid are read as Connect,
    // Type and BaseID.
    QTest::newRow("names without regard to case") << QByteArray("[CONNECT]\ntype=1\nbaseid=0\n")
                                                  << 1 << 0 << 0 << false << "baseConnection.Open(2,\"0\")";
}

void TestShell::settingsTable()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, connectType);
    QFETCH(int, protocol);
    QFETCH(int, encoding);
    QFETCH(bool, useKeySN);
    QFETCH(QString, journalLine);
    // The fixture writes this text as the settings file before the window is created.
    AppFixture app(ini.constData());
    app.create();
    QCOMPARE(frmMain->connectPage->cbbConnectType->currentIndex(), connectType);
    QCOMPARE(frmMain->cbbProtocolType->currentIndex(), protocol);
    QCOMPARE(frmMain->connectPage->cbbDeviceEencoding->currentIndex(), encoding);
    QCOMPARE(frmMain->chkUseKeySN->isChecked(), useKeySN);
    // On failure the whole journal is printed, so the missing line can be found in context.
    QVERIFY2(frmMain->baseConnection->Journal().contains(journalLine), qPrintable(frmMain->baseConnection->Journal().join('\n')));
    // The IP field follows the connect type at start.
    QCOMPARE(frmMain->connectPage->edtBaseIP->isVisibleTo(frmMain->connectPage), connectType == 1);
}

// Closing writes all six Connect keys with their current values, even though none were in the
// file, and leaves the unrelated [Other] section in place.
void TestShell::closingWritesAllConnectKeys()
{
    AppFixture app("[Other]\nKeep=me\n");
    app.create();
    app.destroy();
    IniFile ini(app.path(QStringLiteral("System.ini")));
    QCOMPARE(ini.readString("Connect", "Type"), QStringLiteral("0"));
    QCOMPARE(ini.readString("Connect", "BaseID"), QStringLiteral("1"));
    QCOMPARE(ini.readString("Connect", "BaseIP"), QStringLiteral("200.200.100.251"));
    QCOMPARE(ini.readString("Connect", "ProtocolType"), QStringLiteral("0"));
    QCOMPARE(ini.readString("Connect", "DeviceEencoding"), QStringLiteral("0"));
    QCOMPARE(ini.readString("Connect", "UseKeySN"), QStringLiteral("0"));
    QCOMPARE(ini.readString("Other", "Keep"), QStringLiteral("me"));
}

void TestShell::advancedMode_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("advanced");
    // Main/ItemID switches advanced mode on. Any non-zero integer counts as on, and a value that
    // is not an integer counts as off.
    QTest::newRow("on") << QByteArray("[Main]\nItemID=1\n") << true;
    QTest::newRow("any non-zero") << QByteArray("[Main]\nItemID=-7\n") << true;
    QTest::newRow("off") << QByteArray("[Main]\nItemID=0\n") << false;
    QTest::newRow("not an integer") << QByteArray("[Main]\nItemID=true\n") << false;
}

void TestShell::advancedMode()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, advanced);
    AppFixture app(ini.constData());
    app.create();
    // One switch drives all of these together: logging to file, the visible and checked monitor
    // box, the free-scan box, the delay group, tab 8 of the base manager, the data monitor window
    // and the SDK's WatchData.
    QCOMPARE(LogToFile, advanced);
    QCOMPARE(frmMain->chkMonitor->isVisible(), advanced);
    QCOMPARE(frmMain->chkMonitor->isChecked(), advanced);
    QCOMPARE(frmMain->chkFreeScanBase->isVisible(), advanced);
    QCOMPARE(frmMain->connectPage->gbDelay->isVisibleTo(frmMain->connectPage), advanced);
    QCOMPARE(frmMain->pgcBaseManager->isTabVisible(8), advanced);
    QCOMPARE(frmDataMonitor->isVisible(), advanced);
    QCOMPARE(frmMain->baseConnection->WatchData.value(), sdk::Bool16(advanced));
    if (advanced) {
        // Checking the box at start writes the switch back unchanged.
        QCOMPARE(IniFile(app.path("System.ini")).readString("Main", "ItemID"), QStringLiteral("1"));
        QCOMPARE(frmMain->x(), 0);
    }
}

// Unchecking the monitor box hides the data monitor and clears WatchData at once. At close it
// stores ItemID=0, so the next start is in normal mode.
void TestShell::uncheckingMonitorTurnsAdvancedModeOff()
{
    AppFixture app("[Main]\nItemID=1\n");
    app.create();
    frmMain->chkMonitor->click();
    QVERIFY(!frmDataMonitor->isVisible());
    QCOMPARE(frmMain->baseConnection->WatchData.value(), sdk::Bool16(false));
    app.destroy();
    QCOMPARE(IniFile(app.path("System.ini")).readString("Main", "ItemID"), QStringLiteral("0"));
    app.create();
    QVERIFY(!LogToFile);
    QVERIFY(!frmMain->chkMonitor->isVisible());
}

void TestShell::badSettingsFiles_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("baseIds");
    // keptKey is written as Section/Key=Value, and empty means there is nothing extra to check.
    QTest::addColumn<QString>("keptKey"); // Section/Key=Value that saving must keep
    QTest::newRow("empty") << QByteArray() << "1" << "";
    // The formula gives the same 4096 bytes on every run, so this row stays reproducible.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    QTest::newRow("binary garbage") << garbage << "1" << "";
    QTest::newRow("key without equals") << QByteArray("[Connect]\nBaseID\nBaseIP=10.0.0.9\n[Keep]\nA=1\n") << "1" << "Keep/A=1";
    // Only the first BaseID counts (2), but X=y from the second [Connect] section is still read
    // and must survive saving.
    QTest::newRow("duplicated section, first wins") << QByteArray("[Connect]\nBaseID=2\n[Connect]\nBaseID=3\nX=y\n")
                                                    << "2" << "Connect/X=y";
    // The 10000-digit BaseID reaches the field cut down to 2047 characters.
    QTest::newRow("10000 characters") << (QByteArray("[Connect]\nBaseID=") + QByteArray(10000, '7') + "\n[Keep]\nB=2\n")
                                      << QString(2047, '7') << "Keep/B=2";
}

void TestShell::badSettingsFiles()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, baseIds);
    QFETCH(QString, keptKey);
    AppFixture app;
    // The raw bytes are written before create, so start-up reads the damaged file.
    app.writeFile("System.ini", ini);
    app.create();
    QCOMPARE(frmMain->connectPage->edtBaseId->text(), baseIds);
    // Changing the field proves that saving over a damaged file still writes the new BaseID and
    // the default Type.
    frmMain->connectPage->edtBaseId->setText("4");
    app.destroy();
    IniFile saved(app.path("System.ini"));
    QCOMPARE(saved.readString("Connect", "BaseID"), QStringLiteral("4"));
    QCOMPARE(saved.readString("Connect", "Type"), QStringLiteral("0"));
    // For "Keep/A=1", section gives Keep, the part after '/' cut at '=' gives the key A, and
    // everything after '=' gives the value 1.
    if (!keptKey.isEmpty()) {
        const QString section = keptKey.section('/', 0, 0);
        const QString key = keptKey.section('/', 1).section('=', 0, 0);
        const QString value = keptKey.section('=', 1);
        QCOMPARE(saved.readString(section, key), value);
    }
    // None of these files may bring up a message.
    QVERIFY(app.messages.isEmpty());
}

void TestShell::pageStructure()
{
    AppFixture app;
    app.create();
    const QStringList mainPages = {"tsConnectBase", "tsAppDemo", "tsBaseManage", "tsKeypadManage"};
    for (int i = 0; i < mainPages.size(); ++i)
        QCOMPARE(frmMain->pgcMain->widget(i)->objectName(), mainPages[i]);
    // The demo page control holds 31 pages. Page 17 (tsEvaluation) exists but its tab is hidden.
    QCOMPARE(frmMain->pgcAppDemo->count(), 31);
    QCOMPARE(frmMain->pgcAppDemo->widget(0)->objectName(), QStringLiteral("tsSign"));
    QCOMPARE(frmMain->pgcAppDemo->widget(17)->objectName(), QStringLiteral("tsEvaluation"));
    QVERIFY(!frmMain->pgcAppDemo->isTabVisible(17));
    QCOMPARE(frmMain->pgcAppDemo->widget(18)->objectName(), QStringLiteral("tsScore"));
    QCOMPARE(frmMain->pgcAppDemo->widget(30)->objectName(), QStringLiteral("tsDataCapture"));
    QCOMPARE(frmMain->pgcBaseManager->count(), 10);
    QCOMPARE(frmMain->pgcBaseManager->widget(9)->objectName(), QStringLiteral("tsBaseCRS2"));
    QCOMPARE(frmMain->pgcKey->count(), 6);
    for (const char *name : {"edtDownloadKeyIds", "speShowResultKeyID", "chkUseKeySN", "cbbStartMode", "btnStart",
                             "btnStop", "lblDemoMode", "pnlDownload", "chkMonitor", "btnClear", "chkFreeScanBase",
                             "lbState", "pnlProtocolType", "cbbProtocolType", "cbbSelectLanguage", "btnAbout",
                             "speBaseID", "speKeypadID", "RzPanel1", "pnlAppTop", "pnlCenter"})
        QVERIFY2(frmMain->findChild<QWidget *>(name), name);
    QCOMPARE(frmMain->speBaseID->minimum(), 1);
    QCOMPARE(frmMain->speBaseID->maximum(), 32);
    QCOMPARE(frmMain->cbbStartMode->currentIndex(), 1);
    // Each of these windows is looked up by object name among the top-level widgets, so it must
    // exist as a window of its own rather than inside the main window.
    for (const char *name : {"frmDataMonitor", "frmKeypadResponse", "frmAbout"}) {
        QWidget *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name))
                w = top;
        QVERIFY2(w, name);
    }
    // The desk name-plate and data capture windows live in their pages.
    QCOMPARE(frmMain->findChild<QWidget *>(QStringLiteral("frmDeskBrand"))->parentWidget()->objectName(),
             QStringLiteral("tsDeskBrand"));
    QCOMPARE(frmMain->findChild<QWidget *>(QStringLiteral("frmDataCapture"))->parentWidget()->objectName(),
             QStringLiteral("tsDataCapture"));
    QVERIFY(!frmDataMonitor->isVisible());
    // Protocol CRS2 gives the CRS2 page its tab and shows the server status.
    AppFixture::choose(frmMain->cbbProtocolType, 4);
    QVERIFY(frmMain->pgcBaseManager->isTabVisible(9));
    QVERIFY(frmMain->connectPage->cbbCRS2SetServerNetStatus->isVisibleTo(frmMain->connectPage));
    AppFixture::choose(frmMain->cbbProtocolType, 2);
    QVERIFY(!frmMain->pgcBaseManager->isTabVisible(9));
    QVERIFY(!frmMain->connectPage->cbbCRS2SetServerNetStatus->isVisibleTo(frmMain->connectPage));
    // The chosen index goes to the SDK unchanged, as the last journal line shows.
    QVERIFY(frmMain->baseConnection->Journal().endsWith(QStringLiteral("baseConnection.ProtocolType=2")));
}

void TestShell::keypadSerialSwitch()
{
    AppFixture app;
    app.create();
    QList<bool> seen;
    // Each click toggles the box, and the notifier sends the new state, so two clicks give on and
    // then off.
    QObject::connect(&frmMain->Notifier(), &ShellNotifier::keypadSerialSwitched, [&](bool on) { seen << on; });
    frmMain->chkUseKeySN->click();
    frmMain->chkUseKeySN->click();
    QCOMPARE(seen, (QList<bool>{true, false}));
}

void TestShell::guardShowsEscapingErrors()
{
    AppFixture app;
    app.create();
    QPushButton button;
    bool after = false;
    // BindFn connects the lambda through a guard. The exception it throws becomes a message, the
    // rest of the lambda does not run, and the program goes on to log the next message.
    BindFn(&button, &QPushButton::clicked, &button, [&]() {
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        after = true;
    });
    button.click();
    QCOMPARE(app.takeMessages(), QStringList{QStringLiteral("'x' is not a valid integer value")});
    QVERIFY(!after);
    frmMain->ShowMsg(QStringLiteral("still running"));
    QVERIFY(app.log().first().endsWith(QStringLiteral(" still running")));
}

void TestShell::titleBarsShowTheCaptions()
{
    {
        AppFixture app;
        app.create();
        // These clicks open the response, about and data monitor windows, so each one has a native
        // window whose title can be read.
        frmMain->btnCountData->click();
        frmMain->btnAbout->click();
        frmMain->chkMonitor->setChecked(true);
        for (QWidget *window : {static_cast<QWidget *>(frmMain), static_cast<QWidget *>(frmKeypadResponse),
                                static_cast<QWidget *>(frmAbout), static_cast<QWidget *>(frmDataMonitor)}) {
            QVERIFY2(window->windowHandle(), qPrintable(window->objectName()));
            QVERIFY(!window->windowTitle().isEmpty());
            QCOMPARE(window->windowHandle()->title(), window->windowTitle());
        }
        // The about dialog is dismissed before the fixture ends.
        frmAbout->reject();
    }
    {
        // Without a pack the captions are empty, and so are the title bars:
        // the toolkit would show the program's name there.
        AppFixture app(nullptr, false);
        // The fixture is built here without the caption pack, so every caption is empty.
        app.create();
        QCOMPARE(frmMain->windowTitle(), QString());
        // The native title is compared after trimming.
        QCOMPARE(frmMain->windowHandle()->title().trimmed(), QString());
        frmMain->btnAbout->click();
        QCOMPARE(frmAbout->windowTitle(), QString());
        QCOMPARE(frmAbout->windowHandle()->title().trimmed(), QString());
        frmAbout->reject();
    }
}

void TestShell::secondRunStartsLikeTheFirst()
{
    {
        AppFixture advanced("[Main]\nItemID=1\n");
        advanced.create();
        // In advanced mode the log file is opened when the first message is shown.
        QVERIFY(LogToFile);
        frmMain->ShowMsg(QStringLiteral("logged"));
        QVERIFY(LogFile);
        // destroy resets LogToFile and LogFile, so the next fixture in the same process starts
        // without them.
        advanced.destroy();
        QVERIFY(!LogToFile);
        QCOMPARE(LogFile, nullptr);
    }
    // A normal-mode run in the same process writes no log folder.
    AppFixture normal;
    normal.create();
    frmMain->ShowMsg(QStringLiteral("not logged"));
    QVERIFY(!LogToFile);
    QVERIFY(!QFile::exists(normal.path(QStringLiteral("RecordData"))));
}

void TestShell::startupHandlersAreRegistered()
{
    AppFixture app;
    app.create();
    // Every name the main window runs at start-up must have a registered handler.
    for (const QString &name : TfrmMain::StartupHandlerNames())
        QVERIFY2(frmMain->HasHandler(name), qPrintable(name));
    // A misspelt name runs nothing and says so (the fixture fails a test on it).
    QTest::ignoreMessage(QtWarningMsg, "No handler is registered as cbbExamModeChang");
    QVERIFY(!frmMain->RunHandler(QStringLiteral("cbbExamModeChang")));
}

void TestShell::secondInstanceEndsAtTheMessage()
{
    // Two real processes, each in a folder of its own with its own copy of the program.
    QTemporaryDir runtime;
    QTemporaryDir first, second;
    const QString exe = QStringLiteral(TALLYRA_BINARY_DIR "/tallyra-sdk-test");
    QVERIFY(QFile::copy(exe, first.filePath("tallyra-sdk-test")));
    QVERIFY(QFile::copy(exe, second.filePath("tallyra-sdk-test")));
    QFile::setPermissions(first.filePath("tallyra-sdk-test"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(second.filePath("tallyra-sdk-test"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    // The offscreen platform needs no display, and the stderr sink lets the test read the message
    // the second instance shows.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TALLYRA_MESSAGE_SINK", "stderr");

    QProcess one;
    one.setProcessEnvironment(env);
    one.start(first.filePath("tallyra-sdk-test"), {});
    QVERIFY(one.waitForStarted());
    // Wait until the first instance holds the lock.
    const QString lockPath = runtime.filePath("Tallyra_SDK_Tool_Kit_hkOneCopy.lock");
    // The lock file appears once the first instance holds it, and the short wait before the second
    // start lets that instance finish starting.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockPath), 10000);
    QTest::qWait(300);

    QProcess two;
    two.setProcessEnvironment(env);
    two.start(second.filePath("tallyra-sdk-test"), {});
    // The second instance shows the message, ends normally with code 0, and leaves no settings
    // file behind.
    QVERIFY(two.waitForFinished(20000));
    QCOMPARE(two.exitStatus(), QProcess::NormalExit);
    QCOMPARE(two.exitCode(), 0);
    QVERIFY2(two.readAllStandardError().contains("Tallyra_SDK_Tool_Kit is running, Don't repeat operation!"),
             "second start shows the message");
    QVERIFY(!QFile::exists(second.filePath("System.ini")));

    one.kill(); // a crashed holder leaves no stuck lock
    one.waitForFinished();
    // A third start from the same folder, after the holder was killed, must keep running for 1.5
    // s, showing that the lock it left does not block it.
    QProcess three;
    three.setProcessEnvironment(env);
    three.start(second.filePath("tallyra-sdk-test"), {});
    QVERIFY(three.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(three.state(), QProcess::Running);
    three.kill();
    three.waitForFinished();
}

// The log and the pages share the window through a splitter the operator
// drags; the split is kept across runs.
void TestShell::logAndPagesShareTheWindow()
{
    AppFixture app;
    app.create();
    QSplitter *split = frmMain->splMain;
    // Splitter widget 0 is the main page control, and widget 1 contains the log list lbState.
    QCOMPARE(split->widget(0), frmMain->pgcMain);
    QVERIFY(split->widget(1)->isAncestorOf(frmMain->lbState));

    // Dragged to the top, the log takes the whole window.
    QWidget *handle = split->handle(1);
    QWindow *window = frmMain->windowHandle();
    const QPoint from = handle->mapTo(frmMain, handle->rect().center());
    const QPoint top(from.x(), split->mapTo(frmMain, QPoint(0, 0)).y());
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, QPoint(from.x(), from.y() - 40));
    QTest::mouseMove(window, top);
    QTest::mouseRelease(window, Qt::LeftButton, {}, top);
    // The release folds the pages to height 0, and the log then fills all but 80 px of the
    // splitter.
    QCOMPARE(split->sizes().value(0), 0);
    QVERIFY(frmMain->lbState->height() > split->height() - 80);

    // So it comes back at the next start, and the pages return when dragged down.
    app.destroy();
    app.create();
    split = frmMain->splMain;
    QCOMPARE(split->sizes().value(0), 0);
    handle = split->handle(1);
    window = frmMain->windowHandle();
    const QPoint folded = handle->mapTo(frmMain, handle->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, folded);
    QTest::mouseMove(window, QPoint(folded.x(), folded.y() + 100));
    // Dragging the folded handle down to 150 px above the window's bottom gives the pages at least
    // their minimum hinted height.
    QTest::mouseMove(window, QPoint(folded.x(), frmMain->height() - 150));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(folded.x(), frmMain->height() - 150));
    QVERIFY(split->sizes().value(0) >= frmMain->pgcMain->minimumSizeHint().height());
    QVERIFY(app.takeMessages().isEmpty());
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
