#pragma once
// A test's own program folder (System.ini, Language/, DownloadData/), the
// six windows created in it, and the messages that would have been boxes.

#include "app/LogListModel.h"
#include "app/uFMain.h"

#include <QComboBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class AppFixture {
public:
    // `systemIni`: the settings file's bytes (nullptr: no file).
    explicit AppFixture(const char *systemIni = nullptr, bool withLanguagePacks = true);
    ~AppFixture();

    QString path(const QString &relative = QString()) const;
    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;

    // CreateWindows(); with `show`, shows the main window (runs FormShow).
    void create(bool show = true);
    void destroy();

    // Lines of the message log, newest first.
    QStringList log() const;
    // Log lines without their "hh:mm:ss.zzz " prefix, oldest first.
    QStringList logTexts() const;
    // Messages shown since the last call (boxes routed to the sink).
    QStringList takeMessages();
    QStringList messages;

    // Runs the event loop until the SDK's event queue and the virtual base
    // station are quiet (simulated time advanced by `ms`).
    void settle(int ms = 50);

    template<typename T>
    T *find(const QString &name) const
    {
        T *w = frmMain ? frmMain->findChild<T *>(name) : nullptr;
        if (!w)
            qFatal("control %s not found", qPrintable(name));
        return w;
    }
    // Chooses item i as the operator does.
    static void choose(QComboBox *box, int index);

    // The operator's hand, through the widget's window as a desktop delivers
    // it (focus moves, fix-ups run): a click at the widget's centre, text
    // typed into the widget that has the focus, one key.
    static void click(QWidget *widget);
    static void type(QWidget *widget, const QString &text);
    static void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    QTemporaryDir dir_;
};

// Switches the virtual base station's demo mode on for `keyIds` through the
// connection page, as the operator does.
void demoMode(const QString &keyIds);

// The newest journal line that starts with `prefix` (empty when none).
QString lastJournal(const QString &prefix);

// Sends a download to `keyIds` and sends it again to the keypads whose
// copy failed (a demo keypad now and then fails its checksum), as an
// operator would, until every keypad has it. `send` starts the download
// for a keypad list; `failed` reads the object's error list afterwards.
template<typename Send, typename Failed>
void downloadToAll(AppFixture &app, QString keyIds, Send send, Failed failed)
{
    for (int round = 0; round < 10 && !keyIds.isEmpty(); ++round) {
        QCOMPARE(send(keyIds), QStringLiteral("0"));
        app.settle(3000);
        keyIds = failed();
    }
    QVERIFY2(keyIds.isEmpty(), qPrintable(keyIds));
}

// Operator input through the window, as on a desktop: the events go to the
// shown window's handle, so focus moves and the controls' fix-ups run.
// `at` is a point of `w` (default: its centre).
void click(QWidget *w, QPoint at = QPoint(-1, -1));
void doubleClick(QWidget *w, QPoint at = QPoint(-1, -1));
// Clicks into `field`, selects what it holds and types `text` (Latin-1) key by key.
void typeInto(QWidget *field, const QString &text);
void pressKey(QWidget *w, Qt::Key key);
