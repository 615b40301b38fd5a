// Silence and odd settings through capture, analysis, display and meter, built with
// the checks that stop at any undefined float conversion or division by zero
// (minus infinity reaching an int, a smoothing weight of -1, a huge time).
#include "AnalyzerTestSupport.h"
#include "TestSignals.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sonoview;
using namespace sonoview::test;

TEST(FloatChecks, SilenceReachesTheBarsAndTheMeterAsTheirBottom)
{
    for (const char* smoothing : {"8", "0", "-1", "2147483647"}) {
        TestWindow w;
        w->ui->lE_smooth->setText(QString::fromLatin1(smoothing));
        w->on_ppStartStop_clicked();
        const QByteArray silence = int16Bytes(std::vector<double>(kBlockSize + 1, 0.0));
        w->audioInfo->write(silence);
        w->audioInfo->write(silence);  // a second block averages silence into silence
        for (int k = 0; k < kBandCount; ++k) {
            EXPECT_TRUE(std::isinf(w->audioInfo->bandLevel[k])) << smoothing;
            EXPECT_EQ(w->ui->liveBars[k]->value(), -49) << "band " << k + 1 << " smoothing " << smoothing;
        }
        w->TimeOut();
        EXPECT_EQ(w->ui->pBPegel->value(), -100) << smoothing;
        EXPECT_EQ(w->ui->label_pegelColor->styleSheet(), QStringLiteral("background-color: rgba(255, 255, 0, 100)"));
        w->on_ppStartStop_clicked();
    }
}

TEST(FloatChecks, NonFiniteLevelsGiveTheBarEnds)
{
    TestWindow w;
    struct Case {
        double level;
        int bar;
    } cases[] = {{-std::numeric_limits<double>::infinity(), -49},
                 {std::numeric_limits<double>::infinity(), -1},
                 {std::numeric_limits<double>::quiet_NaN(), -49},
                 {1e300, -1},
                 {-1e300, -49}};
    for (int attenuation : {-30, 0, 30}) {
        w->ui->vSattn->setValue(attenuation);
        for (const Case& c : cases) {
            for (double& l : w->audioInfo->bandLevel)
                l = c.level;
            w->refreshDisplay();
            EXPECT_EQ(w->ui->liveBars[0]->value(), c.bar) << c.level << " at " << attenuation;
        }
    }
}

TEST(FloatChecks, HugeAndNegativeTimesStayInRange)
{
    TestWindow w;
    struct Case {
        const char* text;
        int ticks;
    } cases[] = {{"20", 40},
                 {"1073741824", MainWindow::kMaximumMeasureTicks},
                 {"2147483647", MainWindow::kMaximumMeasureTicks},
                 {"99999999999999", 0},
                 {"-5", 0},
                 {"abc", 0}};
    for (const Case& c : cases) {
        w->ui->lE_time->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(w->measureTicks, c.ticks) << c.text;
        w->TimeOut();  // the countdown label of a huge time neither overflows nor traps
    }
}
