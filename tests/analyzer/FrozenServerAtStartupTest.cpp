// Sonoview starting while its PulseAudio server is frozen (SIGSTOP): the server takes
// the connection and answers nothing. The window appears all the same, with an empty
// device list and a message; START says that the audio system does not answer; once
// the server goes on, the inputs are listed and START measures.
//
// Qt's audio engine reaches the server once per process, so each case runs in a
// process of its own. A start-up that waited for the server for good is ended by a
// watchdog that lets the server go on, and the case fails.
#include "AnalyzerTestSupport.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "capture/AudioInput.h"
#include "capture/AudioSystem.h"
#include "support/audio/EachTestInItsOwnProcess.h"
#include "support/audio/PrivatePulseServer.h"
#include "window/MainWindowForm.h"

#include <QAudioSource>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <signal.h>

using namespace sonoview;
using namespace sonoview::test;

namespace {

// Generous: the window appears after kAudioSystemLimit; a start-up still waiting
// after this long waits for the server for good.
constexpr std::chrono::seconds kWatchdogAfter{20};

// The state letter of a process in /proc ('T': stopped), or 0.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() ? line[end + 2] : 0;
}

// Lets a frozen server go on when start-up has not come back after kWatchdogAfter.
class StartUpWatchdog {
public:
    explicit StartUpWatchdog(qint64 serverPid)
        : thread_([this, serverPid] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, kWatchdogAfter, [this] { return finished_; })) {
                  fired_ = true;
                  ::kill(pid_t(serverPid), SIGCONT);
              }
          })
    {
    }
    ~StartUpWatchdog() { finish(); }
    // True when the watchdog had to let the server go on.
    bool finish()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

class FrozenServerAtStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
        server.pause();
        StartUpWatchdog watchdog(server.processId());
        AnalyzerServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        window = std::make_unique<MainWindow>(nullptr, std::move(services));
        window->show();
        window->installStartShortcut();
        ASSERT_FALSE(watchdog.finish()) << "the window appeared only once the server went on again";
    }
    void TearDown() override
    {
        window.reset();
        server.stop();
    }

    // The window as it stands while the server is frozen: no input listed, the message
    // shown once the window is up, and START refused with its own message.
    void expectAWindowWithoutInputs()
    {
        EXPECT_EQ(window->ui->comboDevice->count(), 0);
        EXPECT_EQ(window->audioInput->source(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->messages.isEmpty(); }, 5000)) << "no message";
        ASSERT_EQ(dialogs->messages.size(), 1);
        EXPECT_EQ(dialogs->messages[0], QStringLiteral("The audio system did not answer within 3 s, so no input "
                                                       "is listed. The inputs are listed as soon as it answers; "
                                                       "START measures then."));
        ASSERT_EQ(processState(server.processId()), 'T') << "the server is no longer frozen";
        ASSERT_FALSE(audioSystemReached()) << "Qt's audio engine reached the frozen server";
        window->ui->ppStartStop->click();
        ASSERT_EQ(dialogs->messages.size(), 2);
        EXPECT_EQ(dialogs->messages[1], QStringLiteral("The audio system did not answer within 1.5 s, so the "
                                                       "measurement was not started. Press START to try again."));
        EXPECT_FALSE(window->running);
        EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("START [s]"));
        EXPECT_EQ(window->ui->comboDevice->count(), 0);
    }

    // START measures a 1 kHz tone with the server's capture source.
    void expectStartToMeasure()
    {
        ASSERT_TRUE(server.play(int16Bytes(sine(1000, 0.5, 48000 * 12)), &problem)) << problem.toStdString();
        QTest::qWait(800);  // the tone is flowing before the capture starts
        QSignalSpy updates(window->audioInfo, &AudioInfo::update);
        window->startShortcut->activated();
        ASSERT_TRUE(window->running) << dialogs->messages.join('\n').toStdString();
        EXPECT_EQ(window->device.id, QStringLiteral("ci_USB_capture"));
        ASSERT_NE(window->audioInput, nullptr);
        EXPECT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
        ASSERT_TRUE(updates.wait(8000)) << "no block was analysed within 8 s";
        EXPECT_NEAR(window->audioInfo->bandLevel[16], 80.03, 0.1);
        window->ui->ppStartStop->click();
        EXPECT_FALSE(window->running);
    }

    PrivatePulseServer server;
    QString problem;
    std::shared_ptr<ScriptedDialogs::Record> dialogs = std::make_shared<ScriptedDialogs::Record>();
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// The server goes on while the window waits: the inputs are listed by themselves,
// the preferred one chosen as at start-up, and START measures with it.
TEST_F(FrozenServerAtStartup, TheInputsAreListedOnceTheServerGoesOn)
{
    expectAWindowWithoutInputs();
    server.resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ui->comboDevice->count() > 0; }, 10000))
        << "no input was listed after the server went on";
    EXPECT_EQ(window->ui->comboDevice->currentText(), QStringLiteral("ci_USB_capture"));
    EXPECT_EQ(window->device.id, QStringLiteral("ci_USB_capture"));
    EXPECT_EQ(dialogs->messages.size(), 2);
    expectStartToMeasure();
    EXPECT_EQ(dialogs->messages.size(), 2);
}

// START pressed after the server went on, before the window has heard of it (no
// event handled since): START itself takes the answer, lists the inputs and measures.
TEST_F(FrozenServerAtStartup, StartRightAfterTheServerGoesOnMeasures)
{
    expectAWindowWithoutInputs();
    server.resume();
    ASSERT_TRUE(waitForAudioSystem(std::chrono::seconds(10))) << "Qt's audio engine was not reached";
    QSignalSpy updates(window->audioInfo, &AudioInfo::update);
    window->startShortcut->activated();
    ASSERT_TRUE(window->running) << dialogs->messages.join('\n').toStdString();
    EXPECT_EQ(window->device.id, QStringLiteral("ci_USB_capture"));
    EXPECT_EQ(window->ui->comboDevice->currentText(), QStringLiteral("ci_USB_capture"));
    ASSERT_NE(window->audioInput, nullptr);
    EXPECT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
    // The idle sink's silence is captured as well: blocks of it are analysed.
    EXPECT_TRUE(updates.wait(8000)) << "no block was analysed within 8 s";
    window->ui->ppStartStop->click();
    EXPECT_FALSE(window->running);
    EXPECT_EQ(dialogs->messages.size(), 2);
}

int main(int argc, char** argv)
{
    return runEachTestInItsOwnProcess(argc, argv, &leaveAsSonoviewDoes);
}
