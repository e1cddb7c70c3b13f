/*
 * Layout and reading helpers used by the management pages, plus access to the main window's keypad
 * number through the shell. Each function works on widgets passed in or found by object name.
 */
#include "base/PageHelpers.h"

#include "app/Controls.h"
#include "app/Shell.h"

#include <QHBoxLayout>

namespace pages {

void SelectItem(QComboBox *box, int index)
{
    // An out-of-range index turns into -1, which clears the selection, so 3 in a three-item box
    // shows nothing.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

QWidget *WithUnit(QWidget *owner, QWidget *control, QLabel *unit)
{
    auto *box = new QWidget(owner);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(control);
    h->addWidget(unit);
    // The stretch keeps the control and its unit packed at the left of the cell.
    h->addStretch(1);
    return box;
}

void SettingRow(QGridLayout *grid, int row, QLabel *caption, QWidget *control, QPushButton *get, QPushButton *set)
{
    grid->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(control, row, 1);
    grid->addWidget(get, row, 2);
    grid->addWidget(set, row, 3);
}

QStringList MemoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    // "a\r\n\nb\n" splits into "a\r", "", "b", "". The trailing empty piece is dropped and the
    // "\r" chopped, leaving "a", "", "b".
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

TSpinEdit *ShellSpinEdit(IShell &shell, const QString &name)
{
    QWidget *window = shell.Window();
    // findChild searches every descendant of the window by object name, not only direct children.
    return window ? window->findChild<TSpinEdit *>(name) : nullptr;
}

int KeypadID(IShell &shell)
{
    TSpinEdit *spin = ShellSpinEdit(shell, QStringLiteral("speKeypadID"));
    // Gives 0 when the window or the spin edit is missing.
    return spin ? spin->typedValue() : 0;
}

void SetKeypadID(IShell &shell, int value)
{
    if (TSpinEdit *spin = ShellSpinEdit(shell, QStringLiteral("speKeypadID")))
        spin->setValueSilently(value);
}

} // namespace pages
