#include "window/UserDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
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
    void showMessage(QWidget* parent, const QString& text) override
    {
        QMessageBox box(parent);
        box.setText(text);
        box.exec();
    }
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override
    {
        return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }
    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

}  // namespace

QString withDefaultSuffix(const QString& name, const QString& suffix)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + suffix;
}

std::unique_ptr<UserDialogs> systemUserDialogs()
{
    return std::make_unique<SystemUserDialogs>();
}
