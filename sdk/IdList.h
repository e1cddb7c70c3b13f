#pragma once
// Number lists as operators type them: "1,3-5" means 1, 3, 4, 5.

#include <QList>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace sdk {

// Parses a list of numbers and ranges separated by commas (blanks allowed
// around items). Returns nullopt for an empty text, a malformed item, a
// number outside [minId, maxId], a reversed range, or more than maxCount
// numbers in all. The result keeps the order given, without duplicates.
std::optional<QList<int>> parseIdList(QStringView text, int minId, int maxId, int maxCount = 65535);

// Keypad serial numbers as operators type them: one per comma-separated
// item, blanks around items dropped, empty items and repeats skipped, at
// most maxCount. Download progress counts its keypads with this too.
QStringList parseSerialList(QStringView text, int maxCount = 65535);

} // namespace sdk
