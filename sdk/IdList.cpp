/*
 * Parses comma-separated id lists with ranges, and serial lists. number accepts only unsigned
 * decimal digits up to the int range. parseIdList expands each item, checks its bounds and the
 * running count, and skips repeats. parseSerialList keeps trimmed, non-empty, first-seen items up
 * to a cap.
 */
#include "sdk/IdList.h"

#include <QSet>
#include <QString>

namespace sdk {

static std::optional<int> number(QStringView s)
{
    s = s.trimmed();
    // At most 10 digits, so the qint64 accumulator cannot overflow before the int check.
    if (s.isEmpty() || s.size() > 10)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

std::optional<QList<int>> parseIdList(QStringView text, int minId, int maxId, int maxCount)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QList<int> out;
    QSet<int> seen;
    for (QStringView item : text.split(QLatin1Char(','))) {
        // The first dash splits the item; "-5" leaves the low side empty and fails, so negative
        // ids cannot occur.
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        std::optional<int> lo, hi;
        if (dash < 0) {
            lo = hi = number(item);
        } else {
            lo = number(item.left(dash));
            hi = number(item.mid(dash + 1));
        }
        if (!lo || !hi || *lo > *hi || *lo < minId || *hi > maxId)
            return std::nullopt;
        // The range's full length is counted even where it repeats earlier numbers.
        if (qint64(*hi) - *lo + 1 + out.size() > maxCount)
            return std::nullopt;
        for (int v = *lo; v <= *hi; ++v) {
            if (!seen.contains(v)) {
                seen.insert(v);
                out.append(v);
            }
        }
    }
    return out;
}

QStringList parseSerialList(QStringView text, int maxCount)
{
    QStringList out;
    // The views point into text, which stays valid for the whole call.
    QSet<QStringView> seen;
    for (QStringView item : text.split(QLatin1Char(','))) {
        item = item.trimmed();
        if (item.isEmpty() || seen.contains(item))
            continue;
        seen.insert(item);
        out.append(item.toString());
        // Stops once maxCount distinct items are collected.
        if (out.size() >= maxCount)
            break;
    }
    return out;
}

} // namespace sdk
