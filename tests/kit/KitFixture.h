#pragma once
// A shown main panel with its widget kit, small plain pictures of the sizes the panels
// use, and a log of the actions the widgets call.
#include "panels/main/MainPanel.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QImage>

#include <string>
#include <vector>

namespace kittest {

class KitFixture : public vcl::testing::GuiTest {
protected:
    KitFixture()
    {
        form.Show();
        knobV = Picture("SliderVertical", 25, 18, Qt::gray);
        knobVActive = Picture("SliderVerticalActive", 25, 18, Qt::yellow);
        knobVOff = Picture("SliderVerticalOff", 25, 18, Qt::darkGray);
        knobH = Picture("SliderHorizontal", 18, 22, Qt::gray);
        knobHActive = Picture("SliderHorizontalActive", 18, 22, Qt::yellow);
        knobHOff = Picture("SliderHorizontalOff", 18, 22, Qt::darkGray);
        reset = Picture("Reset", 60, 30, Qt::blue);
        resetOn = Picture("ResetOn", 60, 30, Qt::cyan);
        resetPressed = Picture("ResetPressed", 60, 30, Qt::red);
        background = Picture("Panel", 1024, 768, Qt::black);
    }

    // A design-time picture component of the form: a plain bitmap under its name.
    vcl::TImage* Picture(const QString& name, int width, int height, Qt::GlobalColor colour)
    {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        auto* picture = new vcl::TImage(&form);
        picture->SetName(name);
        picture->SetPicture(vcl::TPicture(image, name));
        picture->SetBounds(0, 0, width, height);
        picture->Hide();
        return picture;
    }

    // An action that notes "<name> <index>" in the log.
    panels::WidgetAction Logged(const std::string& name)
    {
        return [this, name](int index) { log.push_back(name + " " + std::to_string(index)); };
    }

    // The band slider of the edge cases: 0 to 21, track 151 high at (200, 300), knob 25 × 18.
    int BandSlider(int value = 0)
    {
        return kit.CreateImageSlider(200, 300, 25, 151, 0, 21, value, true, knobV, knobVActive, 25, 18,
                                     Logged("band"), knobVOff);
    }
    // A crossover-like slider: 0 to 480, track 145 wide at (100, 50), knob 18 × 22.
    int FrequencySlider(int value = 0)
    {
        return kit.CreateImageSlider(100, 50, 145, 22, 0, 480, value, false, knobH, knobHActive, 18, 22,
                                     Logged("freq"), knobHOff);
    }
    int ResetButton(const QString& caption = QStringLiteral("0"))
    {
        return kit.CreateImageButton(400, 600, 60, 30, reset, resetOn, resetPressed, 0, Logged("click"),
                                     Logged("right"), caption, vcl::clWhite);
    }

    QString KnobPictureName(int slider) const { return kit.Slider(slider).Knob->Picture().Name(); }
    QString ButtonPictureName(int button) const { return kit.Button(button).Image->Picture().Name(); }

    void TypeChar(char c) { vcl::testing::KeyPress(form, Qt::Key(c), QString(QChar(c))); }

    panels::TForm2 form;
    panels::PanelWidgetKit& kit = form.Kit;
    std::vector<std::string> log;
    vcl::TImage *knobV, *knobVActive, *knobVOff, *knobH, *knobHActive, *knobHOff;
    vcl::TImage *reset, *resetOn, *resetPressed, *background;
};

} // namespace kittest
