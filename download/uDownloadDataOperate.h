#pragma once
// Download data files: INI-style text files in DownloadData/ whose item
// sections become the string tables of the SDK download operations.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class IShell;

// Reader of one download data file. It has rules of its own, not those of
// the settings file:
// - every line is stripped of blanks and control characters at both ends;
//   empty lines and lines beginning with ";" are ignored;
// - "[name]" starts a section (the name stripped again); lines before the
//   first section are ignored; of two sections with the same name only the
//   first is read;
// - any other line is an entry: name before the first "=", value after it,
//   both stripped (a line without "=" is an entry with that name and an
//   empty value); entries keep their order;
// - section and key names compare without regard to case; a lookup by key
//   name gives the first entry of that name;
// - a missing or unreadable file reads as empty; a file larger than
//   MaxFileSize is not read (tooLarge());
// - encoding: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE;
//   without one, text that is valid UTF-8 is UTF-8 and anything else is
//   GB18030 (Latin-1 where the Qt build has no GB18030 codec, so that no
//   byte is lost).
class TDownloadFile {
public:
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    struct Entry {
        // Positions in the decoded text; the file is at most 64 MiB, so
        // 32 bits suffice and keep an entry at 16 bytes.
        qint32 namePos = 0, nameLen = 0;
        qint32 valuePos = 0, valueLen = 0;
    };
    // A section's entries are consecutive in one list for the whole file.
    struct Section {
        qint32 first = 0;
        qint32 count = 0;
        bool isEmpty() const { return count == 0; }
    };

    explicit TDownloadFile(const QString &path);

    bool tooLarge() const { return tooLarge_; }
    qint64 fileSize() const { return fileSize_; }

    // nullptr when the file has no such section.
    const Section *section(QStringView name) const;
    // Item section n ("Item" + n in decimal), nullptr when absent.
    const Section *item(int n) const;

    // Value of the first entry named key, or a null string when absent.
    QString value(QStringView sectionName, QStringView key) const;
    // The values of a section in entry order, each looked up by its key name
    // (a repeated name repeats the value of its first entry), into `out`.
    void values(const Section &section, QList<QStringView> &out) const;

    const Entry &entry(const Section &s, qsizetype i) const { return entries_[size_t(s.first + i)]; }
    QStringView name(const Entry &e) const { return QStringView(text_).sliced(e.namePos, e.nameLen); }
    QStringView value(const Entry &e) const { return QStringView(text_).sliced(e.valuePos, e.valueLen); }

private:
    void parse();

    QString text_;
    std::vector<Entry> entries_;
    QList<Section> sections_;
    QHash<QString, int> byName_; // other sections: lower-case name -> index in sections_
    QList<int> items_;           // item sections: number -> index in sections_, -1 when absent
    qint64 fileSize_ = 0;
    bool tooLarge_ = false;
};

// Turns download data files and texts into the tables the SDK download
// operations take. Holds no state between calls: the dispatcher makes one
// per start of a download.
class TDownloadOperate {
public:
    // Item counts above this are refused: no keypad table is that long, and
    // a typo must not build millions of rows.
    static constexpr int MaxItemNum = 65535;
    // Cells the table may hold beyond the values the file supplies: rows
    // padded to the width of the last item section, and the empty rows of
    // missing sections. Keeps a small file from asking for gigabytes of
    // empty cells.
    static constexpr qint64 MaxPaddingCells = 1 << 20;

    // Message texts come from the shell's LangMsg; without a shell, from the
    // active language pack on disk.
    explicit TDownloadOperate(const IShell *shell = nullptr);
    explicit TDownloadOperate(std::function<QString(const QString &key)> langMsg);

    // Rows of item sections 1..ItemNum, each as wide as the last item
    // section; "\r\n" (backslash r backslash n) in a value becomes a line
    // break. ItemNum 0, negative or not a number: no table and no message;
    // above MaxItemNum, or its last section missing or empty: a message and
    // no table; in both cases System.ini stays as it was. A row whose section has more entries than the last one keeps
    // only the first entries that fit: the width is fixed by the last
    // section, nothing is written outside the table.
    QList<QStringList> ConvertIniToArray2(const QString &filePath);
    // The first value of each item section 1..ItemNum, unchanged. Throws
    // EConvertError when a section below the last is missing or empty.
    QStringList ConvertIniToArray(const QString &filePath);
    // One element per line (CR, LF or CR LF); a final break adds nothing.
    QStringList ConvertStrToArray(const QString &Value);
    // Each "name=default" line gets the value of that name in section Info,
    // or keeps its default.
    void LoadParam(const QString &filePath, QStringList &ListParam);

    // The value of line `name` of a LoadParam list as a decimal integer; a
    // value that is not one, or a missing line, reads as 0.
    static int ParamInt(const QStringList &list, const QString &name);

private:
    // Records the table size in System.ini [Main] as the statistics grid
    // reads it: TableType 1, 2, 3, 4, 8 -> ItemNum; 9 -> RuleNum (low 8 bits).
    void SaveItemNum(int TableType, int ItemNum);

    // TableType and ItemNum of the file; false when there is no table to
    // build (a message has been shown where the operator needs one).
    bool readHeader(const TDownloadFile &file, int *tableType, int *itemNum);
    QString message(const QString &key, const QString &fallback) const;

    std::function<QString(const QString &)> langMsg_;
};
