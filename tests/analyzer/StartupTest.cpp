// Start-up of the window: the preferred device, the capture format and its nearest
// replacement, device changes, the shortcuts and the keys.
#include "AnalyzerTestSupport.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QAudioSource>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QPointer>
#include <QGroupBox>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace sonoview;
using namespace sonoview::test;

// Checks how the window chooses a device and format and what state it starts in. The first two
// tests call the plain functions preferredIndex and nearestFormat with tables of devices. The
// later ones build a TestWindow, mostly over FakeCaptureDevices whose ids or capabilities are set
// before the window takes it over, because the choice is made during construction. They then act
// as the user would, through widget signals or key events, and read the window's own fields and
// widgets.
TEST(PreferredDevice, IsTheLastWhoseNameOrIdContainsUsbInAnyCase)
{
    struct Case {
        QStringList names;
        QStringList ids;
        int index;
    } cases[] = {
        {{"Built-in Audio", "usb mic", "Line In", "USB Interface"}, {}, 3},
        {{"USB Interface", "usb mic", "Line In"}, {}, 1},
        {{"Built-in Audio", "Webcam (Usb) Mic", "Line In"}, {}, 1},
        {{"Built-in Audio", "MyUSBAudioBox"}, {}, 1},
        {{"Built-in Audio", "Line In"}, {}, -1},
        {{}, {}, -1},
        // A USB microphone whose description is its product name alone.
        {{"Built-in Audio", "UMIK-1 Mono", "Line In"},
         {"alsa_input.pci-0000_00_1f.3.analog-stereo", "alsa_input.usb-miniDSP_UMIK-1-00.mono-fallback",
          "alsa_input.pci-0000_00_1f.3.analog-stereo.2"},
         1},
        // The last such device wins, whichever of its two strings says usb.
        {{"UMIK-1 Mono", "Line In", "USB Interface"}, {"alsa_input.usb-miniDSP_UMIK-1-00", "line", "box"}, 2},
        {{"USB Interface", "Line In", "UMIK-1 Mono"}, {"box", "line", "alsa_input.usb-miniDSP_UMIK-1-00"}, 2},
        {{"Built-in Audio", "Line In"}, {"alsa_input.pci-0000_00_1f.3", "line"}, -1},
    };
    for (const Case& c : cases) {
        QList<CaptureDevice> devices;
        // Rows without ids still work because QStringList::value returns a default string past the
        // end, where ids[i] would be out of range.
        for (int i = 0; i < c.names.size(); ++i)
            devices.append({c.names[i], {}, c.ids.value(i)});
        EXPECT_EQ(preferredIndex(devices), c.index)
            << c.names.join(QLatin1Char(',')).toStdString() << " / " << c.ids.join(QLatin1Char(',')).toStdString();
    }
}

// Rate and channel count move to the closest value the device's range allows: a 44100-only device
// gives 44100, a stereo-only one gives 2 channels. The sample format does not follow the device's
// list order: with Float listed before UInt8 and no Int16, UInt8 is still expected.
TEST(NearestFormat, ClampsIntoTheDeviceAndPrefers16Bit)
{
    auto fmt = [](int rate, int channels, QAudioFormat::SampleFormat s) {
        QAudioFormat f;
        f.setSampleRate(rate);
        f.setChannelCount(channels);
        f.setSampleFormat(s);
        return f;
    };
    const QAudioFormat wanted = preferredCaptureFormat();
    struct Case {
        const char* name;
        // Written as lowest and highest sample rate, lowest and highest channel count, then the
        // sample formats.
        CaptureCapabilities device;
        QAudioFormat nearest;
    } cases[] = {
        {"supports it", {8000, 96000, 1, 2, {QAudioFormat::Int16}}, wanted},
        {"44.1 kHz only", {44100, 44100, 1, 2, {QAudioFormat::Int16}}, fmt(44100, 1, QAudioFormat::Int16)},
        {"stereo only", {48000, 48000, 2, 2, {QAudioFormat::Int16}}, fmt(48000, 2, QAudioFormat::Int16)},
        {"8-bit only", {8000, 48000, 1, 1, {QAudioFormat::UInt8}}, fmt(48000, 1, QAudioFormat::UInt8)},
        {"float first", {8000, 48000, 1, 1, {QAudioFormat::Float, QAudioFormat::UInt8}},
         fmt(48000, 1, QAudioFormat::UInt8)},
        {"nothing", {}, QAudioFormat()},
    };
    for (const Case& c : cases) {
        const QAudioFormat n = nearestFormat(c.device, wanted);
        EXPECT_EQ(n, c.nearest) << c.name;
        // The "nothing" row expects a default QAudioFormat, which is invalid, so there is no
        // format to ask the device about.
        if (n.isValid()) {
            EXPECT_TRUE(supportsFormat(c.device, n)) << c.name;
        }
    }
}

TEST(CaptureFormat, TheDefaultDeviceDecidesAndTheFallbackWarns)
{
    struct Case {
        const char* name;
        CaptureCapabilities defaultDevice;
        QAudioFormat expected;
        bool warns;
    } cases[] = {
        {"preferred format", {8000, 96000, 1, 2, {QAudioFormat::Int16}}, preferredCaptureFormat(), false},
        {"stereo 44.1 kHz device", {44100, 44100, 2, 2, {QAudioFormat::Int16}}, {}, true},
        // No input at start-up: the input that comes later gets the preferred format.
        {"no input at all", {}, preferredCaptureFormat(), true},
    };
    // Completes the second row, since QAudioFormat takes its values through setters only. The
    // index ties these lines to the row order of the table.
    cases[1].expected.setSampleRate(44100);
    cases[1].expected.setChannelCount(2);
    cases[1].expected.setSampleFormat(QAudioFormat::Int16);
    for (const Case& c : cases) {
        auto fake = std::make_unique<FakeCaptureDevices>();
        fake->defaultCapabilities = c.defaultDevice;
        QStringList capturedWarnings;
        // The window is held in an optional so that it can be built while the recorder is active
        // and still be there for the checks after the recorder's scope ends.
        std::optional<TestWindow> w;
        {
            WarningRecorder recorder;
            w.emplace(QStringList{QStringLiteral("Line In")}, std::move(fake));
            capturedWarnings = WarningRecorder::recorded();
        }
        EXPECT_EQ((*w)->format, c.expected) << c.name;
        EXPECT_EQ((*w)->audioInfo->format, c.expected) << c.name;
        // The warning is tied to the default device not fitting, not to the format changing: with
        // no input at all the preferred format is kept and the warning still appears.
        EXPECT_EQ(capturedWarnings.contains(QStringLiteral("Default format not supported - trying to use nearest")),
                  c.warns)
            << c.name;
    }
}

TEST(DeviceList, ListsEveryInputAndSelectsThePreferredOne)
{
    TestWindow w({QStringLiteral("Built-in"), QStringLiteral("usb headset"), QStringLiteral("USB Mic"),
                  QStringLiteral("Line")});
    QComboBox* combo = w->ui->comboDevice;
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("usb headset"));
    // Items 1 and 2 both contain usb when case is ignored, and the later one wins.
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(w->device.name, QStringLiteral("USB Mic"));
}

TEST(DeviceList, AUsbSourceNameIsPreferredAndTheListShowsDescriptions)
{
    auto fake = std::make_unique<FakeCaptureDevices>();
    fake->ids = QStringList{QStringLiteral("alsa_input.usb-Maker_Mic-00.mono-fallback"), QStringLiteral("line_in")};
    TestWindow w({QStringLiteral("Mic Mono"), QStringLiteral("Line In")}, std::move(fake));
    EXPECT_EQ(w->ui->comboDevice->currentIndex(), 0);
    EXPECT_EQ(w->ui->comboDevice->itemText(0).toStdString(), "Mic Mono");
    // This is the decisive check. Index 0 is also what the combo shows when no device is
    // preferred, so only the id proves that the usb in the source name was noticed.
    EXPECT_EQ(w->device.id.toStdString(), "alsa_input.usb-Maker_Mic-00.mono-fallback");
}

TEST(DeviceList, WithoutAUsbDeviceTheDefaultStaysAndTheComboShowsItsFirstItem)
{
    TestWindow w({QStringLiteral("Built-in"), QStringLiteral("Line")});
    EXPECT_EQ(w->ui->comboDevice->currentIndex(), 0);
    // Combo and device differ here on purpose: the combo shows "Built-in", while the window keeps
    // the default device, which is not an entry of the list.
    EXPECT_EQ(w->device.name, QStringLiteral("default"));
}

TEST(DeviceList, ChoosingTheSameDeviceRecreatesTheInputAndKeepsTheFormat)
{
    auto fake = std::make_unique<FakeCaptureDevices>();
    fake->defaultCapabilities = {44100, 44100, 1, 1, {QAudioFormat::Int16}};
    TestWindow w({QStringLiteral("USB Mic")}, std::move(fake));
    const QAudioFormat negotiated = w->format;
    // Widened only after the window settled on 44100 Hz. If choosing a device negotiated again,
    // the format would change and the comparisons with the negotiated one would fail.
    w.devices->defaultCapabilities = {8000, 96000, 1, 2, {QAudioFormat::Int16}};  // would now fit
    w->running = true;
    // QPointer turns null when the object it watches is destroyed, so the old source can be tested
    // without touching freed memory.
    const QPointer<QAudioSource> before = w->audioInput->source();
    // QComboBox sends activated even when the user picks the current item again, unlike
    // currentIndexChanged, so this is the signal that covers choosing the same device.
    emit w->ui->comboDevice->activated(0);
    EXPECT_TRUE(before.isNull()) << "the old input is deleted";
    EXPECT_NE(w->audioInput, nullptr);
    EXPECT_EQ(w->format, negotiated);
    EXPECT_EQ(w->audioInfo->format, negotiated);
    EXPECT_FALSE(w->running);
    EXPECT_FALSE(w->audioInfo->isOpen());
}

TEST(Shortcuts, SixPlainLettersOnTheWindowTheLastAfterShowing)
{
    TestWindow w;
    struct Case {
        QShortcut* MainWindow::*field;
        int key;
    } cases[] = {{&MainWindow::saveShortcut, Qt::Key_R},     {&MainWindow::settingsShortcut, Qt::Key_C},
                 {&MainWindow::backShortcut, Qt::Key_B},     {&MainWindow::displayShortcut, Qt::Key_Z},
                 {&MainWindow::onTopShortcut, Qt::Key_T}};
    for (const Case& c : cases) {
        QShortcut* s = w.window.get()->*c.field;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->key(), QKeySequence(c.key));
        EXPECT_EQ(s->context(), Qt::WindowShortcut);
        EXPECT_EQ(s->parent(), w.window.get());
    }
    // The sixth shortcut, S, does not exist after construction; installStartShortcut creates it,
    // here once the window is shown.
    EXPECT_EQ(w->startShortcut, nullptr);
    w->show();
    w->installStartShortcut();
    ASSERT_NE(w->startShortcut, nullptr);
    EXPECT_EQ(w->startShortcut->key(), QKeySequence(Qt::Key_S));
    EXPECT_TRUE(w->ui->ppStartStop->isEnabled());
}

TEST(StartUp, TheWindowStartsIdleWithItsTextsAndTheMakerCurve)
{
    TestWindow w;
    EXPECT_FALSE(w->running);
    EXPECT_FALSE(w->timer->isActive());
    EXPECT_EQ(w->timer->interval(), 500);
    EXPECT_FALSE(w->audioInfo->isOpen());
    EXPECT_TRUE(w->audioInfo->recording);
    // Ticks of the 500 ms timer, so 40 of them make 20 seconds.
    EXPECT_EQ(w->measureTicks, 40);
    EXPECT_EQ(w->ui->lbl_vers->text(), QStringLiteral("Version 1.01"));
    EXPECT_EQ(w->ui->lbl_date->text(), QStringLiteral("2013-04-12"));
    EXPECT_NE(w->ui->lbl_cright->text(), QStringLiteral("$COPYRIGHT"));
    // isVisibleTo tells whether the box would appear once the window is shown; isVisible would be
    // false for any child of a hidden window and prove nothing.
    EXPECT_FALSE(w->ui->grpBox_hidden->isVisibleTo(w.window.get()));
    EXPECT_EQ(w->referenceCorrection, -25);
    // A bar shows the curve's value plus the correction. The maker curve starts at 10 and ends at
    // -5, giving 10 - 25 = -15 and -5 - 25 = -30; bands 19 to 25 are 0 and so show the bare -25.
    EXPECT_EQ(w->ui->referenceBars[0]->value(), -15);
    EXPECT_EQ(w->ui->referenceBars[29]->value(), -30);
    for (int k = 18; k <= 24; ++k)
        EXPECT_EQ(w->ui->referenceBars[k]->value(), -25) << "band " << k + 1;
}

TEST(Keys, OnlyTheGestureKeyIsHeldAndOtherLettersChangeNothing)
{
    TestWindow w;
    auto send = [&](QEvent::Type type, int key) {
        QKeyEvent e(type, key, Qt::NoModifier);
        // sendEvent delivers before it returns, so the flag can be read at once, and it leaves
        // ownership with the caller, which allows an event on the stack.
        QApplication::sendEvent(w.window.get(), &e);
    };
    for (int key : {Qt::Key_A, Qt::Key_X, Qt::Key_1}) {
        send(QEvent::KeyPress, key);
        EXPECT_FALSE(w->hiddenKeyHeld);
    }
    send(QEvent::KeyPress, MainWindow::kHiddenGestureKey);
    EXPECT_TRUE(w->hiddenKeyHeld);
    send(QEvent::KeyRelease, MainWindow::kHiddenGestureKey);
    EXPECT_FALSE(w->hiddenKeyHeld);
}
