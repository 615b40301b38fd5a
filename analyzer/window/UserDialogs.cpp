#include "window/UserDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace {

class SystemUserDialogs final : public UserDialogs {
public:
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
    void showMessage(const QString& text) override
    {
        QMessageBox box;
        box.setText(text);
        box.exec();
    }
    bool askYesNo(const QString& title, const QString& question) override
    {
        return QMessageBox::question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }
    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

}  // namespace

std::unique_ptr<UserDialogs> systemUserDialogs()
{
    return std::make_unique<SystemUserDialogs>();
}
