#pragma once

#include <QString>

// Where the window's saves may write: a new name, or a regular file that the save
// replaces. Anything else is refused before anything opens it: opening a named pipe
// for writing waits until something reads from it, and a folder, a device or a
// socket is no file to replace.
namespace sonoview {

// What `path` names when it is neither new nor a regular file ("a named pipe", "a
// folder", "a device", ...); empty when a save may write there. A symbolic link
// counts as what it points to.
QString refusedSaveTarget(const QString& path);

// The window's message for a refused name.
QString refusedSaveMessage(const QString& path, const QString& what);

}  // namespace sonoview
