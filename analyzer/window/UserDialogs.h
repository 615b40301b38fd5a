#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QWidget;

// Everything the analyzer asks the user or hands to the desktop goes through here,
// so that tests can answer the dialogs and no browser is ever started by a test.
//
// Every box and dialog is owned by the window given as parent, at the time it opens:
// the window manager keeps it above that window, also while the window stays on top
// (always on top re-creates the native window, so the owner is never kept).
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A save or open file dialog; an empty string when the user cancelled.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    // A modal message box without a title of its own.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A modal Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    virtual void openUrl(const QUrl& url) = 0;
};

// The name a save command writes: the name chosen, with ".suffix" added when it has no
// suffix at all (as the platform's dialogs add their default extension).
QString withDefaultSuffix(const QString& name, const QString& suffix);

// The real dialogs: QFileDialog, QMessageBox and QDesktopServices.
std::unique_ptr<UserDialogs> systemUserDialogs();
