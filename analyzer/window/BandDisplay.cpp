// The live and averaged band levels on the bars, the difference labels and the
// peak level meter.
#include "window/MainWindow.h"

#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QLabel>
#include <QProgressBar>

using namespace sonoview;

namespace {

// A bar value as a whole number: the value is already inside the bar's range, so the
// truncation toward zero is well defined.
int truncatedBarValue(double v)
{
    return static_cast<int>(v);
}

}  // namespace

void MainWindow::showLevels(const double* levels)
{
    for (int k = 0; k < kBandCount; ++k)
        ui->liveBars[k]->setValue(truncatedBarValue(barValueForLevel(levels[k])));
    writeDifferenceLabels();
}

// Each label compares what the two bars of its band hold now, so it follows a change
// of either bar.
void MainWindow::writeDifferenceLabels()
{
    for (int k = 0; k < kBandCount; ++k)
        ui->diffLabels[k]->setText(
            QString::number(ui->referenceBars[k]->value() - ui->liveBars[k]->value()));
}

double MainWindow::barValueForLevel(double level) const
{
    const double v = level - 60.0 + attenuation;
    const int maximum = ui->liveBars[0]->maximum();
    const int minimum = ui->liveBars[0]->minimum();
    if (v >= maximum)
        return maximum - 1;
    if (v > minimum)
        return v;
    return minimum + 1;  // also minus infinity and NaN: the foot of the bar
}

int MainWindow::clampToReferenceBar(int value) const
{
    const int minimum = ui->referenceBars[0]->minimum();
    const int maximum = ui->referenceBars[0]->maximum();
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

void MainWindow::refreshDisplay()
{
    showLevels(audioInfo->bandLevel);
}

void MainWindow::showAverage()
{
    showLevels(audioInfo->bandAverage);
}

void MainWindow::toggleDisplay()
{
    if (averageShown) {
        refreshDisplay();
        averageShown = false;
    } else {
        showAverage();
        averageShown = true;
    }
}

void MainWindow::on_vSattn_valueChanged(int value)
{
    attenuation = value;
    if (!running && showAverageAtEnd)
        showAverage();
    else
        refreshDisplay();
}

void MainWindow::setLevelMeter(int value)
{
    const int minimum = ui->pBPegel->minimum();
    const int maximum = ui->pBPegel->maximum();
    if (value > minimum && value <= maximum)
        ui->pBPegel->setValue(value);
    else if (value > maximum)
        ui->pBPegel->setValue(maximum);
    else
        ui->pBPegel->setValue(minimum);
}
