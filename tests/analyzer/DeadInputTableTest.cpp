// The capture dies, moves or stalls under the window, before START or while a
// measurement runs, on a private PulseAudio server that the test restarts, freezes
// (SIGSTOP) or takes sources from. For every case the real window with its real
// capture answers within a few seconds, says what happened, leaves no level of a
// dead stream on show as live, and measures again once the server is back (or, where
// Qt's audio engine cannot connect again, says that Sonoview must be started anew).
// Each case runs in a process of its own (see main below): a server that went away
// leaves Qt's audio engine of that process without a connection for good.
#include "AnalyzerTestSupport.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "support/audio/EachTestInItsOwnProcess.h"
#include "support/audio/PrivatePulseServer.h"
#include "window/MainWindowForm.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QComboBox>
#include <QLabel>
#include <QMediaDevices>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sonoview;
using namespace sonoview::test;

namespace {

const QString kMic = QStringLiteral("alsa_input.usb-Veltest_MeasureMic-00.mono-fallback");
const QString kMicDescription = QStringLiteral("MeasureMic Mono");
const QString kOther = QStringLiteral("ci_other_capture");
// Generous one-sided bounds: the window answers well within them.
constexpr int kAnswerMs = 10000;
constexpr int kBlockMs = 8000;

const QString kConnectionLost = QStringLiteral(
    "Sonoview has lost its connection to the audio system (it was stopped or restarted) and "
    "cannot capture again while it runs. Close Sonoview and start it again.");

enum class When { BeforeStart, DuringMeasurement };
enum class Back { Measures, AsksForRestart };

struct Case {
    const char* name;
    When when;
    QString said;      // the window's word on the fault; none: START measures at once
    Back back;         // once the server is back
    QString saidBack;  // the word of the START after the server is back, if any
};

bool qtLists(const QString& id)
{
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (QString::fromUtf8(d.id()) == id)
            return true;
    }
    return false;
}

QString pactl(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), arguments);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The index of this process's capture stream on the server (a source output opened
// over the native protocol), or an empty text.
QString ourCaptureStream()
{
    for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QStringLiteral("protocol-native")))
            return line.section(QLatin1Char('\t'), 0, 0);
    }
    return {};
}

class DeadInput : public ::testing::TestWithParam<Case> {
protected:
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

    void play()
    {
        ASSERT_TRUE(server.play(int16Bytes(sine(1000, 0.5, 48000 * 40)), &problem)) << problem.toStdString();
        QTest::qWait(500);  // the tone is flowing before the capture starts
    }

    // START, then a block of the tone is analysed: band 17 holds 1 kHz.
    void expectAMeasurement()
    {
        play();
        const qsizetype said = dialogs->messages.size();
        QSignalSpy updates(window->audioInfo, &AudioInfo::update);
        window->ui->ppStartStop->click();
        ASSERT_TRUE(window->running) << dialogs->messages.join('\n').toStdString();
        EXPECT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
        ASSERT_TRUE(updates.wait(kBlockMs)) << "no block was analysed";
        EXPECT_NEAR(window->audioInfo->bandLevel[16], 80.03, 0.1);
        EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("STOP [s]"));
        EXPECT_EQ(dialogs->messages.size(), said) << dialogs->messages.join('\n').toStdString();
    }

    // The window's word after a START or a fault: exactly `text`, said once, with no
    // measurement running.
    void expectStoppedWith(const QString& text, qsizetype before)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->messages.size() > before; }, kAnswerMs))
            << "the window said nothing";
        EXPECT_EQ(dialogs->messages.value(before), text) << dialogs->messages.join('\n').toStdString();
        EXPECT_EQ(dialogs->messages.size(), before + 1) << dialogs->messages.join('\n').toStdString();
        EXPECT_FALSE(window->running);
        EXPECT_FALSE(window->timer->isActive());
        EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("START [s]"));
        EXPECT_TRUE(window->ui->comboDevice->isEnabled());
    }

    // Nothing of the dead stream on show: every bar at the cleared level, the meter
    // at silence, and nothing more arrives while the window waits.
    void expectNoStaleLevels()
    {
        QTest::qWait(600);
        EXPECT_EQ(window->ui->pBPegel->value(), window->ui->pBPegel->minimum());
        EXPECT_EQ(window->audioInfo->peakLevel(), 0.0);
        for (int k = 0; k < kBandCount; ++k) {
            EXPECT_EQ(window->audioInfo->bandLevel[k], 0.0) << "band " << k + 1;
            EXPECT_EQ(window->ui->liveBars[k]->value(), window->ui->liveBars[0]->value()) << "bar " << k + 1;
        }
    }

    // The fault of the case; for faults before START, the START that meets it.
    void makeFault(const std::string& name)
    {
        if (name == "RestartDuringMeasurement" || name == "RestartBetweenMeasurements"
            || name == "RestartBeforeTheFirstStart") {
            ASSERT_TRUE(server.restart(&problem)) << problem.toStdString();
        } else if (name == "SourceUnloadedDuringMeasurement") {
            server.removeAddedSources();
        } else if (name == "StreamMovedDuringMeasurement") {
            const QString stream = ourCaptureStream();
            ASSERT_FALSE(stream.isEmpty()) << "no capture stream of ours on the server";
            pactl({QStringLiteral("move-source-output"), stream, kOther});
        } else if (name == "FrozenBeforeStart" || name == "FrozenDuringMeasurement") {
            server.pause();
        }
    }

    // The server as it was, or, for the cases without one, as it should have been.
    void bringServerBack(const std::string& name)
    {
        if (name == "FrozenBeforeStart" || name == "FrozenDuringMeasurement") {
            server.resume();
        } else if (name == "NoServer") {
            ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
        } else if (name == "NoSources") {
            server.stop();
            ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
            // Qt's device list connects again a few seconds after its server went.
            ASSERT_TRUE(QTest::qWaitFor([] { return qtLists(QStringLiteral("ci_USB_capture")); }, 15000))
                << "Qt does not list the new source";
        }
    }

    PrivatePulseServer server;
    QString problem;
    std::shared_ptr<ScriptedDialogs::Record> dialogs = std::make_shared<ScriptedDialogs::Record>();
    std::unique_ptr<MainWindow> window;
};

TEST_P(DeadInput, TheWindowSaysWhatHappenedShowsNothingStaleAndMeasuresAgain)
{
    const Case& c = GetParam();
    const std::string name = c.name;
    testApplication();

    // The server of the case.
    QTemporaryDir nowhere;
    if (name == "NoServer") {
        // Where the server would be, nothing listens.
        qputenv("PULSE_SERVER", ("unix:" + nowhere.filePath(QStringLiteral("native"))).toLocal8Bit());
    } else if (name == "NoSources") {
        ASSERT_TRUE(server.startWithoutSources(&problem)) << problem.toStdString();
    } else {
        ASSERT_TRUE(server.start(&problem)) << problem.toStdString();
        if (name == "SourceUnloadedDuringMeasurement") {
            ASSERT_TRUE(server.addSource(kMic, kMicDescription, &problem)) << problem.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([] { return qtLists(kMic); }, 5000)) << "Qt does not list the source";
        }
        if (name == "StreamMovedDuringMeasurement") {
            ASSERT_TRUE(server.addSource(kOther, kOther, &problem)) << problem.toStdString();
            ASSERT_TRUE(QTest::qWaitFor([] { return qtLists(kOther); }, 5000)) << "Qt does not list the source";
        }
    }
    openWindow();

    if (name == "RestartBetweenMeasurements") {
        // A measurement before the restart: Qt's audio engine has its connection then.
        expectAMeasurement();
        window->ui->ppStartStop->click();
        ASSERT_FALSE(window->running);
    }

    const qsizetype before = dialogs->messages.size();
    if (c.when == When::DuringMeasurement) {
        expectAMeasurement();
        ASSERT_TRUE(window->running);
        makeFault(name);
        expectStoppedWith(c.said, before);
        expectNoStaleLevels();
    } else if (c.said.isEmpty()) {
        makeFault(name);
        expectAMeasurement();
        window->ui->ppStartStop->click();
        EXPECT_FALSE(window->running);
    } else {
        makeFault(name);
        window->ui->ppStartStop->click();
        expectStoppedWith(c.said, before);
    }

    bringServerBack(name);
    if (c.back == Back::Measures) {
        if (!c.saidBack.isEmpty()) {
            // The first START sees the input the server has now and names it.
            window->ui->ppStartStop->click();
            expectStoppedWith(c.saidBack, before + 1);
        }
        expectAMeasurement();
        window->ui->ppStartStop->click();
        EXPECT_FALSE(window->running);
    } else {
        window->ui->ppStartStop->click();
        expectStoppedWith(c.saidBack, before + 1);
    }
}

const Case kCases[] = {
    {"RestartDuringMeasurement", When::DuringMeasurement, kConnectionLost, Back::AsksForRestart, kConnectionLost},
    {"RestartBetweenMeasurements", When::BeforeStart, kConnectionLost, Back::AsksForRestart, kConnectionLost},
    // Before any capture Qt's audio engine has no connection yet: its first one is made
    // to the server as it is then, and START measures at once.
    {"RestartBeforeTheFirstStart", When::BeforeStart, {}, Back::Measures, {}},
    {"SourceUnloadedDuringMeasurement", When::DuringMeasurement,
     QStringLiteral("The input \"MeasureMic Mono\" is no longer there, so the measurement was stopped. Sonoview "
                    "now uses \"ci_USB_capture\"; START measures with it."),
     Back::Measures, {}},
    {"StreamMovedDuringMeasurement", When::DuringMeasurement,
     QStringLiteral("The audio system moved the capture from \"ci_USB_capture\" to another input, so the "
                    "measurement was stopped. START measures \"ci_USB_capture\" again."),
     Back::Measures, {}},
    {"FrozenBeforeStart", When::BeforeStart,
     QStringLiteral("The audio system did not answer within 1.5 s, so the measurement was not started. Press "
                    "START to try again."),
     Back::Measures, {}},
    {"FrozenDuringMeasurement", When::DuringMeasurement,
     QStringLiteral("The audio system stopped answering, so the measurement was stopped. Press START to measure "
                    "again once it answers."),
     Back::Measures, {}},
    {"NoServer", When::BeforeStart,
     QStringLiteral("No audio system is running, so there is nothing to measure and the measurement was not "
                    "started."),
     Back::AsksForRestart,
     QStringLiteral("No audio input was found, so there is nothing to measure and the measurement was not "
                    "started. Connect an input and press START; should Sonoview still find none, close Sonoview "
                    "and start it again.")},
    {"NoSources", When::BeforeStart,
     QStringLiteral("No audio input was found, so there is nothing to measure and the measurement was not "
                    "started. Connect an input and press START; should Sonoview still find none, close Sonoview "
                    "and start it again."),
     Back::Measures,
     QStringLiteral("An audio input is there now. Sonoview now uses \"ci_USB_capture\"; START measures with it.")},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

int main(int argc, char** argv)
{
    return runEachTestInItsOwnProcess(argc, argv, &leaveAsSonoviewDoes);
}
