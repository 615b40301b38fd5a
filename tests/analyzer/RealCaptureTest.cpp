// Capture for real: a private PulseAudio server, pacat playing a known signal into
// a null sink, and the analyzer recording its monitor through Qt's PulseAudio
// back-end, as it does on a car's laptop with a measurement microphone.
#include "AnalyzerTestSupport.h"
#include "support/audio/PrivatePulseServer.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QAudioSource>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace sonoview;
using namespace sonoview::test;

class RealCapture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new PrivatePulseServer;
        serverUp = server->start(&problem);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(serverUp) << "PulseAudio could not be started, so capture cannot be tested: "
                              << problem.toStdString();
        testApplication();
    }
    void TearDown() override
    {
        if (server)
            server->stopPlaying();
    }

    // A window with the system's real capture devices (here: the private server's).
    static std::unique_ptr<MainWindow> realWindow(std::shared_ptr<ScriptedDialogs::Record> record)
    {
        AnalyzerServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(std::move(record));
        return std::make_unique<MainWindow>(nullptr, std::move(services));
    }

    static inline PrivatePulseServer* server = nullptr;
    static inline bool serverUp = false;
    static inline QString problem;
};

TEST_F(RealCapture, TheUsbSourceIsListedChosenAndTakesThePreferredFormat)
{
    std::unique_ptr<MainWindow> window;
    QStringList warnings;
    {
        WarningRecorder recorder;
        window = realWindow(std::make_shared<ScriptedDialogs::Record>());
        warnings = WarningRecorder::recorded();
    }

    QStringList names;
    QList<CaptureDevice> devices;
    for (int i = 0; i < window->ui->comboDevice->count(); ++i) {
        names.append(window->ui->comboDevice->itemText(i));
        devices.append(window->ui->comboDevice->itemData(i).value<CaptureDevice>());
    }
    EXPECT_TRUE(names.contains(QStringLiteral("ci_USB_capture"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(window->ui->comboDevice->currentIndex(), preferredIndex(devices));
    EXPECT_EQ(window->device.name, QStringLiteral("ci_USB_capture"));
    EXPECT_EQ(window->device.device.id(), QByteArray("ci_USB_capture"));
    EXPECT_EQ(window->format, preferredCaptureFormat());
    EXPECT_FALSE(warnings.contains(QStringLiteral("Default format not supported - trying to use nearest")));
}

// The input asks for 50 ms chunks of sound rather than leaving the size to the
// server, also after a device change.
TEST_F(RealCapture, TheInputAsksForFiftyMillisecondsOfSound)
{
    auto window = realWindow(std::make_shared<ScriptedDialogs::Record>());
    ASSERT_NE(window->audioInput, nullptr);
    EXPECT_EQ(window->audioInput->bufferSize(), 4800);
    emit window->ui->comboDevice->activated(window->ui->comboDevice->currentIndex());
    EXPECT_EQ(window->audioInput->bufferSize(), 4800) << "after a device change";
}

// A 1 kHz tone at half scale: with the Hann window its band holds
// (N/2 * 0.5)^2 * 0.375, that is 80.03 dB, and the bar shows what the analysis gave.
TEST_F(RealCapture, ARecordedToneShowsItsLevelInItsBand)
{
    QString playProblem;
    ASSERT_TRUE(server->play(int16Bytes(sine(1000, 0.5, 48000 * 15)), &playProblem))
        << playProblem.toStdString();
    auto window = realWindow(std::make_shared<ScriptedDialogs::Record>());
    ASSERT_EQ(window->device.name, QStringLiteral("ci_USB_capture"));
    window->show();
    window->installStartShortcut();
    QTest::qWait(800);  // the tone is flowing before the capture starts

    QSignalSpy updates(window->audioInfo, &AudioInfo::update);
    window->ui->ppStartStop->click();
    ASSERT_TRUE(window->running);
    ASSERT_EQ(window->audioInput->state(), QAudio::ActiveState) << "error " << int(window->audioInput->error());
    ASSERT_TRUE(updates.wait(8000)) << "no block was analysed within 8 s";

    const double level = window->audioInfo->bandLevel[16];
    EXPECT_NEAR(level, 80.03, 0.1);
    for (int b = 0; b < kBandCount; ++b) {
        if (b != 16) {
            EXPECT_LT(window->audioInfo->bandLevel[b], level - 40) << "band " << b + 1;
        }
    }
    EXPECT_NEAR(window->audioInfo->lastPeak, 0.5, 0.01);
    EXPECT_EQ(window->ui->liveBars[16]->value(), int(window->barValueForLevel(level)));
    window->ui->ppStartStop->click();
    EXPECT_FALSE(window->running);
}

// Measurements of a steady tone with "arithm. middle": the real 500 ms timer samples
// the levels on ticks 3 onward, but only the ticks after the measurement's first
// analysed block count, so the average is the level of the analysed blocks. At the
// end the bars show that average; while it runs each analysed block is on the bars.
TEST_F(RealCapture, AMeasurementOfASteadyToneAveragesToTheLevelOfItsBlocks)
{
    struct Case {
        const char* time;
        int seconds;
    } cases[] = {{"4", 4}, {"20", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Time ") + c.time);
        QString playProblem;
        ASSERT_TRUE(server->play(int16Bytes(sine(1000, 0.5, 48000 * (c.seconds + 8))), &playProblem))
            << playProblem.toStdString();
        auto window = realWindow(std::make_shared<ScriptedDialogs::Record>());
        window->show();
        window->installStartShortcut();
        window->ui->lE_time->setText(QString::fromLatin1(c.time));
        window->ui->checkBox_2->setChecked(true);
        window->ui->vSattn->setValue(-30);  // 80 dB shows as -10, inside the bars

        int ticksBeforeFirstBlock = 0;
        QList<double> sampled;
        QObject::connect(window->timer, &QTimer::timeout, [&] {
            if (!window->running || window->tickCount < 3)
                return;
            if (window->audioInfo->analysedBlocks == 0)
                ++ticksBeforeFirstBlock;
            else
                sampled.append(window->audioInfo->bandLevel[16]);
        });
        QList<double> blockLevels;
        int barsMatchingAnalysis = 0;
        QObject::connect(window->audioInfo, &AudioInfo::update, [&] {
            blockLevels.append(window->audioInfo->bandLevel[16]);
            const int expected = int(window->barValueForLevel(window->audioInfo->bandLevel[16]));
            barsMatchingAnalysis += window->ui->liveBars[16]->value() == expected;
        });
        QTest::qWait(800);  // the tone is flowing before the capture starts

        window->startShortcut->activated();
        ASSERT_TRUE(window->running);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running; }, (c.seconds + 6) * 1000))
            << "the measurement did not end";
        server->stopPlaying();

        // The sampling ticks are 3 ... 2 * seconds + 1, with or without a block.
        EXPECT_EQ(ticksBeforeFirstBlock + sampled.size(), 2 * c.seconds - 1);
        // After the first block the capture keeps up: one block per 1.365 s of sound.
        EXPECT_GE(blockLevels.size(), int(c.seconds / 1.4) - 1);
        ASSERT_FALSE(blockLevels.isEmpty()) << "no block was analysed";
        ASSERT_FALSE(sampled.isEmpty()) << "no tick came after the first block";
        EXPECT_EQ(window->audioInfo->averagedTicks, sampled.size());
        const double average = window->audioInfo->bandAverage[16];
        for (double level : blockLevels)
            EXPECT_NEAR(average, level, 0.1) << ticksBeforeFirstBlock << " ticks came before the first block";
        EXPECT_NEAR(average, 80.03, 0.1);
        EXPECT_EQ(barsMatchingAnalysis, blockLevels.size());
        EXPECT_EQ(window->ui->liveBars[16]->value(), int(window->barValueForLevel(average)));
        EXPECT_EQ(window->ui->ppStartStop->text(), QStringLiteral("START [s]"));
        EXPECT_EQ(window->audioInput->state(), QAudio::StoppedState);
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return sonoview::test::leaveAsSonoviewDoes(RUN_ALL_TESTS());
}
