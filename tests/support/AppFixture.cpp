/*
 * Gives each test a temporary application folder (an optional System.ini, the language packs and
 * the download data), points the program's exe path and message sink at it, and builds and tears
 * down the main windows. Tests then drive those windows with simulated mouse and key input, and
 * settle() steps the simulation's clock by hand so that scheduled answers arrive. The free
 * functions work on frmMain, so they need windows made by create() first. A warning that names an
 * unregistered handler fails the running test.
 */
#include "AppFixture.h"

#include "app/LogListModel.h"
#include "sdk/sim/VirtualBus.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStyleOptionButton>

// Copies a folder tree recursively; a missing source does nothing, and QFile::copy leaves files
// that already exist at the target untouched.
static void copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return;
    QDir().mkpath(to);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

AppFixture::AppFixture(const char *systemIni, bool withLanguagePacks)
{
    QVERIFY2(dir_.isValid(), "temporary folder");
    if (systemIni)
        writeFile(QStringLiteral("System.ini"), QByteArray(systemIni));
    if (withLanguagePacks)
        copyTree(QStringLiteral(TALLYRA_SOURCE_DIR "/data/Language"), path(QStringLiteral("Language")));
    copyTree(QStringLiteral(TALLYRA_SOURCE_DIR "/data/DownloadData"), path(QStringLiteral("DownloadData")));
    // Runs after the copies, so the exe path names a folder that already holds the files placed
    // above.
    SetExePath(dir_.path());
    SetMessageSink([this](const QString &text) { messages.append(text); });
    // A misspelt handler name (the shell warns) fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(No handler is registered as|Start-up handler not in)")));
}

AppFixture::~AppFixture()
{
    // Windows go first, while the sink still collects into messages; the sink is cleared next
    // because its lambda captures this.
    destroy();
    SetMessageSink({});
    ResetClock();
}

QString AppFixture::path(const QString &relative) const
{
    // An empty path names the temporary folder itself.
    return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

void AppFixture::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QFile f(path(relative));
    QDir().mkpath(QFileInfo(f).absolutePath());
    // QVERIFY returns from this method on failure, so nothing is written and the test is marked
    // failed.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray AppFixture::readFile(const QString &relative) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void AppFixture::create(bool show)
{
    CreateWindows();
    if (show)
        frmMain->show();
}

void AppFixture::destroy()
{
    if (frmMain)
        DestroyWindows();
}

QStringList AppFixture::log() const
{
    // Without a main window the log is empty.
    return frmMain ? frmMain->StateModel()->lines() : QStringList();
}

QStringList AppFixture::logTexts() const
{
    QStringList out;
    const QStringList lines = log();
    // Walks the lines from the last to the first and keeps each one from its 14th character on.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        out.append(it->mid(13));
    return out;
}

QStringList AppFixture::takeMessages()
{
    QStringList m = messages;
    messages.clear();
    return m;
}

void AppFixture::settle(int ms)
{
    if (!frmMain)
        return;
    // Four rounds of events and clock steps: an answer scheduled in reply to one step is delivered
    // in a later round, so settle(250) advances 1000 virtual ms in all. The clock's previous
    // manual setting is restored afterwards.
    auto *bus = frmMain->baseConnection->simulation();
    const bool manual = bus->clock().isManual();
    bus->clock().setManual(true);
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        bus->clock().advance(ms);
        QCoreApplication::processEvents();
    }
    bus->clock().setManual(manual);
}

void AppFixture::choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which normally only user interaction does, so it is
    // emitted here for handlers connected to it.
    emit box->activated(index);
}

void AppFixture::click(QWidget *widget)
{
    // Pending layouts first: a page just shown gets its geometry.
    QCoreApplication::processEvents();
    QWidget *window = widget->window();
    QPoint at = widget->rect().center();
    // A check box answers on its box and caption only, not across its whole width.
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

void AppFixture::type(QWidget *widget, const QString &text)
{
    QWindow *window = widget->window()->windowHandle();
    // Key_unknown with text gives key events that carry only the character.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void AppFixture::key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
}

void demoMode(const QString &keyIds)
{
    auto *keys = frmMain->findChild<QLineEdit *>(QStringLiteral("edtBaseDemoKeyIDs"));
    auto *demo = frmMain->findChild<QCheckBox *>(QStringLiteral("chkBaseDemoMode"));
    if (!keys || !demo)
        qFatal("demo-mode controls missing");
    // Unchecking before checking makes the box change state even when it was already checked, with
    // the new key ids in place by then.
    demo->setChecked(false);
    keys->setText(keyIds);
    demo->setChecked(true);
}

QString lastJournal(const QString &prefix)
{
    const QStringList journal = frmMain->baseConnection->Journal();
    // Searches from the newest journal entry back.
    for (auto it = journal.crbegin(); it != journal.crend(); ++it) {
        if (it->startsWith(prefix))
            return *it;
    }
    return QString();
}

// ---------------------------------------------------------------- operator input

static QPoint inWindow(QWidget *w, QPoint at)
{
    return w->mapTo(w->window(), at);
}

static QWindow *handleOf(QWidget *w)
{
    QWidget *window = w->window();
    // qFatal aborts the test run when the widget cannot take input.
    if (!window->isVisible())
        qFatal("%s is not on a shown window", qPrintable(w->objectName()));
    if (!window->windowHandle())
        qFatal("window of %s has no handle", qPrintable(w->objectName()));
    window->activateWindow();
    // A window that does not become active only warns; the input is still sent.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window of %s did not become active", qPrintable(w->objectName()));
    return window->windowHandle();
}

static void mouseOn(QWidget *w, QPoint at, bool twice)
{
    QWindow *handle = handleOf(w);
    // A negative x means no point was given, so the widget's centre is used.
    if (at.x() < 0)
        at = w->rect().center();
    if (twice)
        QTest::mouseDClick(handle, Qt::LeftButton, {}, inWindow(w, at));
    else
        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow(w, at));
    QCoreApplication::processEvents();
}

void click(QWidget *w, QPoint at)
{
    mouseOn(w, at, false);
}

void doubleClick(QWidget *w, QPoint at)
{
    mouseOn(w, at, true);
}

void typeInto(QWidget *field, const QString &text)
{
    click(field);
    QWindow *handle = field->window()->windowHandle();
    // Selecting all first makes the typed text replace the field's contents.
    QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier); // replace what the field holds
    for (const QChar c : text)
        QTest::keyClick(handle, c.toLatin1());
    QCoreApplication::processEvents();
}

void pressKey(QWidget *w, Qt::Key key)
{
    QTest::keyClick(handleOf(w), key);
    QCoreApplication::processEvents();
}
