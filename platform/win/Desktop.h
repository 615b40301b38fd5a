#pragma once
// Windows of the desktop and programs started from a program (needs Qt Widgets; linked
// as platform_win_desktop so that the link and the worker stay free of Qt).
//
// Finding a window by its title here looks at this program's own top-level windows
// only; the windows of other programs (the analyzer) are found on the X display by
// ForeignWindows.h.
#include <QString>
#include <QStringList>

class QWidget;

namespace win {

// The program's top-level window with exactly this title (as FindWindow: letter case is
// not compared), shown or hidden; nullptr when there is none.
QWidget* FindWindowByTitle(const QString& title);

// Shows the window (restoring it when minimised), raises it and gives it the focus.
void BringWindowToForeground(QWidget& window);

// Starts the program file at path, detached, with exactly these arguments: no shell runs,
// nothing is split or interpreted ("a; rm -rf /" is one argument). An empty working
// directory means the caller's. False when the program could not be started.
bool StartProgram(const QString& path, const QStringList& arguments = {}, const QString& workingDirectory = {});

} // namespace win
