// A picture of the response curve over the main panel's curve display, for review
// (set CURVE_SCREENSHOT_DIR): a setting that is nowhere flat, with a Bessel high-pass,
// a Butterworth low-pass, a parametric dip and equaliser bands up and down.
#include "../model/ModelTestSupport.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ResponseCurveDrawing.h"
#include "panels/pictures/PictureCatalog.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Screenshot.h"
#include "platform/vcl/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace layout = panels::main_layout;

class CurveScreenshot : public vcl::testing::GuiTest {};

TEST_F(CurveScreenshot, Screenshots)
{
    const char* out = std::getenv("CURVE_SCREENSHOT_DIR");
    if (!out)
        GTEST_SKIP() << "CURVE_SCREENSHOT_DIR not set";
    const std::filesystem::path folder(out);
    std::filesystem::create_directories(folder);

    modeltest::ModelFixture fx(modeltest::DistinctAddressFields());
    settingmodel::SettingModel& m = *fx.model;
    const int gains[settingmodel::kEqBands] = {3, 3, 2, 0, -2, -4, -6, -3, 0, 2, 4, 6, 4, 0, -3,
                                               -6, -9, -6, -2, 0, 1, 2, 3, 4, 5, 6, 3, 0, -4, -8};
    for (int b = 0; b < settingmodel::kEqBands; ++b)
        m.SetEqBandGainLinked(b, gains[b]);
    m.SetCrossoverParamLinked(settingmodel::kParametricFrequencyParam, 150);
    m.SetCrossoverParamLinked(settingmodel::kParametricGainParam, -10);
    m.SetCrossoverParamLinked(settingmodel::kParametricQParam, 30);
    m.SetCrossoverParamLinked(settingmodel::kHighpassTypeParam, 2);
    m.SetCrossoverParamLinked(settingmodel::kHighpassSlopeParam, -2);
    m.SetCrossoverParamLinked(settingmodel::kHighpassFrequencyParam, 40);
    m.SetCrossoverParamLinked(settingmodel::kLowpassTypeParam, 1);
    m.SetCrossoverParamLinked(settingmodel::kLowpassSlopeParam, -3);
    m.SetCrossoverParamLinked(settingmodel::kLowpassFrequencyParam, 210);
    m.UpdateResponseCurve();

    // The display's picture and the paint box above it, where the main panel has them.
    vcl::TForm form(QStringLiteral("Curve"));
    form.SetBorderStyle(vcl::bsNone);
    form.SetClientSize(880, 600);
    form.SetColor(vcl::clBlack);
    vcl::TImage display(&form);
    display.SetBounds(layout::kEqDisplay.left, layout::kEqDisplay.top, layout::kEqDisplay.width,
                      layout::kEqDisplay.height);
    display.SetPicture(vcl::TPicture(panels::pictures::Picture(panels::pictures::Form::Main, "EQDisp"), "EQDisp"));
    vcl::TPaintBox box(&form);
    box.SetBounds(layout::kCurveBox.left, layout::kCurveBox.top, layout::kCurveBox.width, layout::kCurveBox.height);
    box.OnPaint = [&](vcl::TObject*) { panels::DrawResponseCurve(box, m.ResponseCurve()); };
    form.Show();
    app->ProcessMessages();
    box.Repaint();
    EXPECT_TRUE(vcl::SaveWidgetPng(form, QString::fromStdString((folder / "response-curve.png").string())));
}

} // namespace
