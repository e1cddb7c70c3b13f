/*
 * Loads an INI file into a list of lines that keep their raw bytes and line breaks. It then builds
 * a case-insensitive index of sections and keys over those lines, and writes edits back into them
 * so that save() reproduces everything else unchanged. The constructor runs parse() then
 * rebuildIndex(); readers consult only the index through find(). writeString() either rewrites a
 * key's line in place or inserts new lines and rebuilds the index, because insertion shifts the
 * line numbers the index stores. save() joins the BOM, raw bytes and breaks and replaces the file
 * through QSaveFile.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

namespace {

// parse() strips this prefix and sets m_hasBom; save() writes it again only when that flag is set.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// The trimmed text serves parsing only; the untrimmed bytes stay in Line::raw so saving can
// reproduce them.
QString decodeLine(const QByteArray &raw)
{
    // Invalid sequences become U+FFFD; NUL bytes are kept as characters.
    return QString::fromUtf8(raw).trimmed();
}

// Trimmed, one pair of enclosing quotes removed, cut to the maximum length.
QString processValue(QStringView v)
{
    v = v.trimmed();
    // A lone " stays, since the size check needs two characters, and only one pair is removed, so
    // ""x"" reads as "x".
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.sliced(1, v.size() - 2);
    if (v.size() > IniFile::MaxValueLength) {
        qsizetype n = IniFile::MaxValueLength;
        // Example: if the character at index 2046 starts a surrogate pair, 2046 characters are
        // kept instead of 2047.
        if (v.at(n - 1).isHighSurrogate()) // do not leave half a character behind
            --n;
        v = v.first(n);
    }
    return v.toString();
}

// Written names and values must stay on one line.
QString singleLine(QString s)
{
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Quotes a value only where reading it back would otherwise change it.
QString encodeValue(const QString &value)
{
    // Reading strips one pair of quotes and trims, so an already enclosed value gets another pair
    // ("a" is written as ""a"" and reads back as "a"), and " x" is written quoted to keep its
    // space.
    const bool enclosed = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
    if (enclosed || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace())))
        return u'"' + value + u'"';
    return value;
}

bool parseInteger(QStringView s, int *out)
{
    s = s.trimmed();
    bool negative = false;
    // The sign comes before the hex prefix, so "-0x10" gives -16 while "0x-10" fails.
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.sliced(1);
    }
    int base = 10;
    // size > 2 requires a digit after the prefix; "0x" alone stays decimal and then fails at the
    // 'x'.
    if (s.size() > 2 && s.at(0) == u'0' && (s.at(1) == u'x' || s.at(1) == u'X')) {
        base = 16;
        s = s.sliced(2);
    }
    if (s.isEmpty())
        return false;

    // The limit is INT_MAX + 1 so the magnitude of INT_MIN survives the loop: "-2147483648"
    // accumulates 2147483648 and fits once negated, while "2147483648" is rejected by the range
    // check below.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 acc = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return false;
        acc = acc * base + digit;
        // Checking after each digit keeps the 64-bit accumulator from overflowing on long digit
        // strings.
        if (acc > limit)
            return false;
    }
    if (negative)
        acc = -acc;
    if (acc > std::numeric_limits<int>::max() || acc < std::numeric_limits<int>::min())
        return false;
    *out = int(acc);
    return true;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    // An unopenable file leaves no lines, so every read yields its default and the first write
    // creates the only content save() will produce.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        parse(file.readAll());
    // Runs even without data so that the nameless section exists.
    rebuildIndex();
}

void IniFile::parse(const QByteArray &data)
{
    qsizetype pos = 0;
    if (data.startsWith(Utf8Bom)) {
        m_hasBom = true;
        pos = Utf8Bom.size();
    }
    // Breaks are LF, CRLF or a lone CR. No UTF-8 sequence contains these bytes,
    // so splitting before decoding is safe.
    const qsizetype size = data.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        Line line;
        line.raw = data.sliced(pos, end - pos);
        // Example: "a\r\nb" yields a line "a" with eol "\r\n" and a line "b" with an empty eol; a
        // trailing break adds no empty last line.
        if (end < size) {
            const qsizetype breakLen = (data.at(end) == '\r' && end + 1 < size && data.at(end + 1) == '\n') ? 2 : 1;
            line.eol = data.sliced(end, breakLen);
            end += breakLen;
        }
        line.text = decodeLine(line.raw);
        m_lines.append(std::move(line));
        pos = end;
    }
}

void IniFile::rebuildIndex()
{
    m_sections.clear();
    // Lines before the first header form the nameless section.
    m_sections.insert(QString(), Section());
    QString current;
    bool firstOccurrence = true; // appends go to the first section of a name only

    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &text = m_lines.at(i).text;
        if (text.isEmpty())
            continue;
        if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            // The '[' sits at 0, so close > 0 only means a ']' exists; "[]" maps to the nameless
            // section, and a '[' line without ']' falls through as an ordinary line.
            if (close > 0) {
                current = text.sliced(1, close - 1).trimmed().toLower();
                // A repeated header re-enters the existing section: keys not yet present are added
                // there, but insertAfter stays with the first occurrence.
                firstOccurrence = !m_sections.contains(current);
                if (firstOccurrence) {
                    Section s;
                    s.insertAfter = i;
                    m_sections.insert(current, s);
                }
                continue;
            }
        }
        Section &sec = m_sections[current];
        if (firstOccurrence)
            sec.insertAfter = i;
        if (text.startsWith(u';'))
            continue;
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = text.first(eq).trimmed().toLower();
        // Skipping a known key makes the first occurrence win.
        if (key.isEmpty() || sec.keys.contains(key))
            continue;
        // Everything after the first '=' is the value, further '=' characters included.
        sec.keys.insert(key, Entry{processValue(QStringView(text).sliced(eq + 1)), i});
    }
}

const IniFile::Entry *IniFile::find(const QString &section, const QString &key) const
{
    // Names are normalised exactly as rebuildIndex() stored them.
    const auto sec = m_sections.constFind(section.trimmed().toLower());
    if (sec == m_sections.cend())
        return nullptr;
    const auto entry = sec->keys.constFind(key.trimmed().toLower());
    return entry == sec->keys.cend() ? nullptr : &*entry;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = find(section, key);
    return e ? e->value : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = find(section, key);
    int value;
    // Example: "0x1F" gives 31; "abc" or an absent key gives def.
    return e && parseInteger(e->value, &value) ? value : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    const Entry *e = find(section, key);
    int value;
    // Example: "2" is true, "0x0" false, "yes" yields def.
    return e && parseInteger(e->value, &value) ? value != 0 : def;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QHash<QString, QString> IniFile::section(const QString &section) const
{
    QHash<QString, QString> result;
    const auto sec = m_sections.constFind(section.trimmed().toLower());
    if (sec == m_sections.cend())
        return result;
    result.reserve(sec->keys.size());
    for (auto it = sec->keys.cbegin(); it != sec->keys.cend(); ++it)
        result.insert(it.key(), it->value);
    return result;
}

QByteArray IniFile::lineBreak() const
{
    // The first line with a break decides; files using lone CR get LF, and files with no break at
    // all get CRLF.
    for (const Line &line : m_lines) {
        if (!line.eol.isEmpty())
            return line.eol == "\r\n" ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    }
    return QByteArrayLiteral("\r\n");
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Breaks become spaces before trimming, so a name "a\n" is stored as "a".
    const QString sectionName = singleLine(section).trimmed();
    const QString keyName = singleLine(key).trimmed();
    const QString encoded = encodeValue(singleLine(value));
    const QString sectionLower = sectionName.toLower();
    const QString keyLower = keyName.toLower();

    auto makeLine = [](const QString &text, const QByteArray &eol) {
        Line line;
        line.raw = text.toUtf8();
        line.eol = eol;
        line.text = decodeLine(line.raw);
        return line;
    };

    const auto sec = m_sections.find(sectionLower);
    if (sec != m_sections.end()) {
        const auto entry = sec->keys.find(keyLower);
        if (entry != sec->keys.end()) {
            // Rewrite the first occurrence in place, keeping the key's spelling.
            Line &line = m_lines[entry->line];
            const QString text = line.text;
            // Indexed lines always contain '=', so the original spelling of the key is kept.
            const QString spelling = text.first(text.indexOf(u'=')).trimmed();
            line = makeLine(spelling + u'=' + encoded, line.eol);
            // Patched directly because no line numbers moved; the stored value is what a fresh
            // read would produce.
            entry->value = processValue(encoded);
            return;
        }
    }

    const QByteArray eol = lineBreak();
    if (sec != m_sections.end()) {
        // insertAfter -1 (nothing before the first header) gives 0 and inserts at the top; the
        // guard avoids touching line -1.
        const int at = sec->insertAfter + 1;
        // A last line without a break would otherwise run into the new line.
        if (at > 0 && m_lines[at - 1].eol.isEmpty())
            m_lines[at - 1].eol = eol;
        m_lines.insert(at, makeLine(keyName + u'=' + encoded, eol));
    } else {
        if (!m_lines.isEmpty()) {
            if (m_lines.last().eol.isEmpty())
                m_lines.last().eol = eol;
            if (!m_lines.last().text.isEmpty()) // blank line between sections
                m_lines.append(makeLine(QString(), eol));
        }
        m_lines.append(makeLine(u'[' + sectionName + u']', eol));
        m_lines.append(makeLine(keyName + u'=' + encoded, eol));
    }
    // Insertion shifted later lines; rebuilding also moves insertAfter onto the new line, so the
    // next append lands after it.
    rebuildIndex();
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save(QString *error)
{
    QByteArray out;
    if (m_hasBom)
        out += Utf8Bom;
    for (const Line &line : std::as_const(m_lines)) {
        out += line.raw;
        out += line.eol;
    }

    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

const QString &IniFile::path() const
{
    return m_path;
}
