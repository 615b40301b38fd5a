// START when the chosen input goes in the moment between START's question to the
// server and the start of the capture. Qt's start then waits for a stream that has
// failed and never comes back; here that moment is made certain by a device list
// that answers "present" once for an input the test has just unloaded from its
// private PulseAudio server. START gives up after its limit, says so and leaves the
// window usable; the next STARTs fall back and measure; and the process still ends.
// Each test runs in a process of its own, which ends through the analyzer's own way
// out after an abandoned start (see main below).
#include "AnalyzerTestSupport.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "capture/AudioInput.h"
#include "support/audio/PrivatePulseServer.h"
#include "window/MainWindowForm.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

using namespace sonoview;
using namespace sonoview::test;

namespace {

const QString kGoneSource = QStringLiteral("alsa_input.usb-Veltest_MeasureMic-00.mono-fallback");
const QString kGoneDescription = QStringLiteral("MeasureMic Mono");
const char* const kChildVariable = "SONOVIEW_ABANDONED_START_CHILD";

bool qtLists(const QString& sourceName)
{
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (QString::fromUtf8(d.id()) == sourceName)
            return true;
    }
    return false;
}

// The system's inputs, except that the check before START answers "present" once for
// each input named in presentOnce: as if the input went just after the server said
// it was there.
class LateVanishingDevices final : public CaptureDeviceList {
public:
    QStringList presentOnce;

    CaptureDevice defaultInput() override { return system_->defaultInput(); }
    QList<CaptureDevice> inputs() override { return system_->inputs(); }
    CaptureCapabilities capabilities(const CaptureDevice& device) override
    {
        return system_->capabilities(device);
    }
    InputCheck check(const CaptureDevice& device) override
    {
        if (presentOnce.removeOne(device.id))
            return InputCheck::Present;
        return system_->check(device);
    }

private:
    std::unique_ptr<CaptureDeviceList> system_ = systemCaptureDevices();
};

// A window on a private server whose chosen input, a USB microphone, is unplugged
// just after START has asked for it: the start that follows never comes back.
struct UnpluggedDuringStart {
    PrivatePulseServer server;
    std::shared_ptr<ScriptedDialogs::Record> dialogs = std::make_shared<ScriptedDialogs::Record>();
    LateVanishingDevices* devices = nullptr;
    std::unique_ptr<MainWindow> window;

    // Empty when all is set, else what went wrong.
    QString setUp()
    {
        QString problem;
        if (!server.start(&problem) || !server.addSource(kGoneSource, kGoneDescription, &problem))
            return problem;
        if (!QTest::qWaitFor([] { return qtLists(kGoneSource); }, 5000))
            return QStringLiteral("Qt does not list the source");
        auto late = std::make_unique<LateVanishingDevices>();
        devices = late.get();
        AnalyzerServices services;
        services.devices = std::move(late);
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        window = std::make_unique<MainWindow>(nullptr, std::move(services));
        window->show();
        window->installStartShortcut();
        if (window->device.id != kGoneSource)
            return QStringLiteral("start-up chose ") + window->device.id;
        devices->presentOnce = {kGoneSource};
        server.removeAddedSources();  // unplugged
        return {};
    }
};

class AbandonedStart : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
    void TearDown() override
    {
        s.window.reset();
        s.server.stop();
    }

    // The window still answers: C opens the Settings page, B brings the Analyzer page back.
    void expectUsable()
    {
        s.window->settingsShortcut->activated();
        EXPECT_EQ(s.window->ui->stackedWidget->currentIndex(), 1);
        s.window->backShortcut->activated();
        EXPECT_EQ(s.window->ui->stackedWidget->currentIndex(), 0);
    }

    UnpluggedDuringStart s;
};

}  // namespace

TEST_F(AbandonedStart, IsReportedTheWindowStaysUsableAndTheNextStartsFallBackAndMeasure)
{
    const QString problem = s.setUp();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    MainWindow& window = *s.window;

    QElapsedTimer clock;
    clock.start();
    window.ui->ppStartStop->click();
    const qint64 ms = clock.elapsed();
    // Bounded from below only: a loaded machine may take longer to come back, never less.
    EXPECT_GE(ms, kCaptureStartLimit.count()) << "the start came back: the input was not gone yet";
    EXPECT_TRUE(captureStartWasAbandoned());
    ASSERT_EQ(s.dialogs->messages.size(), 1);
    EXPECT_EQ(s.dialogs->messages[0],
              QStringLiteral("The input \"MeasureMic Mono\" did not start within 3 s, so the measurement "
                             "was not started. Press START to try again."));
    EXPECT_FALSE(window.running);
    EXPECT_FALSE(window.timer->isActive());
    EXPECT_FALSE(window.audioInfo->isOpen());
    EXPECT_EQ(window.ui->ppStartStop->text(), QStringLiteral("START [s]"));
    EXPECT_TRUE(window.ui->comboDevice->isEnabled());
    ASSERT_NE(window.audioInput, nullptr) << "a fresh source for the next START";
    EXPECT_EQ(window.audioInput->bufferSize(), captureBufferBytes(window.format));
    expectUsable();

    // The server now says the input is gone: START falls back as start-up does.
    window.startShortcut->activated();
    ASSERT_EQ(s.dialogs->messages.size(), 2);
    EXPECT_EQ(s.dialogs->messages[1], QStringLiteral("The input \"MeasureMic Mono\" is no longer there. "
                                                     "Sonoview now uses \"ci_USB_capture\"; START measures "
                                                     "with it."));
    EXPECT_FALSE(window.running);
    EXPECT_EQ(window.device.id, QStringLiteral("ci_USB_capture"));

    QString playProblem;
    ASSERT_TRUE(s.server.play(int16Bytes(sine(1000, 0.5, 48000 * 12)), &playProblem)) << playProblem.toStdString();
    QTest::qWait(800);  // the tone is flowing before the capture starts
    QSignalSpy updates(window.audioInfo, &AudioInfo::update);
    window.startShortcut->activated();
    ASSERT_TRUE(window.running);
    EXPECT_EQ(window.audioInput->state(), QAudio::ActiveState) << "error " << int(window.audioInput->error());
    ASSERT_TRUE(updates.wait(8000)) << "no block was analysed within 8 s";
    EXPECT_NEAR(window.audioInfo->bandLevel[16], 80.03, 0.1);
    EXPECT_EQ(s.dialogs->messages.size(), 2);
    window.ui->ppStartStop->click();
    EXPECT_FALSE(window.running);
    EXPECT_EQ(window.audioInput->state(), QAudio::StoppedState);
}

// The whole life of a process that abandoned a start, run as a program of its own
// (this test program in its child role): it must end, with its status.
TEST(AbandonedStartProcess, EndsWithItsStatus)
{
    testApplication();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForStarted(5000));
    const bool ended = child.waitForFinished(int(kCaptureStartLimit.count()) + 30000);
    if (!ended) {
        child.kill();
        child.waitForFinished(3000);
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_TRUE(ended) << "the process did not end; it said: " << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 7);
    EXPECT_TRUE(output.contains(QStringLiteral("start abandoned, window closed"))) << output.toStdString();
}

namespace {

// The child role: a START that is abandoned, the window closed, then the way out
// Sonoview's main takes. The status 7 shows that the status reaches the parent.
int abandonAStartAndLeave(int argc, char** argv)
{
    QApplication app(argc, argv);
    {
        // Gone before the way out, which runs no destructor: the server's folder is removed.
        UnpluggedDuringStart s;
        if (const QString problem = s.setUp(); !problem.isEmpty()) {
            std::printf("set-up failed: %s\n", qPrintable(problem));
            return 1;
        }
        s.window->ui->ppStartStop->click();
        if (!captureStartWasAbandoned() || s.dialogs->messages.size() != 1) {
            std::printf("the start was not abandoned\n");
            return 1;
        }
        s.window->close();
        s.window.reset();
        s.server.stop();
    }
    std::printf("start abandoned, window closed\n");
    return leaveAsSonoviewDoes(7);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return abandonAStartAndLeave(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    return leaveAsSonoviewDoes(status);
}
