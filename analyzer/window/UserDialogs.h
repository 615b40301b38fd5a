#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QWidget;

// Everything the analyzer asks the user or hands to the desktop goes through here,
// so that tests can answer the dialogs and no browser is ever started by a test.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A save or open file dialog; an empty string when the user cancelled.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    // A modal message box without parent and without a title of its own.
    virtual void showMessage(const QString& text) = 0;
    // A modal Yes/No question without parent; true for Yes.
    virtual bool askYesNo(const QString& title, const QString& question) = 0;
    virtual void openUrl(const QUrl& url) = 0;
};

// The real dialogs: QFileDialog, QMessageBox and QDesktopServices.
std::unique_ptr<UserDialogs> systemUserDialogs();
