// Always on top, SAVE RESULT and the maker's logo.
#include "window/MainWindow.h"

#include "window/MainWindowForm.h"

#include <QPixmap>
#include <QPushButton>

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
    if (!picture.save(name))
        dialogs().showMessage(this, QStringLiteral("Fehler beim speichern von ") + name);
}

void MainWindow::on_pushButton_5_clicked()
{
    if (dialogs().askYesNo(this, QStringLiteral("Veltrona"),
                           QStringLiteral("Would you like to visit the Veltrona web site?")))
        dialogs().openUrl(QUrl(kMakerWebAddress));
}
