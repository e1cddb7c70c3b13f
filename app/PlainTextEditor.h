#pragma once
// Opening a file in the desktop's plain text editor: the application the
// desktop associates with text/plain (the XDG mimeapps.list files), or else
// a text editor installed on the system. Nothing else: a file that is a
// script or a desktop entry must never be run or opened by its own type.

#include <QString>
#include <QStringList>

#include <optional>

// Program and arguments that open `file` in a plain text editor, or nullopt
// when the system has none.
std::optional<QStringList> PlainTextEditorCommand(const QString &file);

// Starts that command detached; false when there is none or it fails to start.
bool OpenInPlainTextEditor(const QString &file);
