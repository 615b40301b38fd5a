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

namespace {

// What the window says when Sonoview's connection to the audio system is gone for
// good. Qt 6.4's audio engine is made by the first start of a capture, on that
// start's own thread (capture/AudioInput.h), which then ends: the engine never hears
// that its connection failed and never connects again, and every later source of the
// process stops at once with a fatal error.
const QString kConnectionLost = QStringLiteral(
    "Sonoview has lost its connection to the audio system (it was stopped or restarted) and "
    "cannot capture again while it runs. Close Sonoview and start it again.");

}  // namespace

void MainWindow::on_ppStartStop_clicked()
{
    if (!running) {
        if (waitingForAudioSystem_ && devices_->waitForAnswer(kInputCheckLimit))
            takeUpAudioSystem();
        switch (waitingForAudioSystem_ ? InputCheck::NoAnswer : devices_->check(device)) {
        case InputCheck::Present:
            break;
        case InputCheck::Gone:
            fallBackFromVanishedInput();
            return;
        case InputCheck::NoAnswer:
            dialogs().showMessage(this, QStringLiteral("The audio system did not answer within %1 s, so the "
                                                       "measurement was not started. Press START to try again.")
                                            .arg(double(kInputCheckLimit.count()) / 1000.0));
            return;
        case InputCheck::NoAudioSystem:
            dialogs().showMessage(this, QStringLiteral("No audio system is running, so there is nothing to "
                                                       "measure and the measurement was not started."));
            return;
        case InputCheck::NoInput:
            dialogs().showMessage(this, QStringLiteral("No audio input was found, so there is nothing to measure "
                                                       "and the measurement was not started. Connect an input "
                                                       "and press START; should Sonoview still find none, close "
                                                       "Sonoview and start it again."));
            return;
        }
        for (double& average : audioInfo->bandAverage)
            average = 0;
        running = true;
        audioInfo->beginCapture();
        // The capture is started only for an input that the server has just confirmed.
        // The input can still go in the moment between the two, and then Qt's start
        // would never come back: it is given kCaptureStartLimit.
        if (!audioInput->start(audioInfo)) {
            reportAbandonedStart();
            return;
        }
        if (watchesCapture() && audioInput->state() == QAudio::StoppedState) {
            // Refused at once: Qt's engine has no connection, or the stream was refused.
            const QAudio::Error error = audioInput->error();
            createInput();
            dialogs().showMessage(this, error == QAudio::FatalError
                                            ? kConnectionLost
                                            : QStringLiteral("The input \"%1\" could not be opened, so the "
                                                             "measurement was not started. Press START to try "
                                                             "again.")
                                                  .arg(device.name));
            return;
        }
        audioInfo->haveHistory = false;
        ui->ppStartStop->setText(QStringLiteral("STOP [s]"));
        ui->comboDevice->setEnabled(false);
        beginWatch();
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
    createInput();
    dialogs().showMessage(this, QStringLiteral("The input \"%1\" did not start within %2 s, so the "
                                               "measurement was not started. Press START to try again.")
                                    .arg(device.name)
                                    .arg(double(kCaptureStartLimit.count()) / 1000.0));
}

// Only inputs of the system are watched; a test's own devices have no server.
bool MainWindow::watchesCapture() const
{
    return !device.device.isNull();
}

void MainWindow::beginWatch()
{
    chunksSeen_ = audioInfo->deliveredChunks;
    quietTicks_ = 0;
    serverRun_ = watchesCapture() ? devices_->checkStreams().serverRun : 0;
}

// Whether the running capture still records the chosen input: the source has not
// stopped, sound keeps arriving, and the server still records this process from
// that input. Otherwise the measurement is stopped and the user told why.
bool MainWindow::captureHolds()
{
    const quint64 chunks = audioInfo->deliveredChunks;
    const bool flowing = chunks != chunksSeen_;
    chunksSeen_ = chunks;
    quietTicks_ = flowing ? 0 : quietTicks_ + 1;
    const bool stopped = audioInput->state() == QAudio::StoppedState;
    if (!stopped && !flowing && quietTicks_ < kQuietTickLimit)
        return true;

    const StreamCheck streams = devices_->checkStreams();
    const bool restarted = serverRun_ != 0 && streams.serverRun != 0 && streams.serverRun != serverRun_;
    if (streams.server == InputCheck::NoAudioSystem || restarted) {
        stopFailedCapture(kConnectionLost);
        return false;
    }
    if (streams.server == InputCheck::Present) {
        for (const QString& id : streams.inputIds) {
            if (id == device.id)
                continue;
            const InputCheck chosen = devices_->check(device);
            stopFailedCapture(QString());
            if (chosen == InputCheck::Gone) {
                chooseInputAnew(QStringLiteral("The input \"%1\" is no longer there, so the measurement was "
                                               "stopped.")
                                    .arg(device.name));
            } else {
                dialogs().showMessage(this, QStringLiteral("The audio system moved the capture from \"%1\" to "
                                                           "another input, so the measurement was stopped. START "
                                                           "measures \"%1\" again.")
                                                .arg(device.name));
            }
            return false;
        }
        if (streams.inputIds.isEmpty()) {
            stopFailedCapture(QStringLiteral("The audio system ended the capture from \"%1\", so the "
                                             "measurement was stopped. Press START to measure again.")
                                  .arg(device.name));
            return false;
        }
    }
    if (stopped) {
        stopFailedCapture(kConnectionLost);
        return false;
    }
    if (quietTicks_ < kQuietTickLimit)
        return true;  // sound arrives, and the server has no other word
    stopFailedCapture(streams.server == InputCheck::NoAnswer
                          ? QStringLiteral("The audio system stopped answering, so the measurement was "
                                           "stopped. Press START to measure again once it answers.")
                          : QStringLiteral("No sound arrived from \"%1\" for %2 s, so the measurement was "
                                           "stopped. Press START to try again.")
                                .arg(device.name)
                                .arg(kQuietTickLimit * timer->interval() / 1000.0));
    return false;
}

// Stops the measurement of a capture that failed, with a fresh source for the next
// START; nothing of the dead stream stays on show as if live. `text`, when given,
// is said.
void MainWindow::stopFailedCapture(const QString& text)
{
    timer->stop();
    tickCount = 0;
    stopCapture();
    createInput();
    clearLiveDisplay();
    if (!text.isEmpty())
        dialogs().showMessage(this, text);
}

// The bars and the meter as START leaves them: cleared levels, silence.
void MainWindow::clearLiveDisplay()
{
    for (double& level : audioInfo->bandLevel)
        level = 0;
    audioInfo->lastPeak = 0;
    audioInfo->haveHistory = false;
    refreshDisplay();
    setLevelMeter(meterValueForPeak(-HUGE_VAL));
    ui->label_pegelColor->setStyleSheet(QString::fromLatin1(meterStyleForPeak(-HUGE_VAL)));
    ui->lbl_timer->setText(QStringLiteral("0"));
}

void MainWindow::stopCapture()
{
    audioInfo->endCapture();
    if (audioInput && audioInput->source())
        audioInput->source()->stop();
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
    if (watchesCapture() && !captureHolds())
        return;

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
