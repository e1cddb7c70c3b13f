#pragma once
// Text conversions that follow the rules operators know from the classic
// form toolkit: integer reading and comma-delimited item lists.

#include <QString>
#include <QStringList>

#include <optional>

// Reads a whole 32-bit integer: leading blanks, an optional sign, decimal
// digits or hexadecimal digits after "$", "0x" or "x"; nothing may follow.
std::optional<int> ParseInteger(const QString &text);

// ParseInteger, or `def` when the text is not an integer.
int StrToIntDef(const QString &text, int def);

// ParseInteger; throws EConvertError with the standard conversion message
// ("''x'' is not a valid integer value") when the text is not an integer.
int StrToIntStrict(const QString &text);

// Splits delimited text: besides the delimiter, blanks and control
// characters separate items; a quoted item loses its quotes (a doubled quote
// inside stands for one); an empty item between two delimiters counts, and
// a trailing delimiter adds an empty last item.
QStringList DelimitedItems(const QString &text, QChar delimiter = QLatin1Char(','), QChar quote = QLatin1Char('"'));
