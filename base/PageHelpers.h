#pragma once
// Small helpers shared by the base-station and keypad management pages.

#include <QString>

class IShell;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TSpinEdit;

namespace pages {

// A reported value selects the item with that index; a value outside the
// list leaves the combo box without a selection.
void SelectItem(QComboBox *box, int index);

// Decimal text of a number, for report lines.
inline QString N(int value)
{
    return QString::number(value);
}

// A control followed by its unit label, in one layout cell.
QWidget *WithUnit(QWidget *owner, QWidget *control, QLabel *unit);

// A setting row of a grid: caption, control, and the read and write buttons.
void SettingRow(QGridLayout *grid, int row, QLabel *caption, QWidget *control, QPushButton *get, QPushButton *set);

// The lines of a memo as a list of texts: an empty line between others is an
// empty text; a line break at the very end adds no line; no text, no line.
QStringList MemoLines(const QPlainTextEdit *memo);

// A spin edit of the main window found by its component name (the keypad
// number above the keypad pages); nullptr when the window has none.
TSpinEdit *ShellSpinEdit(IShell &shell, const QString &name);

// The keypad number speKeypadID above the keypad pages: read as typed, and
// written clamped to its range without running its change handler.
int KeypadID(IShell &shell);
void SetKeypadID(IShell &shell, int value);

} // namespace pages
