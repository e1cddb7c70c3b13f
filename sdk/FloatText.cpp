/*
 * Formats doubles as text with at most 15 significant digits, using the decimal point given or the
 * system locale's. std::to_chars produces a correctly rounded scientific form. Its digits are then
 * stripped of trailing zeros and laid out in plain or E notation according to the rounded
 * exponent.
 */
#include "FloatText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sdk {

namespace {

constexpr int SignificantDigits = 15;

QString format(double value, QStringView decimalPoint)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // The test 0 == -0.0 holds, so negative zero also gives "0".
    if (value == 0) // also -0.0
        return QStringLiteral("0");

    // Correctly rounded to 15 significant digits, independent of the C locale:
    // "d.dddddddddddddde±xx".
    char buf[32];
    // Precision 14 after the point gives 15 significant digits. The sign is dropped here and added
    // at 816.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, SignificantDigits - 1);
    const char *end = res.ptr;
    const char *e = std::find(static_cast<const char *>(buf), end, 'e');

    char digits[SignificantDigits];
    int count = 0;
    for (const char *p = buf; p < e && count < SignificantDigits; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    // For example, 2.5 becomes "2.50000000000000e+00", and the trailing zeros leave the digits
    // "25"; at least one digit always remains.
    while (count > 1 && digits[count - 1] == '0')
        --count;

    int exponent = 0;
    const char *expBegin = e + 1;
    if (expBegin < end && *expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, end, exponent);

    QString out;
    out.reserve(32);
    if (value < 0)
        out += u'-';

    // Decided on the rounded value, so 999999999999999.9 becomes "1E15".
    if (exponent < -5 || exponent >= SignificantDigits) {
        out += QLatin1Char(digits[0]);
        if (count > 1) {
            out += decimalPoint;
            out += QLatin1String(digits + 1, count - 1);
        }
        out += u'E';
        out += QString::number(exponent);
    } else if (exponent < 0) {
        out += u'0';
        out += decimalPoint;
        // There are -exponent-1 leading zeros: 0.00125 has exponent -3, giving "0." then "00" then
        // "125".
        out += QString(-exponent - 1, u'0');
        out += QLatin1String(digits, count);
    } else {
        const int intDigits = exponent + 1;
        // 1200 has digits "12", exponent 3 and 4 integer digits, so two zeros are padded, giving
        // "1200".
        if (count <= intDigits) {
            out += QLatin1String(digits, count);
            out += QString(intDigits - count, u'0');
        } else {
            // 3.14 splits after one integer digit into "3", the point and "14".
            out += QLatin1String(digits, intDigits);
            out += decimalPoint;
            out += QLatin1String(digits + intDigits, count - intDigits);
        }
    }
    return out;
}

} // namespace

QString formatFloat(double value, QChar decimalPoint)
{
    return format(value, QStringView(&decimalPoint, 1));
}

QString formatFloatLocale(double value)
{
    const QString point = QLocale::system().decimalPoint();
    // An empty locale decimal point falls back to ".".
    return format(value, point.isEmpty() ? QStringView(u".") : QStringView(point));
}

} // namespace sdk
