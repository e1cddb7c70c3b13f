/*
 * Moves a window into a named main-window page with Qt::Widget, which drops its frame. A page
 * without a layout first gets a margin-free vertical one so the window fills it.
 */
#include "windows/EmbeddedWindow.h"

#include "app/uFMain.h"

#include <QLayout>
#include <QVBoxLayout>

bool EmbedInMainPage(QWidget *window, const QString &pageName)
{
    QWidget *page = frmMain ? frmMain->findChild<QWidget *>(pageName) : nullptr;
    if (!window || !page)
        return false;
    QLayout *layout = page->layout();
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    window->setParent(page, Qt::Widget);
    layout->addWidget(window);
    window->show();
    return true;
}
