// The target curve: its 30 sliders, the stored curves, the reference bars and the
// reference-curve files.
#include "window/MainWindow.h"

#include "window/MainWindowForm.h"
#include "window/ReferenceCurveFile.h"
#include "window/SaveTarget.h"

#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QStackedWidget>

using namespace sonoview;

namespace {
// Keeps the target curve in step between the sliders, the rows of TargetCurves, the reference bars
// and the curve files. Row 3 is the current target: slider slots write it, and drawing and saving
// read it. Rows 0, 1 and 2 are sources a button can apply, row 1 being filled from a loaded file.
// Applying a row moves the sliders, whose slots then update row 3. None of these steps redraws the
// bars; that happens when the correction slider moves or when ppStartStop_2 leads back to the
// Analyzer page.
const QString kCurveFilter = QStringLiteral("Files (*.zelref)");
const QString kCurveSuffix = QStringLiteral("zelref");
}

void MainWindow::setTargetBand(int band, int value)
{
    TargetCurves[3][band] = value;
}

// Qt connects these slots by name, so each must keep the form on_<object name>_valueChanged or its
// slider goes silent. Bands count from 0 and the first slider has no number: verticalSlider sets
// band 0, verticalSlider_30 sets band 29.
void MainWindow::on_verticalSlider_valueChanged(int value) { setTargetBand(0, value); }
void MainWindow::on_verticalSlider_2_valueChanged(int value) { setTargetBand(1, value); }
void MainWindow::on_verticalSlider_3_valueChanged(int value) { setTargetBand(2, value); }
void MainWindow::on_verticalSlider_4_valueChanged(int value) { setTargetBand(3, value); }
void MainWindow::on_verticalSlider_5_valueChanged(int value) { setTargetBand(4, value); }
void MainWindow::on_verticalSlider_6_valueChanged(int value) { setTargetBand(5, value); }
void MainWindow::on_verticalSlider_7_valueChanged(int value) { setTargetBand(6, value); }
void MainWindow::on_verticalSlider_8_valueChanged(int value) { setTargetBand(7, value); }
void MainWindow::on_verticalSlider_9_valueChanged(int value) { setTargetBand(8, value); }
void MainWindow::on_verticalSlider_10_valueChanged(int value) { setTargetBand(9, value); }
void MainWindow::on_verticalSlider_11_valueChanged(int value) { setTargetBand(10, value); }
void MainWindow::on_verticalSlider_12_valueChanged(int value) { setTargetBand(11, value); }
void MainWindow::on_verticalSlider_13_valueChanged(int value) { setTargetBand(12, value); }
void MainWindow::on_verticalSlider_14_valueChanged(int value) { setTargetBand(13, value); }
void MainWindow::on_verticalSlider_15_valueChanged(int value) { setTargetBand(14, value); }
void MainWindow::on_verticalSlider_16_valueChanged(int value) { setTargetBand(15, value); }
void MainWindow::on_verticalSlider_17_valueChanged(int value) { setTargetBand(16, value); }
void MainWindow::on_verticalSlider_18_valueChanged(int value) { setTargetBand(17, value); }
void MainWindow::on_verticalSlider_19_valueChanged(int value) { setTargetBand(18, value); }
void MainWindow::on_verticalSlider_20_valueChanged(int value) { setTargetBand(19, value); }
void MainWindow::on_verticalSlider_21_valueChanged(int value) { setTargetBand(20, value); }
void MainWindow::on_verticalSlider_22_valueChanged(int value) { setTargetBand(21, value); }
void MainWindow::on_verticalSlider_23_valueChanged(int value) { setTargetBand(22, value); }
void MainWindow::on_verticalSlider_24_valueChanged(int value) { setTargetBand(23, value); }
void MainWindow::on_verticalSlider_25_valueChanged(int value) { setTargetBand(24, value); }
void MainWindow::on_verticalSlider_26_valueChanged(int value) { setTargetBand(25, value); }
void MainWindow::on_verticalSlider_27_valueChanged(int value) { setTargetBand(26, value); }
void MainWindow::on_verticalSlider_28_valueChanged(int value) { setTargetBand(27, value); }
void MainWindow::on_verticalSlider_29_valueChanged(int value) { setTargetBand(28, value); }
void MainWindow::on_verticalSlider_30_valueChanged(int value) { setTargetBand(29, value); }

// Row 3 is not written directly here. QSlider emits valueChanged only when its value changes, so a
// band already at the wanted value causes no write, which relies on row 3 matching the sliders
// beforehand.
void MainWindow::applyCurveRow(int row)
{
    // A row outside 0 ... 3 falls back to row 0, so the array is never indexed out of bounds.
    if (row < 0 || row > 3)
        row = 0;
    // The sliders keep the values inside their range and report what they kept; their
    // slots store it as the current target.
    for (int k = 0; k < kBandCount; ++k)
        ui->targetSliders[k]->setValue(TargetCurves[row][k]);
}

void MainWindow::drawReferenceCurve()
{
    // The correction shifts every band equally: with a correction of 5, a target of -15 gives -10
    // before clamping. The stored target itself stays unshifted.
    for (int k = 0; k < kBandCount; ++k)
        ui->referenceBars[k]->setValue(clampToReferenceBar(referenceCorrection + TargetCurves[3][k]));
    writeDifferenceLabels();
}

void MainWindow::on_pushButton_clicked()
{
    applyCurveRow(0);
}

void MainWindow::on_pushButton_3_pressed()
{
    applyCurveRow(2);
}

void MainWindow::on_pushButton_2_pressed()
{
    const QString name = dialogs().getOpenFileName(this, QStringLiteral("Open File"), kCurveFilter);
    if (name.isEmpty())
        return;
    const ReferenceCurveReadResult read = readReferenceCurveFile(name);
    // Checked before row 1 is touched, so a refused file changes neither the stored row nor the
    // sliders.
    if (!read.curve) {
        dialogs().showMessage(this, QStringLiteral("\"%1\" was not loaded: %2. The current curve is kept.")
                                  .arg(name, read.problem));
        return;
    }
    // Row 1 takes the numbers as read, even beyond the slider range; row 3 receives what the
    // sliders kept. Saving afterwards can therefore write different numbers from those loaded.
    for (int k = 0; k < kBandCount; ++k)
        TargetCurves[1][k] = (*read.curve)[k];
    applyCurveRow(1);
}

void MainWindow::on_pushButton_4_pressed()
{
    const QString name =
        dialogs().getSaveFileName(this, QStringLiteral("Save Reference Curve"), kCurveFilter, kCurveSuffix);
    if (name.isEmpty())
        return;
    // Must come before writeReferenceCurveFile, which opens the name without checking its kind.
    if (const QString what = refusedSaveTarget(name); !what.isEmpty()) {
        dialogs().showMessage(this, refusedSaveMessage(name, what));
        return;
    }
    TargetCurve curve{};
    // Saves the targets without the reference correction.
    for (int k = 0; k < kBandCount; ++k)
        curve[k] = TargetCurves[3][k];
    if (!writeReferenceCurveFile(name, curve))
        dialogs().showMessage(this, QStringLiteral("\"%1\" could not be written.").arg(name));
}

void MainWindow::on_vSrefCor_valueChanged(int value)
{
    // Stored first, because drawReferenceCurve reads the member.
    referenceCorrection = value;
    drawReferenceCurve();
}

void MainWindow::on_ppStartStop_2_pressed()
{
    drawReferenceCurve();
    ui->stackedWidget->setCurrentIndex(0);
    // Two ticks make one second, so 30 ticks show as 15.
    ui->lbl_timer->setText(QString::number(measureTicks / 2));
}
