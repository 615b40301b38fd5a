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
    // A save or open file dialog; an empty string when the user cancelled. The save
    // dialog adds `defaultSuffix` to a name typed without a suffix before it asks
    // whether an existing file is to be replaced, so the question names the file
    // that will be written.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                    const QString& defaultSuffix) = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    // A modal message box without a title of its own.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A modal Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    virtual void openUrl(const QUrl& url) = 0;
};

// The real dialogs: QFileDialog, QMessageBox and QDesktopServices.
std::unique_ptr<UserDialogs> systemUserDialogs();
