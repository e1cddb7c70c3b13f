#pragma once
// Windows without a frame of their own whose contents live in an activity
// page of the main window (the desk name-plate and data capture windows).

#include <QString>

class QWidget;

// Makes the main window's page `pageName` the parent of `contents`, lets them
// fill that page and shows them. Without a main window or that page they stay
// where they are. Returns whether they moved.
bool EmbedInMainPage(QWidget *contents, const QString &pageName);
