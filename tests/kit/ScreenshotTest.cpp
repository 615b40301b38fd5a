// Pictures of a small kit panel for review (set KIT_SCREENSHOT_DIR): a background, a
// captioned button pressed and on, a band slider selected and one disabled, a readout
// label and the bar meter at 150 of 165.
#include "KitFixture.h"

#include "platform/vcl/Screenshot.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace kittest;
namespace fs = std::filesystem;

class KitScreenshot : public KitFixture {};

TEST_F(KitScreenshot, Screenshots)
{
    const char* out = std::getenv("KIT_SCREENSHOT_DIR");
    if (!out)
        GTEST_SKIP() << "KIT_SCREENSHOT_DIR not set";
    const fs::path folder(out);
    fs::create_directories(folder);
    form.DummyLabel->SetFont([&] {
        vcl::TFont font = form.DummyLabel->Font();
        font.Height = -13;
        return font;
    }());
    kit.PlacePicture(*background, 0, 0, 1024, 768);
    const int on = ResetButton("Reset");
    kit.SetButtonState(on, 1);
    const int pressed = kit.CreateImageButton(480, 600, 60, 30, reset, resetOn, resetPressed, 0, {}, {}, "Store",
                                              vcl::clWhite);
    const int a = BandSlider(6);
    const int b = kit.CreateImageSlider(260, 300, 25, 151, 0, 21, 15, true, knobV, knobVActive, 25, 18, {}, knobVOff);
    kit.DisableSlider(b);
    kit.PlaceSliderKnob(b);
    kit.CreatePanelLabel("-12 dB", 200, 460, 0x0033FF);
    kit.CreateBarMeter(150, 135, 950, 300, 20, 165, true, 0xFF0000, 0x0000FF, 0x000000);
    // The form's own pictures were made after its paint box here; on the panel the box lies above them.
    form.PaintBox2->BringToFront();
    vcl::testing::Press(kit.Slider(a).Knob->Widget(), {3, 3});
    vcl::testing::Press(kit.Button(pressed).Image->Widget(), {3, 3});
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(form, QString::fromStdString((folder / "kit-panel.png").string())));
}

} // namespace
