#pragma once
// The pages of the three page controls, in page order. A page whose class
// does not exist yet is an empty page with its name and caption.

#include <QList>
#include <QString>

#include <functional>

class IShell;
class QWidget;

struct PageSpec {
    QString name;
    QString caption;
    // Builds the page's class; nullptr: an empty page.
    std::function<QWidget *(IShell &shell, QWidget *parent)> create;
};

QList<PageSpec> AppDemoPages();     // pgcAppDemo, 31 pages
QList<PageSpec> BaseManagerPages(); // pgcBaseManager, 10 pages
QList<PageSpec> KeyPages();         // pgcKey, 6 pages
