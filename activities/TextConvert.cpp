#include "activities/TextConvert.h"

#include "app/Controls.h"

static bool isHexDigit(QChar c, int *digit)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        *digit = u - '0';
    else if (u >= 'a' && u <= 'f')
        *digit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        *digit = u - 'A' + 10;
    else
        return false;
    return true;
}

std::optional<int> ParseInteger(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    if (hex) {
        // Hexadecimal covers the full 32 bits; the pattern is taken as it stands.
        for (; i < n; ++i) {
            int d = 0;
            if (!isHexDigit(text.at(i), &d))
                return std::nullopt;
            value = value * 16 + d;
            if (value > 0xFFFFFFFFLL)
                return std::nullopt;
        }
        const quint32 bits = quint32(value);
        return int(negative ? 0u - bits : bits); // wraps like the 32-bit register it mirrors
    }
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

int StrToIntDef(const QString &text, int def)
{
    return ParseInteger(text).value_or(def);
}

int StrToIntStrict(const QString &text)
{
    if (const auto v = ParseInteger(text))
        return *v;
    throw EConvertError(QStringLiteral("''") + text + QStringLiteral("'' is not a valid integer value"));
}

// Blanks in the delimited-text sense: every control character and the space.
static bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

QStringList DelimitedItems(const QString &text, QChar delimiter, QChar quote)
{
    QStringList items;
    // A NUL ends the text, as it ends the classic toolkit's character scan.
    const qsizetype end = text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0));
    qsizetype p = 0;
    while (p < end && isBlank(text.at(p)))
        ++p;
    while (p < end) {
        QString item;
        if (text.at(p) == quote) {
            ++p;
            // Quoted item: a doubled quote is one quote; the item ends at the
            // next single quote. Unterminated, it runs to the end of the text
            // less its last character (the toolkit's reading of it).
            bool closed = false;
            while (p < end) {
                if (text.at(p) == quote) {
                    if (p + 1 < end && text.at(p + 1) == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                item += text.at(p);
                ++p;
            }
            if (!closed)
                item.chop(1);
        } else {
            const qsizetype start = p;
            while (p < end && !isBlank(text.at(p)) && text.at(p) != delimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        while (p < end && isBlank(text.at(p)))
            ++p;
        if (p < end && text.at(p) == delimiter) {
            if (p + 1 >= end)
                items.append(QString());
            ++p;
            while (p < end && isBlank(text.at(p)))
                ++p;
        }
    }
    return items;
}
