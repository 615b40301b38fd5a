// The measurement cycle, driven tick by tick (TimeOut called directly, no real
// timer), and the band display with its level meter.
#include "AnalyzerTestSupport.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sonoview;
using namespace sonoview::test;

namespace {
// The levels a block of the running measurement left, as its analysis would.
void setAllLevels(MainWindow& w, double level)
{
    for (double& l : w.audioInfo->bandLevel)
        l = level;
    ++w.audioInfo->analysedBlocks;
}
}  // namespace

// Default 20 s: the label counts 20, 19, 19, 18, 18, ... 1, 1, 0, 0; the 3rd to the
// 41st tick take a sample each; the 42nd tick ends the measurement.
TEST(Measurement, TimelineOfTheDefaultTwentySeconds)
{
    TestWindow w;
    w->on_ppStartStop_clicked();
    ASSERT_TRUE(w->running);
    EXPECT_TRUE(w->timer->isActive());
    EXPECT_EQ(w->ui->ppStartStop->text(), QStringLiteral("STOP [s]"));
    EXPECT_FALSE(w->ui->comboDevice->isEnabled());
    EXPECT_TRUE(w->audioInfo->isOpen());

    QStringList labels;
    int samples = 0;
    for (int tick = 1; tick <= 41; ++tick) {
        setAllLevels(*w, tick);  // each tick samples what the last block left
        w->TimeOut();
        labels.append(w->ui->lbl_timer->text());
        if (tick >= 3)
            ++samples;
        ASSERT_TRUE(w->running) << "tick " << tick;
    }
    EXPECT_EQ(labels.mid(0, 5), QStringList({"20", "19", "19", "18", "18"}));
    EXPECT_EQ(labels.mid(37), QStringList({"1", "1", "0", "0"}));
    // Ticks 3 ... 41 sample the levels 3 ... 41, each weighted 1/39: their mean.
    EXPECT_EQ(samples, 39);
    EXPECT_NEAR(w->audioInfo->bandAverage[0], 22.0, 1e-9);

    w->TimeOut();  // tick 42 ends it
    EXPECT_FALSE(w->running);
    EXPECT_FALSE(w->timer->isActive());
    EXPECT_EQ(w->tickCount, 0);
    EXPECT_FALSE(w->audioInfo->haveHistory);
    EXPECT_FALSE(w->audioInfo->isOpen());
    EXPECT_EQ(w->ui->ppStartStop->text(), QStringLiteral("START [s]"));
    EXPECT_TRUE(w->ui->comboDevice->isEnabled());
}

TEST(Measurement, ShortTimesTakeTheirSamplesAndEndOnTickMPlus2)
{
    struct Case {
        const char* time;
        int endTick;
        double average;  // of band 1, levels 100 + tick set before each tick
    } cases[] = {{"1", 4, 102.0}, {"0", 2, 0.0}, {"2", 6, 103.0}};
    for (const Case& c : cases) {
        TestWindow w;
        w->ui->lE_time->setText(QString::fromLatin1(c.time));
        w->on_ppStartStop_clicked();
        int tick = 0;
        while (w->running && tick < 100) {
            ++tick;
            setAllLevels(*w, 100 + tick - 1);
            w->TimeOut();
        }
        EXPECT_EQ(tick, c.endTick) << "Time " << c.time;
        EXPECT_NEAR(w->audioInfo->bandAverage[0], c.average, 1e-9) << "Time " << c.time;
    }
}

// The first block of a measurement comes a second or more after START. The ticks
// before it hold the cleared levels and are left out of the average; every tick from
// it on weighs the same. The countdown and the end tick do not change.
TEST(Measurement, TicksBeforeTheFirstAnalysedBlockAreLeftOutOfTheAverage)
{
    struct Case {
        const char* time;
        int firstBlockBeforeTick;  // levels 60 + tick from this tick on
        double average;            // of band 1
        int endTick;
    } cases[] = {
        {"4", 1, 66.0, 10},    // ticks 3 ... 9 sample 63 ... 69
        {"4", 3, 66.0, 10},
        {"4", 4, 66.5, 10},    // ticks 4 ... 9
        {"4", 9, 69.0, 10},    // tick 9 alone
        {"4", 10, 0.0, 10},    // no block before the end: nothing sampled
        {"20", 5, 83.0, 42},   // ticks 5 ... 41
        {"1", 4, 0.0, 4},      // the block after the only sampling tick
        {"0", 1, 0.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Time ") + c.time + ", first block before tick "
                     + std::to_string(c.firstBlockBeforeTick));
        TestWindow w;
        w->ui->lE_time->setText(QString::fromLatin1(c.time));
        const int measureTicks = w->measureTicks;
        w->on_ppStartStop_clicked();
        QStringList labels;
        int tick = 0;
        while (w->running && tick < 100) {
            ++tick;
            if (tick >= c.firstBlockBeforeTick)
                setAllLevels(*w, 60 + tick);
            w->TimeOut();
            if (w->running)
                labels.append(w->ui->lbl_timer->text());
        }
        EXPECT_EQ(tick, c.endTick);
        EXPECT_NEAR(w->audioInfo->bandAverage[0], c.average, 1e-9);
        QStringList countdown;
        for (int t = 1; t <= measureTicks + 1; ++t)
            countdown.append(QString::number(measureTicks / 2 - t / 2));
        EXPECT_EQ(labels, countdown);
    }
}

// Through the real analysis: four ticks of silence before the capture delivers
// anything, then a steady tone whose block is analysed; the average is the level of
// that block, not pulled down by the early ticks.
TEST(Measurement, TheAverageOfASteadyToneIsTheLevelOfItsBlocks)
{
    TestWindow w;
    w->ui->lE_time->setText(QStringLiteral("4"));
    w->on_ppStartStop_clicked();
    for (int tick = 1; tick <= 4; ++tick)
        w->TimeOut();
    ASSERT_EQ(w->audioInfo->analysedBlocks, 0);
    w->audioInfo->write(int16Bytes(sine(1000, 0.5, 70000)));
    ASSERT_EQ(w->audioInfo->analysedBlocks, 1);
    const double blockLevel = w->audioInfo->bandLevel[16];
    while (w->running)
        w->TimeOut();
    EXPECT_NEAR(w->audioInfo->bandAverage[16], blockLevel, 1e-9);
    EXPECT_NEAR(blockLevel, 80.03, 0.1);
}

TEST(Measurement, StopThenStartBeginsAfresh)
{
    TestWindow w;
    w->on_ppStartStop_clicked();
    for (int i = 0; i < 5; ++i) {
        setAllLevels(*w, 50);
        w->TimeOut();
    }
    w->audioInfo->captureCount = 1234;
    w->on_ppStartStop_clicked();  // STOP
    EXPECT_FALSE(w->running);
    EXPECT_FALSE(w->timer->isActive());
    EXPECT_EQ(w->tickCount, 0);
    EXPECT_EQ(w->audioInfo->captureCount, 0);
    EXPECT_EQ(w->ui->ppStartStop->text(), QStringLiteral("START [s]"));

    w->on_ppStartStop_clicked();  // START
    EXPECT_EQ(w->audioInfo->bandAverage[0], 0.0);
    EXPECT_EQ(w->audioInfo->bandLevel[0], 0.0);
    EXPECT_EQ(w->audioInfo->analysedBlocks, 0);
    EXPECT_EQ(w->audioInfo->averagedTicks, 0);
    EXPECT_FALSE(w->audioInfo->haveHistory);
    w->TimeOut();
    EXPECT_EQ(w->ui->lbl_timer->text(), QStringLiteral("20"));
}

TEST(Measurement, TheEndShowsTheAverageOnlyWhenAsked)
{
    for (bool average : {false, true}) {
        TestWindow w;
        w->ui->vSattn->setValue(-30);
        w->ui->checkBox_2->setChecked(average);
        w->ui->lE_time->setText(QStringLiteral("1"));
        w->on_ppStartStop_clicked();
        setAllLevels(*w, 70);  // sampled on tick 3: average 70
        for (int i = 0; i < 3; ++i)
            w->TimeOut();
        setAllLevels(*w, 50);
        w->refreshDisplay();  // the live bars show 50 dB: -40
        w->TimeOut();         // the end
        ASSERT_FALSE(w->running);
        EXPECT_EQ(w->ui->liveBars[0]->value(), average ? -20 : -40) << average;
    }
}

// The overlay's colour from the peak in dB, at and around its edges.
TEST(LevelMeter, ColourFromThePeak)
{
    const char* green = "background-color: rgba(0, 255, 0, 100)";
    const char* red = "background-color: rgba(255, 0, 0, 100)";
    const char* yellow = "background-color: rgba(255, 255, 0, 100)";
    struct Case {
        double peakDb;
        const char* colour;
    } cases[] = {{-6.0, yellow},   {-5.999, red},  {-6.001, green},
                 {-29.999, green}, {-30.0, yellow}, {-45.0, yellow},
                 {0.00026, red},   {-std::numeric_limits<double>::infinity(), yellow},
                 {std::nan(""), yellow}};
    for (const Case& c : cases)
        EXPECT_STREQ(MainWindow::meterStyleForPeak(c.peakDb), c.colour) << c.peakDb;
}

// Each tick puts the last chunk's peak on the meter and its colour on the overlay.
TEST(LevelMeter, EachTickShowsThePeakOfTheLastChunk)
{
    struct Case {
        float peak;
        int meter;
        const char* colour;
    } cases[] = {{0.5f, -6, "background-color: rgba(0, 255, 0, 100)"},
                 {0.9f, 0, "background-color: rgba(255, 0, 0, 100)"},
                 {0.01f, -40, "background-color: rgba(255, 255, 0, 100)"},
                 {0.0f, -100, "background-color: rgba(255, 255, 0, 100)"},
                 {1.0000305f, 0, "background-color: rgba(255, 0, 0, 100)"}};
    TestWindow w;
    w->on_ppStartStop_clicked();
    for (const Case& c : cases) {
        w->audioInfo->lastPeak = c.peak;
        w->TimeOut();
        EXPECT_EQ(w->ui->pBPegel->value(), c.meter) << c.peak;
        EXPECT_EQ(w->ui->label_pegelColor->styleSheet(), QString::fromLatin1(c.colour)) << c.peak;
    }
}

// The overlay is restyled only when its colour changes: restyling repaints the meter,
// and a tick that keeps the colour must not pay for that.
TEST(LevelMeter, ATickThatKeepsTheColourDoesNotRestyleTheOverlay)
{
    struct StyleChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::StyleChange;
            return false;
        }
    } changes;
    TestWindow w;
    w->show();
    w->on_ppStartStop_clicked();
    w->ui->label_pegelColor->installEventFilter(&changes);
    const float peaks[] = {0.25f, 0.25f, 0.3f, 0.9f, 0.9f, 0.25f};  // green, green, green, red, red, green
    QList<int> restyledOnTick;
    for (float peak : peaks) {
        const int before = changes.count;
        w->audioInfo->lastPeak = peak;
        w->TimeOut();
        restyledOnTick.append(changes.count > before);
    }
    EXPECT_EQ(restyledOnTick, QList<int>({1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(w->ui->label_pegelColor->styleSheet(), QStringLiteral("background-color: rgba(0, 255, 0, 100)"));
}

TEST(LevelMeter, StaysInsideItsRange)
{
    TestWindow w;
    struct Case {
        int value, shown;
    } cases[] = {{-150, -100}, {3, 0}, {-100, -100}, {-99, -99}, {0, 0}, {-1, -1}};
    for (const Case& c : cases) {
        w->setLevelMeter(c.value);
        EXPECT_EQ(w->ui->pBPegel->value(), c.shown) << c.value;
    }
}

TEST(BandDisplay, BarValuesFromLevelsAndAttenuation)
{
    TestWindow w;
    struct Case {
        double level;
        int attenuation;
        int bar;
    } cases[] = {{60, 0, -1},    {75, 0, -1},    {59.5, 0, 0},    {45.7, 0, -14}, {10.5, 0, -49},
                 {10, 0, -49},   {-5, 0, -49},   {20, 30, -10},   {20, -30, -49}, {80.03, -30, -9}};
    for (const Case& c : cases) {
        w->ui->vSattn->setValue(c.attenuation);
        setAllLevels(*w, c.level);
        w->refreshDisplay();
        EXPECT_EQ(w->ui->liveBars[29]->value(), c.bar) << c.level << " dB at " << c.attenuation;
    }
}

TEST(BandDisplay, DifferenceLabelsAreReferenceMinusLive)
{
    TestWindow w;
    w->ui->vSattn->setValue(-30);
    setAllLevels(*w, 60);  // live bars at -30
    w->refreshDisplay();
    EXPECT_EQ(w->ui->referenceBars[19]->value(), -25);
    EXPECT_EQ(w->ui->diffLabels[19]->text(), QStringLiteral("5"));
    setAllLevels(*w, 75);  // live bars at -15, above the reference bar
    w->refreshDisplay();
    EXPECT_EQ(w->ui->diffLabels[19]->text(), QStringLiteral("-10"));
}

TEST(BandDisplay, ZTogglesAverageAndCurrent)
{
    TestWindow w;
    w->ui->vSattn->setValue(-30);
    setAllLevels(*w, 60);  // current: -30
    for (double& a : w->audioInfo->bandAverage)
        a = 70;  // average: -20
    QList<int> shown;
    for (int i = 0; i < 3; ++i) {
        w->displayShortcut->activated();
        shown.append(w->ui->liveBars[0]->value());
    }
    EXPECT_EQ(shown, QList<int>({-20, -30, -20}));
}

// While stopped with "arithm. middle" ticked the attenuation slider redraws the
// average, whatever [z] showed; while running it redraws the current levels.
TEST(BandDisplay, AttenuationRedrawsAverageOnlyWhenStoppedAndAsked)
{
    TestWindow w;
    setAllLevels(*w, 60);
    for (double& a : w->audioInfo->bandAverage)
        a = 70;
    w->ui->checkBox_2->setChecked(true);
    w->toggleDisplay();
    w->toggleDisplay();  // [z] back to current
    w->ui->vSattn->setValue(-30);
    EXPECT_EQ(w->ui->liveBars[0]->value(), -20);
    w->on_ppStartStop_clicked();
    setAllLevels(*w, 60);
    for (double& a : w->audioInfo->bandAverage)
        a = 70;
    w->ui->vSattn->setValue(-29);
    EXPECT_EQ(w->ui->liveBars[0]->value(), -29);
}
