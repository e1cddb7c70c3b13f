#include "download/uDownloadDataOperate.h"

#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/PublicVariable.h"
#include "app/Shell.h"
#include "app/uActiveSetLanguage.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// Blanks and control characters, stripped at both ends of lines, names and values.
inline bool isBlank(char16_t c)
{
    return c <= 0x20 || c == 0x7F;
}

inline QStringView strip(QStringView v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b].unicode()))
        ++b;
    while (e > b && isBlank(v[e - 1].unicode()))
        --e;
    return v.sliced(b, e - b);
}

// A decimal integer with an optional sign that fits in 32 bits; anything
// else (empty, "abc", "12abc", overflow) is 0.
int toIntOrZero(QStringView s)
{
    s = strip(s);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.sliced(1);
    }
    if (s.isEmpty() || s.size() > 10)
        return 0;
    qint64 acc = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return 0;
        acc = acc * 10 + (c.unicode() - u'0');
    }
    if (negative)
        acc = -acc;
    if (acc > std::numeric_limits<int>::max() || acc < std::numeric_limits<int>::min())
        return 0;
    return int(acc);
}

// "Item" + decimal without leading zeros, in any case: the number, else -1.
int itemNumber(QStringView name)
{
    if (name.size() < 5 || name.size() > 9 || !name.startsWith(u"item", Qt::CaseInsensitive))
        return -1;
    const QStringView digits = name.sliced(4);
    if (digits.front() == u'0')
        return -1;
    int n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
        if (n > TDownloadOperate::MaxItemNum)
            return -1; // no table reaches it: an ordinary section
    }
    return n;
}

// Puts numbers in for "%1", "%2", ... where the text has them; a pack text
// without placeholders is shown as it stands.
QString withNumbers(QString text, std::initializer_list<qint64> numbers)
{
    int i = 0;
    for (const qint64 n : numbers)
        text.replace(u'%' + QString::number(++i), QString::number(n));
    return text;
}

QString decode(const QByteArray &bytes)
{
    const QByteArrayView data(bytes);
    const auto flags = QStringConverter::Flag::Stateless;
    if (data.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8, flags).decode(data.sliced(3));
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE, flags).decode(data.sliced(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE, flags).decode(data.sliced(2));

    QStringDecoder utf8(QStringConverter::Utf8, flags);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Files saved by Chinese editors without a mark are in the GB code page.
    QStringDecoder gb("GB18030", flags);
    if (gb.isValid())
        return gb.decode(data);
    return QString::fromLatin1(bytes);
}

} // namespace

// ---------------------------------------------------------------- TDownloadFile

TDownloadFile::TDownloadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // missing or unreadable: an empty file
    if (!file.isSequential() && file.size() > MaxFileSize) {
        fileSize_ = file.size();
        tooLarge_ = true;
        return;
    }
    {
        // Devices and pipes report no size: read one byte past the limit.
        const QByteArray bytes = file.read(MaxFileSize + 1);
        fileSize_ = bytes.size();
        if (bytes.size() > MaxFileSize) {
            tooLarge_ = true;
            return;
        }
        text_ = decode(bytes);
    } // the bytes are not needed beyond this point
    parse();
}

void TDownloadFile::parse()
{
    const QStringView all(text_);
    int current = -1; // section that receives entries; -1: none (before the first, or a repeat)

    auto processLine = [&](qsizetype from, qsizetype to) {
        const QStringView line = strip(all.sliced(from, to - from));
        if (line.isEmpty() || line.front() == u';')
            return;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            // Only the first section of a name is read.
            current = -1;
            const QStringView name = strip(line.sliced(1, line.size() - 2));
            const int n = itemNumber(name);
            if (n > 0) {
                if (n < items_.size() && items_.at(n) >= 0)
                    return;
                if (n >= items_.size()) {
                    if (n >= items_.capacity())
                        items_.reserve(std::max<qsizetype>(n + 1, items_.capacity() * 2));
                    items_.resize(n + 1, -1);
                }
                items_[n] = int(sections_.size());
            } else {
                const QString lower = name.toString().toLower();
                if (byName_.contains(lower))
                    return;
                byName_.insert(lower, int(sections_.size()));
            }
            current = int(sections_.size());
            sections_.append(Section{qint32(entries_.size()), 0});
            return;
        }
        if (current < 0)
            return;
        const qsizetype lineStart = line.data() - all.data();
        // Lines are short: a plain scan beats the library search's set-up.
        qsizetype eq = 0;
        while (eq < line.size() && line[eq] != u'=')
            ++eq;
        if (eq == line.size())
            eq = -1;
        const QStringView name = strip(eq < 0 ? line : line.first(eq));
        const QStringView value = eq < 0 ? QStringView() : strip(line.sliced(eq + 1));
        Entry e;
        e.namePos = qint32(name.data() - all.data());
        e.nameLen = qint32(name.size());
        e.valuePos = value.isNull() ? qint32(lineStart) : qint32(value.data() - all.data());
        e.valueLen = qint32(value.size());
        entries_.push_back(e);
        ++sections_[current].count;
    };

    // At most one entry per line, and an entry needs at least a few
    // characters: reserve for that, not for every (blank) line.
    entries_.reserve(std::min(size_t(std::count(all.begin(), all.end(), u'\n')) + 1, size_t(all.size() / 8) + 1));

    // Lines end at LF, CR LF or a lone CR (CR LF leaves an empty line between, which is skipped).
    const char16_t *p = all.utf16();
    const qsizetype size = all.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && p[end] != u'\n' && p[end] != u'\r')
            ++end;
        processLine(pos, end);
        pos = end + 1;
    }
}

const TDownloadFile::Section *TDownloadFile::section(QStringView name) const
{
    name = strip(name);
    const int n = itemNumber(name);
    if (n > 0)
        return item(n);
    const auto it = byName_.constFind(name.toString().toLower());
    return it == byName_.cend() ? nullptr : &sections_.at(*it);
}

const TDownloadFile::Section *TDownloadFile::item(int n) const
{
    if (n <= 0 || n >= items_.size() || items_.at(n) < 0)
        return nullptr;
    return &sections_.at(items_.at(n));
}

QString TDownloadFile::value(QStringView sectionName, QStringView key) const
{
    const Section *s = section(sectionName);
    if (!s)
        return QString();
    key = strip(key);
    for (qsizetype i = 0; i < s->count; ++i) {
        const Entry &e = entry(*s, i);
        if (name(e).compare(key, Qt::CaseInsensitive) == 0)
            return value(e).toString();
    }
    return QString();
}

void TDownloadFile::values(const Section &section, QList<QStringView> &out) const
{
    out.clear();
    out.reserve(section.count);
    // Item sections are short: a plain scan beats hashing. Long ones get a
    // hash so that a section of many entries stays linear.
    constexpr qsizetype ScanLimit = 16;
    if (section.count <= ScanLimit) {
        for (qsizetype i = 0; i < section.count; ++i) {
            const QStringView n = name(entry(section, i));
            qsizetype first = i;
            for (qsizetype j = 0; j < i; ++j) {
                const QStringView other = name(entry(section, j));
                if (other.size() == n.size() && other.compare(n, Qt::CaseInsensitive) == 0) {
                    first = j;
                    break;
                }
            }
            out.append(value(entry(section, first)));
        }
        return;
    }
    QHash<QString, QStringView> firstValue;
    firstValue.reserve(section.count);
    for (qsizetype i = 0; i < section.count; ++i) {
        const Entry &e = entry(section, i);
        const QString key = name(e).toString().toLower();
        auto it = firstValue.constFind(key);
        if (it == firstValue.cend())
            it = firstValue.insert(key, value(e));
        out.append(*it);
    }
}

// ---------------------------------------------------------------- TDownloadOperate

TDownloadOperate::TDownloadOperate(const IShell *shell)
{
    if (shell) {
        langMsg_ = [shell](const QString &key) { return shell->LangMsg(key); };
    } else {
        // The pack the shell loaded is the one named in the settings file.
        langMsg_ = [](const QString &key) {
            return TLanguage(static_cast<QComboBox *>(nullptr)).getMsgByName(key);
        };
    }
}

TDownloadOperate::TDownloadOperate(std::function<QString(const QString &key)> langMsg)
    : TDownloadOperate(static_cast<const IShell *>(nullptr))
{
    if (langMsg)
        langMsg_ = std::move(langMsg);
}

QString TDownloadOperate::message(const QString &key, const QString &fallback) const
{
    const QString text = langMsg_ ? langMsg_(key) : QString();
    return text.isEmpty() ? fallback : text; // never the bare key
}

bool TDownloadOperate::readHeader(const TDownloadFile &file, int *tableType, int *itemNum)
{
    if (file.tooLarge()) {
        ShowMessage(withNumbers(message(QStringLiteral("MsgDataFileTooLarge"),
                                        QStringLiteral("The data file is larger than %1 MB and was not read.")),
                                {TDownloadFile::MaxFileSize / (1024 * 1024)}));
        return false;
    }
    const QString info = QStringLiteral("Info");
    *tableType = toIntOrZero(file.value(info, u"TableType"));
    const QString itemText = strip(file.value(info, u"ItemNum")).toString();
    *itemNum = toIntOrZero(itemText);
    // A count of more digits than fit in 32 bits is still a count, only far too large.
    const bool hugeCount = *itemNum == 0 && !itemText.isEmpty()
                           && std::all_of(itemText.cbegin(), itemText.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })
                           && std::any_of(itemText.cbegin(), itemText.cend(), [](QChar c) { return c != u'0'; });
    if (*itemNum <= 0 && !hugeCount)
        return false; // no table: nothing to say
    if (hugeCount || *itemNum > MaxItemNum) {
        QString text = message(QStringLiteral("MsgItemNumTooLarge"),
                               QStringLiteral("The data file announces %1 items; at most %2 are allowed."));
        text.replace(QStringLiteral("%1"), hugeCount ? itemText : QString::number(*itemNum));
        ShowMessage(text.replace(QStringLiteral("%2"), QString::number(MaxItemNum)));
        return false;
    }
    const TDownloadFile::Section *last = file.item(*itemNum);
    if (!last || last->isEmpty()) {
        ShowMessage(message(QStringLiteral("MsgItemNumError"),
                            QStringLiteral("The data file has no entries for its last item (ItemNum).")));
        return false;
    }
    return true;
}

QList<QStringList> TDownloadOperate::ConvertIniToArray2(const QString &filePath)
{
    const TDownloadFile file(filePath);
    int tableType = 0, itemNum = 0;
    if (!readHeader(file, &tableType, &itemNum))
        return {};

    const qsizetype columns = file.item(itemNum)->count;
    // Every section present gets a row of its own; missing ones share one
    // empty row, but the SDK sends and journals each of their cells all the
    // same. Refuse a table that would be mostly padding.
    qint64 padding = 0;
    for (int r = 1; r <= itemNum; ++r) {
        const TDownloadFile::Section *s = file.item(r);
        const qsizetype present = s && !s->isEmpty() ? s->count : 0;
        padding += columns - std::min<qsizetype>(columns, present);
    }
    if (padding > MaxPaddingCells) {
        ShowMessage(withNumbers(message(QStringLiteral("MsgDownloadTableTooLarge"),
                                        QStringLiteral("The data file's table of %1 rows by %2 columns is too large: "
                                                       "its item sections are missing or much shorter than the last one.")),
                                {itemNum, columns}));
        return {};
    }

    SaveItemNum(tableType, itemNum);

    const QStringList emptyRow(columns);
    QList<QStringView> values;
    QList<QStringList> table;
    table.reserve(itemNum);
    for (int r = 1; r <= itemNum; ++r) {
        const TDownloadFile::Section *s = file.item(r);
        if (!s || s->isEmpty()) {
            table.append(emptyRow);
            continue;
        }
        // Entries beyond the last section's width have no column: dropped.
        file.values(*s, values);
        const qsizetype used = std::min(columns, values.size());
        QStringList row(columns);
        QString *cells = row.data();
        for (qsizetype c = 0; c < used; ++c) {
            const QStringView v = values.at(c);
            cells[c] = v.toString();
            if (std::find(v.begin(), v.end(), u'\\') != v.end())
                cells[c].replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        }
        table.append(std::move(row));
    }
    return table;
}

QStringList TDownloadOperate::ConvertIniToArray(const QString &filePath)
{
    const TDownloadFile file(filePath);
    int tableType = 0, itemNum = 0;
    if (!readHeader(file, &tableType, &itemNum))
        return {};

    // Check every section before recording anything: a failed conversion
    // leaves the previous record in place.
    for (int i = 1; i < itemNum; ++i) {
        const TDownloadFile::Section *s = file.item(i);
        if (!s || s->isEmpty()) {
            throw EConvertError(withNumbers(
                message(QStringLiteral("MsgItemSectionMissing"),
                        QStringLiteral("Item %1 of the data file is missing or empty; nothing was downloaded.")),
                {i}));
        }
    }

    SaveItemNum(tableType, itemNum);

    QStringList list;
    list.reserve(itemNum);
    for (int i = 1; i <= itemNum; ++i) {
        // The first entry is the first of its name: its own value.
        list.append(file.value(file.entry(*file.item(i), 0)).toString());
    }
    return list;
}

QStringList TDownloadOperate::ConvertStrToArray(const QString &Value)
{
    QStringList lines;
    const QStringView text(Value);
    qsizetype from = 0;
    const qsizetype size = text.size();
    while (from < size) {
        qsizetype end = from;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.sliced(from, end - from).toString());
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        from = end + 1;
    }
    return lines;
}

void TDownloadOperate::LoadParam(const QString &filePath, QStringList &ListParam)
{
    const TDownloadFile file(filePath);
    if (file.tooLarge())
        return; // the table conversion already told the operator; defaults stay
    const QString info = QStringLiteral("Info");
    for (QString &line : ListParam) {
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.first(eq);
        const QString value = file.value(info, name);
        if (!value.isNull())
            line = name + u'=' + value;
    }
}

int TDownloadOperate::ParamInt(const QStringList &list, const QString &name)
{
    const QStringView wanted = strip(name);
    for (const QString &line : list) {
        const qsizetype eq = line.indexOf(u'=');
        const QStringView lineName = strip(QStringView(line).first(eq < 0 ? line.size() : eq));
        if (lineName.compare(wanted, Qt::CaseInsensitive) == 0)
            return eq < 0 ? 0 : toIntOrZero(QStringView(line).sliced(eq + 1));
    }
    return 0;
}

void TDownloadOperate::SaveItemNum(int TableType, int ItemNum)
{
    QString key;
    switch (TableType & 0xFF) {
    case 1: case 2: case 3: case 4: case 8:
        key = QStringLiteral("ItemNum");
        break;
    case 9:
        key = QStringLiteral("RuleNum");
        break;
    default:
        return;
    }
    // A settings file that exists but cannot be read must not be rewritten
    // from nothing: that would drop every other setting.
    const QString path = SystemIniPath.Path;
    const QFileInfo fi(path);
    bool ok = !fi.exists();
    if (!ok && fi.isFile()) {
        QFile probe(path);
        ok = probe.open(QIODevice::ReadOnly);
    }
    if (ok) {
        IniFile ini(path);
        ini.writeInteger(QStringLiteral("Main"), key, ItemNum);
        ok = ini.save();
    }
    if (!ok)
        ShowMessage(message(QStringLiteral("MsgReadFileError"),
                            QStringLiteral("The settings file System.ini cannot be read or written.")));
}
