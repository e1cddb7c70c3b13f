/*
 * Turns SDK values into the single-line text the journal records. quoteText escapes quotes,
 * backslashes, control characters and the Unicode line and paragraph separators, so no text can
 * split a journal line. journalValue picks a format by the variant alternative held and falls back
 * to a size summary when the written form would pass kJournalValueLimit. appendTextList is shared
 * by the list and table branches and reports overflow so they can summarise instead. journalArgs
 * joins call arguments with commas.
 */
#include "sdk/JournalText.h"

#include "sdk/FloatText.h"

#include <algorithm>

namespace sdk {

QString quoteText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters become \x plus upper-case hex padded to two digits: 0x1b
            // gives \x1B, while U+2028 gives \x2028.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                out += QLatin1String("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Appends the written list to `out`; false (and `out` unusable) once it
// grows beyond the limit.
static bool appendTextList(QString &out, const QStringList &list)
{
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        // The unquoted size is a lower bound for the quoted size, so an oversized element is
        // rejected before the work of escaping it.
        if (out.size() + list[i].size() > kJournalValueLimit)
            return false;
        out += quoteText(list[i]);
        // Escapes can double an element's size, so the limit is checked again after quoting.
        if (out.size() > kJournalValueLimit)
            return false;
    }
    out += QLatin1Char(']');
    return true;
}

static QString tableSummary(const QList<QStringList> &table)
{
    // Rows may differ in length; the widest one is reported. Rows of 2 and 5 texts give "<table of
    // 2 rows and 5 columns>".
    qsizetype columns = 0;
    for (const QStringList &row : table)
        columns = std::max(columns, row.size());
    return QStringLiteral("<table of %1 rows and %2 columns>").arg(table.size()).arg(columns);
}

QString journalValue(const Value &value)
{
    return std::visit([](const auto &v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
            return QString::number(v);
        } else if constexpr (std::is_same_v<T, QString>) {
            if (v.size() > kJournalValueLimit)
                return QStringLiteral("<text of %1 characters>").arg(v.size());
            return quoteText(v);
        } else if constexpr (std::is_same_v<T, Bool16>) {
            // value() folds any non-zero raw value to -1, so a raw 1 is written as -1.
            return QString::number(v.value());
        } else if constexpr (std::is_same_v<T, double>) {
            return formatFloat(v, QLatin1Char('.'));
        } else if constexpr (std::is_same_v<T, QStringList>) {
            QString out;
            if (!appendTextList(out, v))
                return QStringLiteral("<list of %1 texts>").arg(v.size());
            return out;
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            // Hex takes two characters per byte: 200000 bytes would need 400000 characters, over
            // 262144, so "<200000 bytes>" is written instead.
            if (2 * v.size() > kJournalValueLimit)
                return QStringLiteral("<%1 bytes>").arg(v.size());
            return QString::fromLatin1(v.toHex().toUpper());
        } else {
            QString out = QStringLiteral("[");
            for (qsizetype i = 0; i < v.size(); ++i) {
                if (i)
                    out += QLatin1Char(',');
                // The extra check catches a row whose closing ']' alone carries the text past the
                // limit.
                if (!appendTextList(out, v[i]) || out.size() > kJournalValueLimit)
                    return tableSummary(v);
            }
            return out + QLatin1Char(']');
        }
    }, value);
}

// Each argument is limited on its own. An empty list gives an empty string, which invoke writes as
// "()".
QString journalArgs(const Values &values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += journalValue(values[i]);
    }
    return out;
}

} // namespace sdk
