// START when the audio system has changed under the window: the chosen input was
// unplugged, the server does not answer, was restarted, is not there or has no
// source. START always comes back within 2 s, says what it found, and the window
// stays usable. Each test runs in a process of its own (see main below) with a
// private PulseAudio server, and the process ends as Sonoview does, without Qt's
// teardown of its audio engines (see leaveProcess).
#include "AnalyzerTestSupport.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "support/audio/EachTestInItsOwnProcess.h"
#include "support/audio/PrivatePulseServer.h"
#include "window/MainWindowForm.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sonoview;
using namespace sonoview::test;

namespace {

const QString kGoneSource = QStringLiteral("alsa_input.usb-Veltest_MeasureMic-00.mono-fallback");
const QString kGoneDescription = QStringLiteral("MeasureMic Mono");
// START answers within a few seconds, never waits without a bound. The program's own
// limits are 1.5 s and 3 s; this bound leaves a loaded machine room on top of them.
constexpr qint64 kAnswerWithinMs = 10000;

bool qtLists(const QString& sourceName)
{
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (QString::fromUtf8(d.id()) == sourceName)
            return true;
    }
    return false;
}

}  // namespace

class InputFailure : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
    void TearDown() override
    {
        window.reset();
        server.stop();
    }

    void openWindow()
    {
        AnalyzerServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        window = std::make_unique<MainWindow>(nullptr, std::move(services));
        window->show();
        window->installStartShortcut();
    }

    // Presses START and says how long it took to come back, in ms.
    qint64 pressStart()
    {
        QElapsedTimer clock;
        clock.start();
        window->ui->ppStartStop->click();
        return clock.elapsed();
    }

    // The window still answers: C opens the Settings page, B brings the Analyzer page back.
    void expectUsable()
    {
        window->settingsShortcut->activated();
        EXPECT_EQ(window->ui->stackedWidget->currentIndex(), 1);
        window->backShortcut->activated();
        EXPECT_EQ(window->ui->stackedWidget->currentIndex(), 0);
    }

    // START was refused with `text`: nothing runs, and the window stays usable.
    void expectRefusedWith(const QString& text)
    {
        EXPECT_FALSE(window->running);
        EXPECT_FALSE(window->timer->isActive());
        EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("START [s]"));
        ASSERT_EQ(dialogs->messages.size(), 1) << dialogs->messages.join('\n').toStdString();
        EXPECT_EQ(dialogs->messages[0], text);
        expectUsable();
    }

    PrivatePulseServer server;
    QString problem;
    std::shared_ptr<ScriptedDialogs::Record> dialogs = std::make_shared<ScriptedDialogs::Record>();
    std::unique_ptr<MainWindow> window;
};

// A USB microphone chosen at start-up is unplugged; START says so, takes the input
// that start-up would take now, and the next START measures with it.
TEST_F(InputFailure, AnUnpluggedInputIsReportedAndTheNextStartMeasuresWithTheFallback)
{
    ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
    ASSERT_TRUE(server.addSource(kGoneSource, kGoneDescription, &problem)) << problem.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return qtLists(kGoneSource); }, 5000)) << "Qt does not list the source";
    openWindow();
    ASSERT_EQ(window->device.id, kGoneSource) << "the last USB source is chosen at start-up";

    server.removeAddedSources();  // unplugged
    const qint64 ms = pressStart();
    EXPECT_LT(ms, kAnswerWithinMs);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0],
              QStringLiteral("The input \"MeasureMic Mono\" is no longer there. Sonoview now uses "
                             "\"ci_USB_capture\"; START measures with it."));
    EXPECT_FALSE(window->running);
    EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("START [s]"));
    EXPECT_TRUE(window->ui->comboDevice->isEnabled());
    EXPECT_EQ(window->device.id, QStringLiteral("ci_USB_capture"));
    EXPECT_EQ(window->ui->comboDevice->currentText(), QStringLiteral("ci_USB_capture"));
    EXPECT_EQ(window->ui->comboDevice->findText(kGoneDescription), -1) << "the list still offers the gone input";
    expectUsable();

    ASSERT_TRUE(server.play(int16Bytes(sine(1000, 0.5, 48000 * 12)), &problem)) << problem.toStdString();
    QTest::qWait(800);  // the tone is flowing before the capture starts
    QSignalSpy updates(window->audioInfo, &AudioInfo::update);
    window->startShortcut->activated();
    ASSERT_TRUE(window->running);
    EXPECT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
    ASSERT_TRUE(updates.wait(8000)) << "no block was analysed within 8 s";
    EXPECT_NEAR(window->audioInfo->bandLevel[16], 80.03, 0.1);
    EXPECT_EQ(dialogs->messages.size(), 1);
    window->ui->ppStartStop->click();
    EXPECT_FALSE(window->running);
}

// A frozen server takes the connection and answers nothing: START gives up after its
// limit, says so and starts nothing; once the server answers again START measures.
TEST_F(InputFailure, AServerThatDoesNotAnswerIsReportedAndNothingStarts)
{
    ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
    openWindow();
    ASSERT_EQ(window->device.id, QStringLiteral("ci_USB_capture"));

    server.pause();
    const qint64 ms = pressStart();
    server.resume();
    EXPECT_LT(ms, kAnswerWithinMs);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0], QStringLiteral("The audio system did not answer within 1.5 s, so the "
                                                   "measurement was not started. Press START to try again."));
    EXPECT_FALSE(window->running);
    EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("START [s]"));
    expectUsable();

    pressStart();
    EXPECT_TRUE(window->running);
    EXPECT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
    window->ui->ppStartStop->click();
    EXPECT_FALSE(window->running);
}

// Restarted before any capture: Qt's audio engine makes its first connection to the
// server as it is then, and START measures.
TEST_F(InputFailure, StartComesBackAfterTheServerRestarted)
{
    ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
    openWindow();
    ASSERT_TRUE(server.restart(&problem)) << problem.toStdString();
    EXPECT_LT(pressStart(), kAnswerWithinMs);
    EXPECT_TRUE(window->running) << dialogs->messages.join('\n').toStdString();
    EXPECT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('\n').toStdString();
    window->ui->ppStartStop->click();
    EXPECT_FALSE(window->running);
}

TEST_F(InputFailure, StartComesBackWithoutAServer)
{
    // Where the server would be, nothing listens.
    QTemporaryDir empty;
    qputenv("PULSE_SERVER", ("unix:" + empty.filePath(QStringLiteral("native"))).toLocal8Bit());
    openWindow();
    EXPECT_LT(pressStart(), kAnswerWithinMs);
    expectRefusedWith(QStringLiteral("No audio system is running, so there is nothing to measure and the "
                                     "measurement was not started."));
}

TEST_F(InputFailure, StartComesBackWithAServerWithoutSources)
{
    ASSERT_TRUE(server.startWithoutSources(&problem)) << problem.toStdString();
    openWindow();
    EXPECT_EQ(window->ui->comboDevice->count(), 0);
    EXPECT_LT(pressStart(), kAnswerWithinMs);
    expectRefusedWith(QStringLiteral("No audio input was found, so there is nothing to measure and the "
                                     "measurement was not started. Connect an input and press START; should "
                                     "Sonoview still find none, close Sonoview and start it again."));
}

// Qt's audio engine stays with the first server it reached: each test, with a server
// of its own, starts as a fresh Sonoview would.
int main(int argc, char** argv)
{
    return runEachTestInItsOwnProcess(argc, argv, &leaveAsSonoviewDoes);
}
