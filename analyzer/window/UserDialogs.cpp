/*
 * Implements the UserDialogs interface with Qt's modal dialogs and desktop services; it keeps no
 * state between calls, and a dialog call returns only once the user has answered.
 */
#include "window/UserDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace {

class SystemUserDialogs final : public UserDialogs {
public:
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& defaultSuffix) override
    {
        // Qt's own dialog: a native one may ask about the name as typed and get the
        // suffix only afterwards.
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Accepts a name that does not exist yet, which ExistingFile would refuse.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // With the suffix "png", a typed "curve" comes back as a path ending in "curve.png";
        // value(0) gives an empty string if the list is empty.
        return dialog.selectedFiles().value(0);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
    void showMessage(QWidget* parent, const QString& text) override
    {
        QMessageBox box(parent);
        box.setText(text);
        box.exec();
    }
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override
    {
        // Escape or closing the box counts as No, so only a deliberate Yes returns true.
        return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }
    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

}  // namespace

// The class is local to this file, so callers get it only through here and own the result.
std::unique_ptr<UserDialogs> systemUserDialogs()
{
    return std::make_unique<SystemUserDialogs>();
}
