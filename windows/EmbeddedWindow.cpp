#include "windows/EmbeddedWindow.h"

#include "app/uFMain.h"

#include <QLayout>
#include <QVBoxLayout>

bool EmbedInMainPage(QWidget *contents, const QString &pageName)
{
    QWidget *page = frmMain ? frmMain->findChild<QWidget *>(pageName) : nullptr;
    if (!contents || !page)
        return false;
    QLayout *layout = page->layout();
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    contents->setParent(page);
    layout->addWidget(contents);
    contents->show();
    return true;
}
