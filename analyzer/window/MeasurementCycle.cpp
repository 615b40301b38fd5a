// START/STOP and the 500 ms measurement tick: countdown, time average, level meter.
#include "window/MainWindow.h"

#include "capture/AudioInfo.h"
#include "capture/AudioInput.h"
#include "window/MainWindowForm.h"

#include <QAudioSource>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

using namespace sonoview;

void MainWindow::on_ppStartStop_clicked()
{
    if (!running) {
        if (waitingForAudioSystem_ && devices_->waitForAnswer(kInputCheckLimit))
            takeUpAudioSystem();
        const InputCheck input = waitingForAudioSystem_ ? InputCheck::NoAnswer : devices_->check(device);
        if (input == InputCheck::Gone) {
            fallBackFromVanishedInput();
            return;
        }
        if (input == InputCheck::NoAnswer) {
            dialogs().showMessage(this, QStringLiteral("The audio system did not answer within %1 s, so the "
                                                       "measurement was not started. Press START to try again.")
                                            .arg(double(kInputCheckLimit.count()) / 1000.0));
            return;
        }
        for (double& average : audioInfo->bandAverage)
            average = 0;
        running = true;
        audioInfo->beginCapture();
        // The capture is started only for an input that the server has just confirmed;
        // without a server it could deliver nothing anyway, and the measurement runs
        // silent. The input can still go in the moment between the two, and then Qt's
        // start would never come back: it is given kCaptureStartLimit.
        if (audioInput && input == InputCheck::Present && !input_->start(audioInfo)) {
            reportAbandonedStart();
            return;
        }
        audioInfo->haveHistory = false;
        ui->ppStartStop->setText(QStringLiteral("STOP [s]"));
        ui->comboDevice->setEnabled(false);
        timer->start();
    } else {
        stopCapture();
        timer->stop();
        tickCount = 0;
    }
}

// The start of the capture did not come back: it is left to its thread, the window
// gets a fresh source of the same input, and the user is told.
void MainWindow::reportAbandonedStart()
{
    audioInput = nullptr;
    createInput();
    dialogs().showMessage(this, QStringLiteral("The input \"%1\" did not start within %2 s, so the "
                                               "measurement was not started. Press START to try again.")
                                    .arg(device.name)
                                    .arg(double(kCaptureStartLimit.count()) / 1000.0));
}

void MainWindow::stopCapture()
{
    audioInfo->endCapture();
    if (audioInput)
        audioInput->stop();
    audioInfo->captureCount = 0;
    running = false;
    ui->ppStartStop->setText(QStringLiteral("START [s]"));
    ui->comboDevice->setEnabled(true);
}

void MainWindow::TimeOut()
{
    if (tickCount > measureTicks) {
        timer->stop();
        audioInfo->haveHistory = false;
        tickCount = 0;
        stopCapture();
        if (showAverageAtEnd)
            showAverage();
        return;
    }

    if (tickCount > 1)
        audioInfo->accumulateAverage();
    tickCount += 1;
    ui->lbl_timer->setText(QString::number(measureTicks / 2 - tickCount / 2));

    const double peakDb = 20.0 * std::log10(audioInfo->peakLevel());
    setLevelMeter(meterValueForPeak(peakDb));
    // Restyling repaints the overlay and the meter under it (about 0.6 ms); a tick that
    // keeps the colour leaves the style sheet as it is.
    const QString style = QString::fromLatin1(meterStyleForPeak(peakDb));
    if (ui->label_pegelColor->styleSheet() != style)
        ui->label_pegelColor->setStyleSheet(style);
}

int MainWindow::meterValueForPeak(double peakDb)
{
    // Clamp in double before converting: silence gives minus infinity, which must
    // never reach an int conversion.
    if (!(peakDb > -1000.0))
        return -1000;
    if (peakDb > 1000.0)
        return 1000;
    return static_cast<int>(peakDb);
}

const char* MainWindow::meterStyleForPeak(double peakDb)
{
    if (peakDb > -30.0 && peakDb < -6.0)
        return "background-color: rgba(0, 255, 0, 100)";
    if (peakDb > -6.0)
        return "background-color: rgba(255, 0, 0, 100)";
    return "background-color: rgba(255, 255, 0, 100)";
}
