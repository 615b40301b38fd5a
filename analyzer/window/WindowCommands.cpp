// Always on top, SAVE RESULT and the maker's logo.
#include "window/MainWindow.h"

#include "window/MainWindowForm.h"
#include "window/SaveTarget.h"

#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>

namespace {
const QString kOnTopOff = QStringLiteral("ALWAYS ON TOP\nOFF [t]");
const QString kOnTopOn = QStringLiteral("ALWAYS ON TOP\nON [t]");
}  // namespace

void MainWindow::on_ppOnTop_clicked()
{
    setAlwaysOnTop(ui->ppOnTop->text() == kOnTopOff);
}

void MainWindow::setAlwaysOnTop(bool on)
{
    const QRect remembered = geometry();
    const Qt::WindowFlags flags = windowFlags();
    hide();
    // Off gives a plain top-level window: only Qt::Window, no hints.
    setWindowFlags(on ? flags | Qt::WindowStaysOnTopHint : Qt::WindowFlags(Qt::Window));
    show();
    setGeometry(remembered);
    ui->ppOnTop->setText(on ? kOnTopOn : kOnTopOff);
}

void MainWindow::on_ppSaveImg_pressed()
{
    // The picture is taken before any dialog opens, so the dialog is not in it.
    const QPixmap picture = grab();
    const QString name = dialogs().getSaveFileName(this, QStringLiteral("Save Result Curve"),
                                                   QStringLiteral("Files (*.png)"), QStringLiteral("png"));
    if (name.isEmpty())
        return;
    if (const QString what = sonoview::refusedSaveTarget(name); !what.isEmpty()) {
        dialogs().showMessage(this, sonoview::refusedSaveMessage(name, what));
        return;
    }
    // Written beside the name and then renamed onto it: the name itself is never
    // opened, so not even a pipe put there after the check can hold the window.
    QSaveFile file(name);
    const QByteArray imageFormat = QFileInfo(name).suffix().toLower().toLatin1();
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, imageFormat.constData()) || !file.commit())
        dialogs().showMessage(this, QStringLiteral("Fehler beim speichern von ") + name);
}

void MainWindow::on_pushButton_5_clicked()
{
    if (dialogs().askYesNo(this, QStringLiteral("Veltrona"),
                           QStringLiteral("Would you like to visit the Veltrona web site?")))
        dialogs().openUrl(QUrl(kMakerWebAddress));
}
