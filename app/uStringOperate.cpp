/*
 * Splits text into pieces in two ways. SplitL keeps every piece between separators, empty ones
 * included. SplitPieces trims each piece and drops the empty ones.
 */
#include "app/uStringOperate.h"

QStringList SplitL(const QString &Source, const QString &Separator)
{
    try {
        QStringList result;
        if (Source.isEmpty())
            return result;
        if (Separator.isEmpty()) {
            result.append(Source);
            return result;
        }
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = Source.indexOf(Separator, from);
            if (at < 0)
                break;
            // Each piece runs from the end of the previous match up to this one. Moving past the
            // separator's full length means "a||b" at "|" gives "a", "", "b", and "aaa" at "aa"
            // gives "" and "a".
            result.append(Source.mid(from, at - from));
            from = at + Separator.size();
        }
        result.append(Source.mid(from));
        return result;
    } catch (const std::exception &e) {
        throw EStringOperate(QStringLiteral("StringOperate.SplitL ") + QString::fromUtf8(e.what()));
    }
}

QStringList SplitPieces(const QString &text, QChar separator)
{
    QStringList out;
    for (const QStringView piece : QStringView(text).split(separator)) {
        const QStringView t = piece.trimmed();
        if (!t.isEmpty())
            out.append(t.toString());
    }
    return out;
}
