// Start-up of the analyzer's window: the form, the capture format and device, the
// keys. The other commands of the window live in files of their own.
#include "window/MainWindow.h"

#include "capture/AudioInfo.h"
#include "capture/AudioInput.h"
#include "capture/AudioSystem.h"
#include "window/MainWindowForm.h"

#include <QApplication>
#include <QAudioSource>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QtDebug>

#include <utility>

using namespace sonoview;

MainWindow::MainWindow(QWidget* parent, AnalyzerServices services)
    : QMainWindow(parent),
      ui(new MainWindowForm),
      devices_(services.devices ? std::move(services.devices) : systemCaptureDevices()),
      dialogs_(services.dialogs ? std::move(services.dialogs) : systemUserDialogs())
{
    device = devices_->defaultInput();

    ui->setupUi(this);
    connect(ui->comboBox, &QComboBox::currentTextChanged, this,
            &MainWindow::on_comboBox_currentIndexChanged);

    setupCapture();

    const int preferred = fillDeviceList(QString());
    connect(ui->comboDevice, &QComboBox::activated, this, &MainWindow::deviceChanged);
    if (!devices_->answered()) {
        waitingForAudioSystem_ = true;
        devices_->whenAnswered(this, [this] { takeUpAudioSystem(); });
        // Said once the window is up: the constructor waits for nobody.
        QTimer::singleShot(0, this, [this] {
            if (waitingForAudioSystem_) {
                dialogs().showMessage(this, QStringLiteral("The audio system did not answer within %1 s, so no "
                                                           "input is listed. The inputs are listed as soon as it "
                                                           "answers; START measures then.")
                                                .arg(double(kAudioSystemLimit.count()) / 1000.0));
            }
        });
    }

    running = false;
    showAverageAtEnd = false;
    tickCount = 0;
    timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, &MainWindow::TimeOut);

    measureTicks = 40;
    referenceCorrection = -25;
    attenuation = 0;
    static constexpr int makerCurve[kBandCount] = {10, 10, 10, 10, 9, 9, 8, 7, 7, 6,
                                                   5,  4,  3,  3,  2, 1, 1, 1, 0, 0,
                                                   0,  0,  0,  0,  0, -1, -2, -3, -4, -5};
    for (int k = 0; k < kBandCount; ++k) {
        TargetCurves[0][k] = makerCurve[k];
        TargetCurves[1][k] = 0;
        TargetCurves[2][k] = 0;
        TargetCurves[3][k] = makerCurve[k];
    }
    averageShown = false;

    if (preferred >= 0) {
        ui->comboDevice->setCurrentIndex(preferred);
        deviceChanged(preferred);
    } else if (const int shown = indexOfInput(device); shown >= 0) {
        // The list shows the input in use, which need not be the first.
        ui->comboDevice->setCurrentIndex(shown);
    }

    ui->pushButton->click();
    drawReferenceCurve();

    ui->grpBox_hidden->hide();

    auto shortcut = [this](Qt::Key key, auto slot) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
        return s;
    };
    saveShortcut = shortcut(Qt::Key_R, &MainWindow::on_ppSaveImg_pressed);
    settingsShortcut = shortcut(Qt::Key_C, &MainWindow::on_ppSettings_clicked);
    backShortcut = shortcut(Qt::Key_B, &MainWindow::on_ppStartStop_2_pressed);
    displayShortcut = shortcut(Qt::Key_Z, &MainWindow::toggleDisplay);
    onTopShortcut = shortcut(Qt::Key_T, &MainWindow::on_ppOnTop_clicked);

    // A key goes to the widget with the focus, and the combo boxes and line edits of
    // the Settings page take letters themselves: the gesture key is caught on its way
    // to any widget of this window.
    qApp->installEventFilter(this);

    ui->lbl_vers->setText(QStringLiteral("Version 1.01"));
    ui->lbl_date->setText(QStringLiteral("2013-04-12"));
    ui->lbl_cright->setText(QStringLiteral("(c) Veltrona car audio"));
}

MainWindow::~MainWindow()
{
    // The input may still write into audioInfo while the children go, and deleting a
    // PulseAudio input runs pending events, which must not reach half-destroyed
    // children: stop and delete it while every widget is still whole.
    timer->stop();
    if (audioInput && audioInput->source())
        disconnect(audioInput->source(), nullptr, this, nullptr);
    audioInput.reset();  // the pointer is null before the input goes
    delete ui;
}

void MainWindow::setupCapture()
{
    // Without an answer from the audio system there is no device to ask: the format is
    // negotiated when it answers.
    format = devices_->answered() ? negotiateCaptureFormat(*devices_) : preferredCaptureFormat();

    audioInfo = new AudioInfo(format, this);
    connect(audioInfo, &AudioInfo::update, this, &MainWindow::refreshDisplay);

    createInput();
}

void MainWindow::createInput()
{
    audioInput = std::make_unique<AudioInput>(device.device, format);
    if (QAudioSource* source = audioInput->source()) {
        if (const qsizetype bytes = captureBufferBytes(format); bytes > 0)
            source->setBufferSize(bytes);
        source->stop();
    }
    audioInfo->endCapture();
    running = false;
}

// Fills the device list; `leaveOut` names an input the system no longer has, which
// Qt may still list for a moment. Returns the index of the preferred device, or -1.
int MainWindow::fillDeviceList(const QString& leaveOut)
{
    QList<CaptureDevice> inputs = devices_->inputs();
    if (!leaveOut.isEmpty())
        inputs.removeIf([&](const CaptureDevice& input) { return input.id == leaveOut; });
    for (const CaptureDevice& input : inputs)
        ui->comboDevice->addItem(input.name, QVariant::fromValue(input));
    return preferredIndex(inputs);
}

int MainWindow::indexOfInput(const CaptureDevice& input) const
{
    if (input.id.isEmpty())
        return -1;
    for (int i = 0; i < ui->comboDevice->count(); ++i) {
        if (ui->comboDevice->itemData(i, Qt::UserRole).value<CaptureDevice>().id == input.id)
            return i;
    }
    return -1;
}

void MainWindow::deviceChanged(int index)
{
    const QVariant selected = ui->comboDevice->itemData(index, Qt::UserRole);
    useInput(selected.canConvert<CaptureDevice>() ? selected.value<CaptureDevice>() : CaptureDevice{});
}

void MainWindow::useInput(const CaptureDevice& input)
{
    audioInfo->endCapture();
    if (audioInput && audioInput->source())
        disconnect(audioInput->source(), nullptr, this, nullptr);
    // Deleting a PulseAudio input runs pending events: the pointer is null before
    // the input goes, so that a re-entered slot never sees it.
    audioInput.reset();
    running = false;
    device = input;
    createInput();
}

// The chosen input has gone (a USB microphone unplugged): the list is read again and
// the input chosen as at start-up, and the user is told.
void MainWindow::fallBackFromVanishedInput()
{
    if (device.name.isEmpty() && device.id.isEmpty())
        chooseInputAnew(QStringLiteral("An audio input is there now."));
    else
        chooseInputAnew(QStringLiteral("The input \"%1\" is no longer there.").arg(device.name));
}

// Reads the list again and chooses as start-up does; `lead` says why, before the
// choice is named.
void MainWindow::chooseInputAnew(const QString& lead)
{
    const CaptureDevice gone = device;
    ui->comboDevice->clear();
    const int preferred = fillDeviceList(gone.id);
    CaptureDevice fallback = devices_->defaultInput();
    if (fallback.id == gone.id)
        fallback = {};
    const int index = preferred >= 0 ? preferred : indexOfInput(fallback);
    if (index >= 0) {
        ui->comboDevice->setCurrentIndex(index);
        deviceChanged(index);
    } else {
        useInput(fallback);
    }
    const QString text = device.name.isEmpty()
                             ? QStringLiteral("%1 No other input was found.").arg(lead)
                             : QStringLiteral("%1 Sonoview now uses \"%2\"; START measures with it.")
                                   .arg(lead, device.name);
    dialogs().showMessage(this, text);
}

// The audio system answered after start-up had given up on it: the format is
// negotiated, and the list filled and the input chosen, as start-up would have done.
void MainWindow::takeUpAudioSystem()
{
    if (!waitingForAudioSystem_ || running || !devices_->answered())
        return;
    waitingForAudioSystem_ = false;
    if (const QAudioFormat negotiated = negotiateCaptureFormat(*devices_); negotiated != format) {
        format = negotiated;
        audioInfo->setFormat(format);
    }
    ui->comboDevice->clear();
    const int preferred = fillDeviceList(QString());
    device = devices_->defaultInput();
    const int index = preferred >= 0 ? preferred : indexOfInput(device);
    if (index >= 0) {
        ui->comboDevice->setCurrentIndex(index);
        deviceChanged(index);
    } else {
        useInput(device);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget && widget != this && widget->window() == this && key->key() == kHiddenGestureKey) {
            if (!key->isAutoRepeat())
                hiddenKeyHeld = event->type() == QEvent::KeyPress;
            // Taken here: in "Time:" the letter would make the time 0, and in the
            // window combo it would pick another window function.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == kHiddenGestureKey && !event->isAutoRepeat())
        hiddenKeyHeld = true;
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == kHiddenGestureKey && !event->isAutoRepeat())
        hiddenKeyHeld = false;
}

void MainWindow::installStartShortcut()
{
    ui->ppStartStop->setEnabled(true);
    startShortcut = new QShortcut(QKeySequence(Qt::Key_S), this);
    startShortcut->setContext(Qt::WindowShortcut);
    connect(startShortcut, &QShortcut::activated, this, &MainWindow::on_ppStartStop_clicked);
}

void MainWindow::on_ppStartStop_pressed() {}
void MainWindow::on_comboBox_editTextChanged(const QString&) {}
void MainWindow::on_groupBox_9_clicked() {}
