// Installing: where the program keeps its files, the installed tree (the
// install rules run into a temporary DESTDIR), the installed program started
// from a read-only tree with HOME in a temporary folder, and the Debian package.
#include "support/AppFixture.h"

#include "app/DataFolders.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QXmlStreamReader>

#include <pwd.h>
#include <unistd.h>

namespace {

// Checks the installed program from the install rules through to the Debian package. initTestCase
// runs `cmake --install` once into a temporary DESTDIR, and every other test reads that staged
// tree through staged(). A few tests make the tree read-only and compare snapshot() before and
// after, to prove the program writes only below HOME. expectedFiles() is the single list that both
// installedTree and debianPackage must match exactly. Write permission is given back by scope
// guards and again in cleanupTestCase, so the temporary folder can always be removed.
const QString AppId = QStringLiteral("example.tallyra.sdktest");

// Outcome of one finished process; code stays -1 when the process did not start, ran past its
// timeout, or crashed, so a failure never reads as exit code 0.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Starts the program with the given environment and blocks until it ends; the default timeout is
// two minutes, and debianPackage passes a longer one for cpack.
Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // Short-circuit: if the start fails, the finish wait is skipped; either failure kills the
    // process and reaps it, so no child outlives the test.
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("%1 did not run to its end: %2").arg(program, p.errorString());
        return r;
    }
    // A crash reports no meaningful exit code, so it is mapped to -1 rather than whatever
    // exitCode() holds.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file that cannot be opened gives an empty string, so a following contains() or comparison
// fails instead of aborting the test run.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are created first, so callers can write straight into a fresh temporary HOME;
// true only when every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file below `root`, relative, with size and modification time.
QMap<QString, QString> snapshot(const QString &root)
{
    // Keys are paths relative to root; a folder maps to "dir", so a new empty folder still changes
    // the map, and a file maps to its size and modification time in milliseconds, so a rewrite of
    // the same length still shows up.
    QMap<QString, QString> files;
    // Hidden is included because a stray dotfile left in the tree must also count as a change.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        files.insert(QDir(root).relativeFilePath(fi.filePath()),
                     fi.isDir() ? QStringLiteral("dir")
                                : QStringLiteral("%1 %2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// Plain files only, sorted by name, so two listings compare element by element; a folder that does
// not exist gives an empty list.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Walks root and everything below it; taking write away clears it for everyone, while giving it
// back sets only the owner's bit.
void setWritable(const QString &root, bool writable)
{
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The iterator yields only entries below root, so root itself is added by hand, or its own
    // write bit would never change.
    QStringList paths{root};
    while (it.hasNext())
        paths.append(it.next());
    for (const QString &p : paths) {
        const auto w = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(p, writable ? QFile::permissions(p) | QFile::WriteOwner | QFile::WriteUser
                                          : QFile::permissions(p) & ~w);
    }
}

} // namespace

// Test suite that shares one staged install, built once in initTestCase, across every test.
class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dataFolderRules_data();
    void dataFolderRules();
    void writeProbeLeavesNothing();
    void installedTree();
    void desktopEntryAndMetainfoAgree();
    void desktopEntryValidates();
    void metainfoValidates();
    void manualPagesCoverEveryOption_data();
    void manualPagesCoverEveryOption();
    void basestationUserUnitStartsTheInstalledServer();
    void installedProgramKeepsItsFilesInHome_data();
    void installedProgramKeepsItsFilesInHome();
    void installedWindowsReadTheUsersFilesFirst();
    void debianPackage();

private:
    // Maps a path relative to usr/ into the stage; staged(QString()) is the usr folder itself,
    // which is what setWritable locks.
    QString staged(const QString &relative) const { return stage_.filePath(QStringLiteral("usr/") + relative); }
    QSet<QString> expectedFiles() const;

    // Used as DESTDIR; it is removed with the test object, which needs the write permission that
    // cleanupTestCase restores.
    QTemporaryDir stage_;
    Run install_;
};

// Runs before every test; if the install fails, QVERIFY2 aborts the whole suite, because each test
// depends on the staged files.
void TestInstall::initTestCase()
{
    QVERIFY(stage_.isValid());
    // Readable for the unprivileged user of installedProgramKeepsItsFilesInHome.
    QFile::setPermissions(stage_.path(), QFile::permissions(stage_.path()) | QFile::ReadOther | QFile::ExeOther);
    // cmake --install puts DESTDIR in front of every installed path, so the /usr prefix lands
    // under stage_/usr and the real system is never touched.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), stage_.path());
    install_ = run(QStringLiteral(TALLYRA_CMAKE_COMMAND),
                   {QStringLiteral("--install"), QStringLiteral(TALLYRA_BINARY_DIR), QStringLiteral("--prefix"),
                    QStringLiteral("/usr")},
                   env);
    QVERIFY2(install_.code == 0, qPrintable(install_.out + install_.err));
}

// Gives write permission back to the whole stage, in case a test ended between locking the tree
// and running its guard.
void TestInstall::cleanupTestCase()
{
    setWritable(stage_.path(), true);
}

// Paths are relative to the stage root, with usr/ in front, which is the same form installedTree
// builds and debianPackage turns its "./usr/..." entries into.
QSet<QString> TestInstall::expectedFiles() const
{
    QSet<QString> files{
        QStringLiteral("usr/bin/tallyra-sdk-test"),
        QStringLiteral("usr/bin/tallyra-basestation"),
        QStringLiteral("usr/share/applications/") + AppId + QStringLiteral(".desktop"),
        QStringLiteral("usr/share/metainfo/") + AppId + QStringLiteral(".metainfo.xml"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/tallyra-sdk-test.svg"),
        QStringLiteral("usr/share/man/man1/tallyra-sdk-test.1.gz"),
        QStringLiteral("usr/share/man/man1/tallyra-basestation.1.gz"),
        QStringLiteral("usr/share/doc/tallyra-sdk-test/README.md"),
        QStringLiteral("usr/lib/systemd/user/tallyra-basestation.service"),
    };
    // Every file in the source Language and DownloadData folders is expected under share, so
    // adding a data file changes this list without an edit here.
    for (const char *folder : {"Language", "DownloadData"}) {
        for (const QString &name : fileNames(QStringLiteral(TALLYRA_SOURCE_DIR "/data/") + QLatin1String(folder)))
            files.insert(QStringLiteral("usr/share/tallyra-sdk-test/%1/%2").arg(QLatin1String(folder), name));
    }
    // Only the top-level *.md files in docs are expected, because entryList does not recurse.
    const QStringList docs = QDir(QStringLiteral(TALLYRA_SOURCE_DIR "/docs")).entryList({QStringLiteral("*.md")}, QDir::Files);
    for (const QString &name : docs)
        files.insert(QStringLiteral("usr/share/doc/tallyra-sdk-test/docs/") + name);
    return files;
}

// ---------------------------------------------------------------- where the files live

void TestInstall::dataFolderRules_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("shared"); // "-": everything beside the program; "": user folders, nothing shipped

    // Traced from the setup below: a writable build folder keeps everything beside the program,
    // but once it cannot be written, the user folders are used and build/ becomes the shared data.
    QTest::newRow("build folder") << "build" << true << "-";
    QTest::newRow("build folder that cannot be written") << "build" << false << "build/";
    // Under usr/bin the user folders win even when the folder can be written, so running as root
    // does not put files into the installed tree.
    QTest::newRow("installed, root can write bin") << "usr/bin" << true << "usr/share/tallyra-sdk-test/";
    QTest::newRow("installed") << "usr/bin" << false << "usr/share/tallyra-sdk-test/";
    // opt/bin has its own Language folder beside it, and that keeps it self-contained even though
    // opt/share/tallyra-sdk-test also exists.
    QTest::newRow("bin folder with its own packs") << "opt/bin" << true << "-";
    QTest::newRow("bin folder without a share folder") << "plain/bin" << true << "-";
    QTest::newRow("bare program") << "bare" << true << "-";
    // A bare folder with no Language data and no write access falls back to the user folders with
    // nothing shipped, so sharedData is empty.
    QTest::newRow("bare program that cannot be written") << "bare" << false << "";
}

// Builds a fake layout under a temporary root; writability comes from the row and is passed in,
// not read from disk, so no permissions are changed.
void TestInstall::dataFolderRules()
{
    QFETCH(QString, programDir);
    QFETCH(bool, writable);
    QFETCH(QString, shared);
    QTemporaryDir root;
    for (const char *dir : {"build/Language", "usr/bin", "usr/share/tallyra-sdk-test/Language", "opt/bin/Language",
                            "opt/share/tallyra-sdk-test/Language", "plain/bin", "bare"})
        QVERIFY(QDir().mkpath(root.filePath(QLatin1String(dir))));
    // The config and data homes are passed in explicitly, so the real user's folders are never
    // read or written; they need not exist.
    const QString config = root.filePath(QStringLiteral("home/.config"));
    const QString data = root.filePath(QStringLiteral("home/.local/share"));

    const DataFolders f = ChooseDataFolders(root.filePath(programDir), writable, config, data);
    // In the self-contained case exePath ends in a slash, and callers append names to it directly.
    if (shared == QLatin1String("-")) {
        QVERIFY(!f.userFolders);
        QCOMPARE(f.exePath, root.filePath(programDir) + QLatin1Char('/'));
        QCOMPARE(f.systemIni, root.filePath(programDir) + QStringLiteral("/System.ini"));
        QCOMPARE(f.sharedData, QString());
        return;
    }
    // In the user-folder case, data files go under the data home and System.ini under the config
    // home, each in a tallyra-sdk-test subfolder.
    QVERIFY(f.userFolders);
    QCOMPARE(f.exePath, data + QStringLiteral("/tallyra-sdk-test/"));
    QCOMPARE(f.systemIni, config + QStringLiteral("/tallyra-sdk-test/System.ini"));
    QCOMPARE(f.sharedData, shared.isEmpty() ? QString() : root.filePath(shared));
}

// The one-argument form works out on its own whether the folder can be written; the test checks it
// leaves no file behind, hidden or not.
void TestInstall::writeProbeLeavesNothing()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("build/Language"))));
    const DataFolders f = ChooseDataFolders(dir.filePath(QStringLiteral("build")));
    QVERIFY(!f.userFolders);
    QCOMPARE(fileNames(dir.filePath(QStringLiteral("build"))), QStringList());
    // The Hidden listing catches dotfiles, which fileNames() would not show.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("build"))).entryList(QDir::Hidden | QDir::Files), QStringList());
    // A folder that is not there cannot be written: the user's folders.
    QVERIFY(ChooseDataFolders(dir.filePath(QStringLiteral("gone"))).userFolders);
}

// ---------------------------------------------------------------- the installed tree

void TestInstall::installedTree()
{
    // Files only; paths are relative to the stage root, so they carry the usr/ prefix as in
    // expectedFiles().
    QSet<QString> present;
    QDirIterator it(stage_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        present.insert(QDir(stage_.path()).relativeFilePath(it.next()));
    const QSet<QString> expected = expectedFiles();
    // On failure the message names missing and unexpected files separately, from the two set
    // differences.
    QVERIFY2(present == expected, qPrintable(QStringLiteral("missing: %1\nunexpected: %2")
                                                 .arg(QStringList((expected - present).values()).join(QLatin1Char(' ')),
                                                      QStringList((present - expected).values()).join(QLatin1Char(' ')))));
    // The install must keep the executable bit on both programs.
    QVERIFY(QFileInfo(staged(QStringLiteral("bin/tallyra-sdk-test"))).isExecutable());
    QVERIFY(QFileInfo(staged(QStringLiteral("bin/tallyra-basestation"))).isExecutable());
    // The shipped language packs must be byte-for-byte the source files, so installing does not
    // rewrite them.
    for (const char *pack : {"Chinese.ini", "English.ini"})
        QCOMPARE(readBytes(staged(QStringLiteral("share/tallyra-sdk-test/Language/") + QLatin1String(pack))),
                 readBytes(QStringLiteral(TALLYRA_SOURCE_DIR "/data/Language/") + QLatin1String(pack)));

    // The icon is a well-formed SVG with a view box, so it scales.
    QFile icon(staged(QStringLiteral("share/icons/hicolor/scalable/apps/tallyra-sdk-test.svg")));
    // The first element must be svg with a non-empty viewBox; reading on to the end catches
    // malformed XML further into the file.
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&icon);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    QVERIFY(!xml.attributes().value(QLatin1String("viewBox")).isEmpty());
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestInstall::desktopEntryAndMetainfoAgree()
{
    const QString desktop = readText(staged(QStringLiteral("share/applications/") + AppId + QStringLiteral(".desktop")));
    // Looks up one key per call; the multiline anchors match single lines, the first match wins,
    // and a missing key gives an empty string.
    auto value = [&desktop](const QString &key) {
        // The key is escaped so the brackets in "Name[zh_CN]" are literal, and "=" must follow it
        // directly, so "Name" never matches the "Name[zh_CN]=" line.
        const auto m = QRegularExpression(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                          QRegularExpression::MultilineOption)
                           .match(desktop);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    // Exec is the bare program name, found through PATH, so it holds for any install prefix.
    QCOMPARE(value(QStringLiteral("Exec")), QStringLiteral("tallyra-sdk-test"));
    // Icon is a name without an extension, checked against the scalable SVG the install placed.
    QVERIFY(QFileInfo::exists(staged(QStringLiteral("share/icons/hicolor/scalable/apps/")) + value(QStringLiteral("Icon"))
                              + QStringLiteral(".svg")));
    QCOMPARE(value(QStringLiteral("Name")), QStringLiteral("Tallyra SDK Test"));
    QCOMPARE(value(QStringLiteral("Name[zh_CN]")), QStringLiteral("Tallyra SDK 测试工具"));
    QVERIFY(!value(QStringLiteral("Comment")).isEmpty());
    QVERIFY(!value(QStringLiteral("Comment[zh_CN]")).isEmpty());
    QCOMPARE(value(QStringLiteral("StartupWMClass")), QStringLiteral("tallyra-sdk-test"));

    const QString meta = readText(staged(QStringLiteral("share/metainfo/") + AppId + QStringLiteral(".metainfo.xml")));
    // Plain substring checks: the component id and the launchable must both name AppId, the same
    // id the desktop file name uses.
    QVERIFY(meta.contains(QStringLiteral("<id>") + AppId + QStringLiteral("</id>")));
    QVERIFY(meta.contains(QStringLiteral("<launchable type=\"desktop-id\">") + AppId + QStringLiteral(".desktop</launchable>")));
    // The release is the program's own version.
    const Run version = run(staged(QStringLiteral("bin/tallyra-sdk-test")), {QStringLiteral("--version")});
    QCOMPARE(version.code, 0);
    // The version is taken as the text after the last space of the --version line.
    const QString number = version.out.trimmed().section(QLatin1Char(' '), -1);
    QVERIFY2(meta.contains(QStringLiteral("<release version=\"%1\"").arg(number)), qPrintable(version.out));
}

void TestInstall::desktopEntryValidates()
{
    // Skipped when the tool is missing, so a pass on such a machine means this check did not run.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils; scripts/setup installs it)");
    const Run r = run(tool, {staged(QStringLiteral("share/applications/") + AppId + QStringLiteral(".desktop"))});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
}

void TestInstall::metainfoValidates()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (tool.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream; scripts/setup installs it)");
    // --no-net keeps the validation offline, with no lookups of remote URLs.
    const Run r = run(tool, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                             staged(QStringLiteral("share/metainfo/") + AppId + QStringLiteral(".metainfo.xml"))});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
}

void TestInstall::manualPagesCoverEveryOption_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("tool") << "tallyra-sdk-test";
    QTest::newRow("server") << "tallyra-basestation";
}

// Compares the options the staged program prints for --help with the gzip-compressed manual page
// installed for it.
void TestInstall::manualPagesCoverEveryOption()
{
    QFETCH(QString, program);
    // No window system is needed for --help.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these leaves the program no display to reach; --help must still succeed without
    // one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    const Run help = run(staged(QStringLiteral("bin/") + program), {QStringLiteral("--help")}, env);
    QVERIFY2(help.code == 0, qPrintable(help.err));

    const QString page = staged(QStringLiteral("share/man/man1/") + program + QStringLiteral(".1.gz"));
    const Run source = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), page});
    QCOMPARE(source.code, 0);
    QString text = source.out;
    // Manual page sources write hyphens as "\-", so they are unescaped before searching for option
    // names such as "--port".
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // The page must open with a .TH header naming the program in upper case, in section 1.
    QVERIFY(text.startsWith(QStringLiteral(".TH ") + program.toUpper() + QStringLiteral(" 1 ")));
    QStringList options;
    // Picks out long options that are not preceded by a word character or a hyphen, so "a--b" and
    // "---x" are skipped.
    auto it = QRegularExpression(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*")).globalMatch(help.out);
    while (it.hasNext())
        options.append(it.next().captured());
    // At least two options must be found, so a change in the help format cannot leave the loop
    // checking nothing.
    QVERIFY2(options.size() >= 2, qPrintable(help.out));
    for (const QString &option : std::as_const(options))
        QVERIFY2(text.contains(option), qPrintable(option + QStringLiteral(" is not in the manual page")));

    // Optional: when man is present, --warnings sends formatting problems to stderr, which must
    // stay empty; MANWIDTH fixes the line width and -l reads the local file.
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (!man.isEmpty()) {
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        const Run format = run(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, env);
        QCOMPARE(format.code, 0);
        QVERIFY2(format.err.trimmed().isEmpty(), qPrintable(format.err));
        QVERIFY(format.out.contains(program));
    }
}

void TestInstall::basestationUserUnitStartsTheInstalledServer()
{
    const QString unit = readText(staged(QStringLiteral("lib/systemd/user/tallyra-basestation.service")));
    // Group 1 is the program path; group 2 is the rest of the line, the arguments.
    const auto exec = QRegularExpression(QStringLiteral("^ExecStart=(\\S+)(.*)$"), QRegularExpression::MultilineOption).match(unit);
    QVERIFY(exec.hasMatch());
    QCOMPARE(exec.captured(1), QStringLiteral("/usr/bin/tallyra-basestation"));
    // The [Install] section must be exactly this, so the unit can be enabled for the user's
    // default target.
    QVERIFY(unit.contains(QStringLiteral("\n[Install]\nWantedBy=default.target\n")));
    // Installed, never enabled: no unit is linked into a .wants folder.
    QVERIFY(!QFileInfo::exists(stage_.filePath(QStringLiteral("etc"))));

    // The unit's command line, with the options a lab would give it, starts the server.
    QStringList args = exec.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The unit passes only an environment variable, expanded by systemd, so the test stands in
    // concrete options.
    QCOMPARE(args, QStringList{QStringLiteral("$TALLYRA_BASESTATION_OPTIONS")});
    // Port 0 lets the system pick a free port, which is why the expected line accepts any digits
    // after the colon.
    args = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--bases"), QStringLiteral("1-2")};
    QProcess server;
    // The unit names /usr/bin; putting the stage path in front runs the staged copy.
    server.start(stage_.path() + exec.captured(1), args);
    QVERIFY(server.waitForStarted());
    // Waits up to 20 seconds for a first complete line, which must be the loopback address and
    // port with a trailing newline.
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
    const QString line = QString::fromUtf8(server.readLine());
    QVERIFY2(QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:\\d+\\n$")).match(line).hasMatch(),
             qPrintable(line));
    server.terminate(); // systemd stops it with SIGTERM
    // After SIGTERM the server must exit normally with code 0; a crash or a nonzero code fails the
    // test.
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
}

// ---------------------------------------------------------------- the installed program

void TestInstall::installedProgramKeepsItsFilesInHome_data()
{
    QTest::addColumn<bool>("unprivileged");
    // Root may write the read-only tree, so the installed layout alone keeps
    // it clean; an unprivileged user meets the permissions too.
    QTest::newRow("as this user") << false;
    QTest::newRow("as an unprivileged user") << true;
}

// Starts the staged program with a temporary HOME and a read-only tree, then checks where it
// wrote, and that it wrote nothing in the tree.
void TestInstall::installedProgramKeepsItsFilesInHome()
{
    QFETCH(bool, unprivileged);
    // getpwnam gives null when there is no such user, which the skip below checks before nobody is
    // used.
    const passwd *nobody = getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Only the unprivileged row needs these; the other row always runs.
    if (unprivileged && (geteuid() != 0 || setpriv.isEmpty() || !nobody))
        QSKIP("needs root, setpriv (util-linux) and the user nobody to start the program as another user");

    QTemporaryDir home;
    QVERIFY(home.isValid());
    // HOME/.config is where the program looks once XDG_CONFIG_HOME is removed from its environment
    // below.
    const QString config = home.filePath(QStringLiteral(".config/tallyra-sdk-test/System.ini"));
    // Advanced mode writes log files; the program reads this from the user's config home or not at all.
    QVERIFY(writeBytes(config, "[Main]\r\nItemID=1\r\n[Language]\r\nActive=English.ini\r\n"));
    // Qt expects the runtime folder to be private to its owner, so it gets mode 0700.
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("run"))));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The whole temporary HOME is handed to nobody, so the program running as nobody can write its
    // config, data and runtime folders.
    if (unprivileged) {
        const Run own = run(QStringLiteral("chown"), {QStringLiteral("-R"),
                                                      QStringLiteral("%1:%2").arg(nobody->pw_uid).arg(nobody->pw_gid),
                                                      home.path()});
        QVERIFY2(own.code == 0, qPrintable(own.err));
    }

    // The guard restores write permission even when a QVERIFY returns early; the snapshot is taken
    // after locking, so only changes made by the program count.
    setWritable(staged(QString()), false);
    const auto writable = qScopeGuard([this]() { setWritable(staged(QString()), true); });
    const auto before = snapshot(stage_.path());

    // HOME points at the temporary folder, and the XDG homes are removed so they are worked out
    // from HOME; offscreen needs no display, and messages go to stderr so they can be checked.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALLYRA_MESSAGE_SINK"), QStringLiteral("stderr"));
    const QString exe = staged(QStringLiteral("bin/tallyra-sdk-test"));
    QProcess program;
    program.setProcessEnvironment(env);
    // A relative path written by the program would land in the temporary HOME, not in the staged
    // tree.
    program.setWorkingDirectory(home.path());
    // setpriv sets the real and effective user and group to nobody and drops supplementary groups
    // before the program starts; "--" ends its own options.
    if (unprivileged)
        program.start(setpriv, {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                QStringLiteral("--clear-groups"), QStringLiteral("--"), exe});
    else
        program.start(exe, {});
    QVERIFY(program.waitForStarted());

    // The start-up connects and logs it: a log file appears in the user's data home.
    const QString data = home.filePath(QStringLiteral(".local/share/tallyra-sdk-test"));
    // Two polls of up to 30 seconds each: first that a log file exists, then that it records the
    // base coming online; the folder is listed again on every poll.
    QTRY_VERIFY_WITH_TIMEOUT(!fileNames(data + QStringLiteral("/RecordData")).isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(readText(data + QStringLiteral("/RecordData/") + fileNames(data + QStringLiteral("/RecordData")).first())
                                 .contains(QStringLiteral("BaseOnline: BaseId=1")),
                             30000);
    program.terminate(); // as the session ends: the program closes as its window does
    QVERIFY(program.waitForFinished(30000));
    // stderr is read after the process ends, for the failure messages and the check further down.
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(err));

    // Exactly one .log file, so the start-up and the closing went into the same log.
    const QStringList logs = fileNames(data + QStringLiteral("/RecordData"));
    QCOMPARE(logs.size(), 1);
    QVERIFY(logs.first().endsWith(QStringLiteral(".log")));
    const QString log = readText(data + QStringLiteral("/RecordData/") + logs.first());
    QVERIFY2(log.contains(QStringLiteral("  Create  \r\n")) && log.contains(QStringLiteral("Connect Base Success!")),
             qPrintable(log));
    // Closing saved the connection settings beside the ones the user had.
    const QString settings = readText(config);
    // Both the keys the user wrote beforehand and the [Connect] keys saved on closing must be
    // present.
    for (const char *line : {"ItemID=1", "Active=English.ini", "[Connect]", "BaseID=1", "Type=0"})
        QVERIFY2(settings.contains(QLatin1String(line)), qPrintable(settings));
    // The sample data files were copied for the user, who may edit them.
    QCOMPARE(fileNames(data + QStringLiteral("/DownloadData")),
             fileNames(QStringLiteral(TALLYRA_SOURCE_DIR "/data/DownloadData")));
    // The copy equals the shipped file and has its owner's write bit, so it is not read-only like
    // the installed tree.
    const QString vote = data + QStringLiteral("/DownloadData/VoteRule.ini");
    QCOMPARE(readBytes(vote), readBytes(QStringLiteral(TALLYRA_SOURCE_DIR "/data/DownloadData/VoteRule.ini")));
    QVERIFY(QFileInfo(vote).permissions() & QFile::WriteOwner);
    if (unprivileged) {
        // As nobody, the files the program made belong to nobody, not to the root running the
        // test.
        QCOMPARE(QFileInfo(config).ownerId(), nobody->pw_uid);
        QCOMPARE(QFileInfo(vote).ownerId(), nobody->pw_uid);
    }
    // A message on stderr naming System.ini or RecordData would mean the program complained about
    // one of these.
    QVERIFY2(!err.contains(QStringLiteral("System.ini")) && !err.contains(QStringLiteral("RecordData")), qPrintable(err));

    // Nothing beside the program or in the shared folder was written.
    QCOMPARE(snapshot(stage_.path()), before);
}

// Runs the program's own code in this test process: the XDG variables are set here, and the guard
// unsets them and points ExePath back at the system temp folder.
void TestInstall::installedWindowsReadTheUsersFilesFirst()
{
    QTemporaryDir home;
    const QString configHome = home.filePath(QStringLiteral("config"));
    const QString dataHome = home.filePath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    // Guards end in reverse order, so the windows guard further down runs before this one restores
    // the environment.
    const auto restore = qScopeGuard([]() {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        SetExePath(QDir::tempPath());
    });
    const auto before = snapshot(stage_.path());

    // With the one-argument form on the staged bin folder, the user folders are chosen; the stage
    // can still be written here, so this matches the "installed, root can write bin" row.
    const DataFolders folders = ChooseDataFolders(staged(QStringLiteral("bin")));
    QVERIFY(folders.userFolders);
    QCOMPARE(folders.sharedData, staged(QStringLiteral("share/tallyra-sdk-test/")));
    QCOMPARE(folders.systemIni, configHome + QStringLiteral("/tallyra-sdk-test/System.ini"));
    const QString user = dataHome + QStringLiteral("/tallyra-sdk-test/");
    QCOMPARE(folders.exePath, user);

    // The user's own English pack; the Chinese one only ships.
    QByteArray english = readBytes(staged(QStringLiteral("share/tallyra-sdk-test/Language/English.ini")));
    // Checked first, so the replace below cannot silently do nothing.
    QVERIFY(english.contains("\nbtnStartDownload.Caption=Start download"));
    english.replace("\nbtnStartDownload.Caption=Start download", "\nbtnStartDownload.Caption=Send to keypads");
    // The user's pack is written before UseDataFolders, so it exists when the program reads its
    // language files.
    QVERIFY(writeBytes(user + QStringLiteral("Language/English.ini"), english));
    QVERIFY(writeBytes(folders.systemIni, "[Language]\r\nActive=English.ini\r\n"));

    // Sets the program-wide ExePath and SystemIniPath and copies the shipped DownloadData into the
    // user's folder.
    UseDataFolders(folders);
    QCOMPARE(ExePath, user);
    QCOMPARE(SystemIniPath.Path, folders.systemIni);
    QCOMPARE(fileNames(user + QStringLiteral("DownloadData")), fileNames(QStringLiteral(TALLYRA_SOURCE_DIR "/data/DownloadData")));
    // First use only: the user's changes and removals stay.
    QVERIFY(writeBytes(user + QStringLiteral("DownloadData/VoteRule.ini"), "[Info]\r\nTableType=9\r\n"));
    QVERIFY(QFile::remove(user + QStringLiteral("DownloadData/Homework.ini")));
    // The second call must keep the edited VoteRule.ini and must not bring back the removed
    // Homework.ini.
    UseDataFolders(folders);
    QCOMPARE(readBytes(user + QStringLiteral("DownloadData/VoteRule.ini")), QByteArray("[Info]\r\nTableType=9\r\n"));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("DownloadData/Homework.ini")));

    QStringList messages;
    // Every message the program shows is collected; the test expects none at the end.
    SetMessageSink([&messages](const QString &text) { messages.append(text); });
    CreateWindows();
    const auto windows = qScopeGuard([]() {
        DestroyWindows();
        SetMessageSink({});
    });
    frmMain->show();
    // The caption comes from the user's edited English pack; btnClear, left unedited, keeps the
    // text of the copied pack.
    QCOMPARE(frmMain->btnStartDownload->text(), QStringLiteral("Send to keypads"));
    QCOMPARE(frmMain->findChild<QPushButton *>(QStringLiteral("btnClear"))->text(), QStringLiteral("Clear data"));
    // Entry 0 is the Chinese pack, shown by the caption that follows; choosing it also writes the
    // choice to the user's System.ini.
    AppFixture::choose(frmMain->cbbSelectLanguage, 0);
    QCOMPARE(frmMain->btnStartDownload->text(), QStringLiteral("开始下载")); // the shipped Chinese pack
    QVERIFY(readText(folders.systemIni).contains(QStringLiteral("Active=Chinese.ini")));

    // The data file of each kind: the user's copy, or the shipped one the user removed.
    auto *homework = frmMain->findChild<QWidget *>(QStringLiteral("tsHomework"));
    QVERIFY(homework);
    // Switches to the Homework tab so cbbSelectFile lists the homework files.
    frmMain->pgcAppDemo->setCurrentIndex(frmMain->pgcAppDemo->indexOf(homework));
    AppFixture::choose(frmMain->cbbSelectFile, 0);
    // Homework.ini was removed from the user's folder, so entry 0 falls back to the shipped copy,
    // while entry 1 is the user's own.
    QCOMPARE(frmMain->btnDownloadFile->text(), staged(QStringLiteral("share/tallyra-sdk-test/DownloadData/Homework.ini")));
    AppFixture::choose(frmMain->cbbSelectFile, 1);
    QCOMPARE(frmMain->btnDownloadFile->text(), user + QStringLiteral("DownloadData/HomeworkAnswer.ini"));

    // The browse button opens the dialog in the user's DownloadData.
    QToolButton *browse = nullptr;
    // Keeps the last visible QToolButton among the children.
    for (auto *b : frmMain->btnDownloadFile->findChildren<QToolButton *>())
        browse = b->isVisible() ? b : browse;
    QVERIFY(browse);
    // The click goes through the window at the button's centre, mapped into frmMain's coordinates,
    // so it takes the same path as a real click.
    QTest::mouseClick(frmMain->windowHandle(), Qt::LeftButton, {}, browse->mapTo(frmMain, browse->rect().center()));
    auto *dialog = frmMain->findChild<QFileDialog *>(QStringLiteral("dlgOpenDownloadData"));
    QVERIFY(dialog);
    // The dialog is found by its object name; reject() closes it before the checks that follow.
    QCOMPARE(dialog->directory().absolutePath(), user + QStringLiteral("DownloadData"));
    dialog->reject();

    QCOMPARE(messages, QStringList());
    // Nothing was shown to the user, and the staged tree is unchanged.
    QCOMPARE(snapshot(stage_.path()), before);
}

// ---------------------------------------------------------------- the Debian package

void TestInstall::debianPackage()
{
    // Builds the package with cpack into a temporary folder and checks its name, control fields,
    // scripts and contents.
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty())
        QSKIP("dpkg-deb is not installed: no Debian package to check (scripts/setup installs dpkg-dev)");
    const QString config = QStringLiteral(TALLYRA_BINARY_DIR "/CPackConfig.cmake");
    if (!QFileInfo::exists(config))
        QSKIP("the package is made only when this is the top-level project");
    QTemporaryDir out;
    // Ten minutes for cpack; -B sends the package into the temporary folder.
    const Run cpack = run(QStringLiteral(TALLYRA_CPACK_COMMAND),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"), config,
                           QStringLiteral("-B"), out.path()},
                          QProcessEnvironment::systemEnvironment(), 600000);
    QVERIFY2(cpack.code == 0, qPrintable(cpack.out + cpack.err));
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = out.filePath(debs.first());
    // Exactly one package, named package_version_architecture, with a four-part version.
    QVERIFY2(QRegularExpression(QStringLiteral("^tallyra-sdk-test_\\d+\\.\\d+\\.\\d+\\.\\d+_[a-z0-9]+\\.deb$"))
                 .match(debs.first()).hasMatch(),
             qPrintable(debs.first()));

    // -f prints only the named control fields, one "Field: value" line each.
    const Run fields = run(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Depends"),
                                     QStringLiteral("Recommends")});
    QCOMPARE(fields.code, 0);
    QVERIFY(fields.out.contains(QStringLiteral("Package: tallyra-sdk-test\n")));
    // Only the Depends line is kept, without its field name.
    const QString depends = fields.out.section(QStringLiteral("Depends: "), 1).section(QLatin1Char('\n'), 0, 0);
    for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6", "libc6",
                                "libstdc++6", "qt6-qpa-plugins", "fonts-wqy-microhei"})
        QVERIFY2(QRegularExpression(QStringLiteral("(^|, )%1( \\(|,|$)").arg(QRegularExpression::escape(QLatin1String(package))))
                     .match(depends).hasMatch(),
                 qPrintable(QLatin1String(package) + QStringLiteral(" missing in: ") + depends));
    QVERIFY(fields.out.contains(QStringLiteral("Recommends: xdg-utils")));

    // No maintainer script: installing enables no unit and starts nothing.
    const Run info = run(dpkgDeb, {QStringLiteral("--info"), deb});
    QCOMPARE(info.code, 0);
    // --info lists the control members; none of the maintainer script names may appear.
    for (const char *script : {"preinst", "postinst", "prerm", "postrm"})
        QVERIFY2(!info.out.contains(QLatin1String(script)), qPrintable(info.out));

    // The same files as the install rules give, owned by root.
    const Run contents = run(dpkgDeb, {QStringLiteral("--contents"), deb});
    QCOMPARE(contents.code, 0);
    QSet<QString> files;
    for (const QString &line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // In each listed line the second field is owner/group, which must be root/root for folders
        // and files alike.
        QVERIFY2(line.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty) == QLatin1String("root/root"), qPrintable(line));
        // Lines starting with '-' are regular files; other entries are skipped.
        if (!line.startsWith(QLatin1Char('-')))
            continue; // folders
        // The sixth field is the path; mid(2) drops the leading "./", so the paths take
        // expectedFiles' form.
        const QString path = line.section(QLatin1Char(' '), 5, 5, QString::SectionSkipEmpty);
        files.insert(path.mid(2)); // "./usr/..."
    }
    QCOMPARE(files, expectedFiles());

    // The unit inside names the package's program.
    const QString unpacked = out.filePath(QStringLiteral("root"));
    // The package is extracted to read the unit and run the packaged server.
    const Run extract = run(dpkgDeb, {QStringLiteral("-x"), deb, unpacked});
    QCOMPARE(extract.code, 0);
    // The trailing space requires arguments after the program path.
    QVERIFY(readText(unpacked + QStringLiteral("/usr/lib/systemd/user/tallyra-basestation.service"))
                .contains(QStringLiteral("\nExecStart=/usr/bin/tallyra-basestation ")));
    const Run version = run(unpacked + QStringLiteral("/usr/bin/tallyra-basestation"), {QStringLiteral("--version")});
    QCOMPARE(version.code, 0);
    // The output must begin with the program's name and a space.
    QVERIFY(version.out.startsWith(QStringLiteral("tallyra-basestation ")));
}

// QTEST_MAIN creates a QApplication when Qt Widgets is in use, which
// installedWindowsReadTheUsersFilesFirst needs for its windows.
QTEST_MAIN(TestInstall)
#include "tst_install.moc"
