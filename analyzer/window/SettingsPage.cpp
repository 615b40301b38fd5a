// The Settings page and the hidden expert box with the analysis settings.
#include "window/MainWindow.h"

#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QGroupBox>
#include <QStackedWidget>

#include <algorithm>

void MainWindow::on_ppSettings_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
}

void MainWindow::on_pB_hiddenMenu_clicked()
{
    if (!hiddenKeyHeld)
        return;
    ui->grpBox_hidden->setVisible(!ui->grpBox_hidden->isVisible());
}

void MainWindow::on_checkBox_stateChanged(int state)
{
    audioInfo->binSmoothing = state != 0;
}

void MainWindow::on_lE_smooth_textChanged(const QString& text)
{
    // Not a whole number (also too big for an int) gives 0; negative weights are
    // treated as 0 by the analysis.
    audioInfo->smoothing = text.toInt(nullptr, 10);
}

void MainWindow::on_checkBox_2_stateChanged(int state)
{
    showAverageAtEnd = state != 0;
}

void MainWindow::on_lE_time_textChanged(const QString& text)
{
    // Seconds times two, in 64 bits and kept within 0 ... 24 h, so that no text can
    // overflow the tick count.
    const qint64 ticks = 2 * qint64(text.toInt(nullptr, 10));
    measureTicks = int(std::clamp<qint64>(ticks, 0, kMaximumMeasureTicks));
}

void MainWindow::on_comboBox_currentIndexChanged(const QString& text)
{
    audioInfo->windowName = text;
}
