#pragma once
// Reader/writer for the INI ("profile") files of the tool: the settings file
// System.ini and the language packs.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Reads the whole file once on construction and keeps every line as raw bytes,
// so that save() writes back everything it did not change byte for byte
// (comments, unknown lines, other sections, undecodable bytes).
//
// Section and key names match without regard to case; where a key repeats,
// also across duplicated sections, the first occurrence wins. Values are
// trimmed, lose one pair of enclosing double quotes and are cut at
// MaxValueLength characters.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key,
                       const QString &def = QString()) const;
    // A value that is not an integer ("12", " -7 ", "+3", "0x1F") or does not
    // fit in 32 bits yields def.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Integer values: non-zero is true, zero false; anything else yields def.
    bool readBool(const QString &section, const QString &key, bool def) const;
    bool hasKey(const QString &section, const QString &key) const;
    // All values of a section keyed by lower-case key name (first value wins).
    QHash<QString, QString> section(const QString &section) const;

    // Writes change the in-memory file; save() puts them on disk.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Writes the file atomically. On failure returns false and sets *error.
    bool save(QString *error = nullptr);

    const QString &path() const;

private:
    struct Line {
        QByteArray raw;  // bytes without the line break, kept for saving
        QByteArray eol;  // "\r\n", "\n", "\r" or empty for a last line without break
        QString text;    // raw decoded and trimmed, for parsing
    };
    struct Entry {
        QString value;
        int line = -1;
    };
    struct Section {
        int insertAfter = -1; // last non-blank line of its first occurrence; -1: top of file
        QHash<QString, Entry> keys; // by lower-case key name
    };

    void parse(const QByteArray &data);
    void rebuildIndex();
    const Entry *find(const QString &section, const QString &key) const;
    QByteArray lineBreak() const;

    QString m_path;
    bool m_hasBom = false;
    QList<Line> m_lines;
    QHash<QString, Section> m_sections; // by lower-case section name
};
