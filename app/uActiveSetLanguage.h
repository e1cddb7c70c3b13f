#pragma once
// Language packs: INI files in the folder "Language" beside the program that
// replace the captions, item lists and memo texts of a window control by
// control, and hold the message texts (section "Message").
//
// A TLanguage lives for one SetLanguage call: it reads the active pack's name
// from the settings file and parses the pack once, on construction.

#include "app/IniFile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QComboBox;
class QWidget;

class TLanguage {
public:
    // Reads "Active" of section "Language" in the settings file (default
    // "Chinese.ini") and the pack. Selects item 0 of the main window's
    // cbbSelectLanguage when the name is exactly "Chinese.ini", else item 1;
    // its change handler does not run.
    TLanguage();
    // As above, with the combo box to select (nullptr: none).
    explicit TLanguage(QComboBox *languageSelector);

    // The active pack's file name, as the settings file gives it.
    const QString &ActiveFile() const { return active_; }
    // "Language/" + ActiveFile() under ExePath, or the shipped pack (DataFilePath).
    const QString &PackPath() const { return pack_.path(); }

    // Applies the pack to every translatable control of the window (its
    // embedded windows are windows of their own and are left out). A control
    // the pack does not name keeps its text; a missing pack changes nothing.
    void SetActiveLanguage(QWidget *frmName) const;

    // The text of msgName in section "Message", or an empty text.
    QString getMsgByName(const QString &msgName) const;
    // Every text of section "Message", keyed by lower-case name.
    const QHash<QString, QString> &Messages() const { return messages_; }

    // One translatable control of a window: its pack section and key.
    struct Entry {
        QString section; // "TLabel", "TCheckBox", "TButton", "TRzBitBtn", "TRzTabSheet", "TComboBox", "TGroupBox", "TMemo"
        QString key;     // component name + ".Caption", ".Items" or ".Text"
        QWidget *control = nullptr;
    };
    // The translatable controls of a window in creation order, without the
    // labels whose text the program sets at run time.
    static QList<Entry> TranslatableEntries(QWidget *window);

    // Controls whose text the program sets at run time: they have no pack entry.
    // Besides the fixed names, any control with the dynamic property
    // "runtimeText" set to true counts.
    static const QSet<QString> &RuntimeTextNames();
    static bool HasRuntimeText(const QWidget *control);

private:
    // The value of key in a section of the pack, or nullptr when it has none.
    const QString *lookup(const QString &section, const QString &key) const;

    QString active_;
    IniFile pack_;
    QHash<QString, QHash<QString, QString>> sections_; // by section name as the table spells it
    QHash<QString, QString> messages_;
};
