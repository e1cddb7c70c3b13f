#pragma once
// Windows without a frame of their own whose contents live in an activity
// page of the main window (the desk name-plate and data capture windows).

#include <QString>

class QWidget;

// Makes the main window's page `pageName` the parent of `window` (which so
// loses its frame), lets it fill that page and shows it. Without a main
// window or that page it stays a hidden window of its own. Returns whether
// it moved.
bool EmbedInMainPage(QWidget *window, const QString &pageName);
