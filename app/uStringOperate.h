#pragma once
// Small text helpers shared by the language packs and the download data.

#include <QString>
#include <QStringList>

#include <stdexcept>

// Error raised by the text helpers; its message names the helper.
class EStringOperate : public std::runtime_error {
public:
    explicit EStringOperate(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Splits Source at every occurrence of Separator, scanning from the start.
// The rest after the last separator is always added, also when it is empty,
// so "a|b|" gives three pieces; an empty Source gives an empty list. An empty
// Separator never occurs: the whole Source is the one piece. An error inside
// is raised again as EStringOperate("StringOperate.SplitL " + its message).
QStringList SplitL(const QString &Source, const QString &Separator);

// Splits `text` at every `separator`; blanks around the pieces are ignored
// and empty pieces dropped, so "5,30," gives "5", "30" and "-1234" at "-"
// gives "1234". The rule of the sign-in, login and statistics fields.
QStringList SplitPieces(const QString &text, QChar separator);
