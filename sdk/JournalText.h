#pragma once
// How values are written in the SDK journal: one line per property write or
// operation call, never more than one line whatever the values hold.

#include "sdk/Types.h"

namespace sdk {

// Text in double quotes with \" \\ \r \n \t escaped and other control characters as \xHH.
QString quoteText(const QString &text);
// One value: integers decimal, booleans -1/0, doubles in the general float
// format with '.', text quoted, text arrays ["a","b"], tables [["a"],["b"]],
// byte arrays as upper-case hex. A text, array or table whose written form
// would exceed kJournalValueLimit characters is summarised with its size
// instead: <text of N characters>, <list of N texts>, <table of R rows and
// C columns>, <N bytes>.
constexpr qsizetype kJournalValueLimit = 256 * 1024;
QString journalValue(const Value &value);
QString journalArgs(const Values &values);

} // namespace sdk
