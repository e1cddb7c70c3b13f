#include "sdk/JournalText.h"

#include "sdk/FloatText.h"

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
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                out += QLatin1String("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

static QString textList(const QStringList &list)
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += quoteText(list[i]);
    }
    return out + QLatin1Char(']');
}

QString journalValue(const Value &value)
{
    return std::visit([](const auto &v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>)
            return QString::number(v);
        else if constexpr (std::is_same_v<T, QString>)
            return quoteText(v);
        else if constexpr (std::is_same_v<T, Bool16>)
            return QString::number(v.value());
        else if constexpr (std::is_same_v<T, double>)
            return formatFloat(v, QLatin1Char('.'));
        else if constexpr (std::is_same_v<T, QStringList>)
            return textList(v);
        else if constexpr (std::is_same_v<T, QByteArray>)
            return QString::fromLatin1(v.toHex().toUpper());
        else {
            QString out = QStringLiteral("[");
            for (qsizetype i = 0; i < v.size(); ++i) {
                if (i)
                    out += QLatin1Char(',');
                out += textList(v[i]);
            }
            return out + QLatin1Char(']');
        }
    }, value);
}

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
