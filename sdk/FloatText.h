#pragma once
// Text form of floating-point values as the system shows and exchanges them.

#include <QChar>
#include <QString>

namespace sdk {

// Shortest text with at most 15 significant digits: "3", "2.5", "0.00001".
// Scientific form ("1E-6", "1.5E20", "-2.5E-7") only below 0.00001 or from
// 1E15 on, where the integer part would need more than 15 digits.
// Zero is "0", NaN "NAN", infinities "INF" and "-INF".
QString formatFloat(double value, QChar decimalPoint = QLatin1Char('.'));

// formatFloat() with the decimal point of the system locale.
QString formatFloatLocale(double value);

} // namespace sdk
