// The main panel as BuildMainPanel makes it for every sample description: how many
// widgets, where the anchors lie, the places of the widgets, the channel mask, the logos
// by brand, the generation's parametric or fine-equaliser section, the title bar and
// the about box.
#include "MainPanelTestFixture.h"

#include "panels/main/MainPanelLayout.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QRect>

#include <algorithm>

namespace {

using mainpaneltest::MainPanelTest;
using panels::NoWidget;

// QRect takes left, top, width and height here, so one EXPECT_EQ on the result checks a widget's
// place and its size together.
QRect BoundsOf(const vcl::TControl& control)
{
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// Turns a box of the layout table into the same form as BoundsOf, so that table and widget can be
// compared directly.
QRect Box(const panels::PanelBox& box)
{
    return {box.left, box.top, box.width, box.height};
}

QString PictureOf(const vcl::TImage& image)
{
    return image.Picture().Name();
}

// Adds nothing to MainPanelTest; the tests below only get a suite name of their own.
class MainPanelLayoutTest : public MainPanelTest {};

// Works out the expected counts and anchors from each connected description instead of listing
// them per model, so a new entry in kSampleModels is covered without a new table row.
TEST_F(MainPanelLayoutTest, EverySampleDescriptionGivesTheWidgetCountsAndAnchorsOfItsModel)
{
    for (const std::string& model : mainpaneltest::kSampleModels) {
        SCOPED_TRACE(model);
        Connect(model);
        const int count = Description().GetLoopChannelCount();
        // The panel has at least five and at most eight channel buttons: a description with 3 loop
        // channels still gives 5, one with 10 gives 8. The loop below runs over the buttons, not
        // over the description's channels.
        const int buttonsForChannels = std::clamp(count, 5, 8);
        const int configuration = Description().HasDeviceConfiguration() != 0 ? 1 : 0;
        const int generation = Description().GetDeviceGeneration();
        const int fine = generation != 0 ? 1 : 0;

        EXPECT_TRUE(Panel().IsBuilt());
        // A configuration adds two buttons, each channel has a select and a link button, and a
        // generation other than 0 adds the fine-equaliser button. With 8 channels, a configuration
        // and generation 3 that is 20 + 2 + 16 + 1 = 39; with 5 channels, no configuration and
        // generation 0 it is 30.
        EXPECT_EQ(Kit().ButtonCount(), 20 + 2 * configuration + 2 * buttonsForChannels + fine);
        EXPECT_EQ(Kit().SliderCount(), 44);
        // The extra label of generation 0 is the caption of the parametric section, which the
        // other generations replace with a button.
        EXPECT_EQ(Kit().LabelCount(), 17 + (generation == 0 ? 1 : 0));
        // The channel anchor moves by one although a configuration adds two buttons, so only one
        // of the two is numbered before the channels. With 8 channels and a configuration the
        // channel buttons are 17 to 24 and the link buttons 25 to 32.
        EXPECT_EQ(Panel().FirstChannelButton, 16 + configuration) << "channel 0's button comes after the commands";
        EXPECT_EQ(Panel().FirstLinkButton, Panel().FirstChannelButton + buttonsForChannels);
        EXPECT_EQ(Panel().DeviceConfigButton != NoWidget, configuration == 1);
        EXPECT_EQ(Panel().ConfigureButton != NoWidget, configuration == 1);
        // The thirty band sliders, 14 to 43, are the last of the 44, so band b is always slider 14
        // + b.
        EXPECT_EQ(Panel().Equaliser.FirstBandSlider, 14);
        EXPECT_EQ(Panel().Equaliser.FollowedBandSlider, Panel().Equaliser.FirstBandSlider) << "the fine section follows band 0 first";

        for (int c = 0; c < buttonsForChannels; ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            const panels::stKeyDef& button = Kit().Button(Panel().FirstChannelButton + c);
            EXPECT_EQ(BoundsOf(*button.Image), Box(panels::main_layout::ChannelButton(c)));
            ASSERT_NE(button.CaptionLabel, nullptr);
            // With the configuration panel the channels are named after their output roles
            // (without the blanks that centre a name on the role buttons).
            const std::string name =
                configuration == 1 ? program->ConfigPanel().ChannelName(c).trimmed().toStdString()
                                   : Description().GetChannelName(c);
            // The caption is trimmed before the comparison, but a name taken from the description
            // is not: it must come without outer blanks to match.
            EXPECT_EQ(button.CaptionLabel->Caption().trimmed().toStdString(), name);
            EXPECT_EQ(BoundsOf(*Kit().Button(Panel().FirstLinkButton + c).Image),
                      Box(panels::main_layout::LinkButton(c)));
        }
        // After connecting, channel 0 is both the selected channel and a linked one.
        EXPECT_EQ(Kit().GetButtonState(Panel().FirstChannelButton), 1);
        EXPECT_EQ(Kit().GetButtonState(Panel().FirstLinkButton), 1);
        // The mask takes the description's own channel count, not the clamped number of buttons.
        EXPECT_EQ(BoundsOf(*Panel().ChannelMask), Box(panels::main_layout::ChannelMask(count)));
        EXPECT_EQ(Kit().GetSliderMax(Panel().Delay.DelaySlider), program->Session().GetDeviceRangeLimit());
    }
}

// Every widget whose place does not depend on the model, against the panel's table.
TEST_F(MainPanelLayoutTest, FixedWidgetsLieWhereTheTableSaysOnEveryModel)
{
    // KV20 has generation 0 and ORVEL generation 3, so the boxes below have to hold both with the
    // parametric section and with the fine equaliser.
    for (const std::string& model : {std::string("KV20"), std::string("ORVEL"), std::string("KV62")}) {
        SCOPED_TRACE(model);
        Connect(model);
        panels::TForm2& p = Panel();
        // The table is built anew for each model because the widget numbers depend on it: a
        // configuration, for one, shifts the buttons numbered after it. Only the boxes (left, top,
        // width, height) are fixed.
        const struct {
            const char* what;
            int button;
            QRect box;
        } buttons[] = {
            {"minimize", p.MinimizeButton, {951, 4, 20, 21}},   {"third", p.TitleBarThirdButton, {975, 4, 21, 21}},
            {"close", p.CloseButton, {1000, 4, 20, 21}},        {"Reset", p.ResetButton, {5, 29, 64, 28}},
            {"Save", p.SaveButton, {75, 29, 64, 28}},           {"Store", p.StoreButton, {145, 29, 69, 28}},
            {"HP bypass", p.Crossovers.HighPassBypassButton, {263, 165, 71, 25}},
            {"LP bypass", p.Crossovers.LowPassBypassButton, {603, 165, 71, 25}},
            {"EQ bypass", p.EqBypassButton, {842, 337, 71, 25}}, {"mute", p.MuteButton, {842, 367, 71, 23}},
            {"Distance", p.Delay.DistanceButton, {691, 293, 98, 24}}, {"Delay", p.Delay.DelayButton, {796, 293, 98, 24}},
            {"overview", p.OverviewButton, {943, 162, 71, 25}},
            {"slot 1", p.MemorySlotButtons[0], {233, 29, 152, 28}},
            {"slot 2", p.MemorySlotButtons[1], {391, 29, 152, 28}},
            {"analyzer", p.AnalyzerButton, {549, 29, 152, 28}}, {"about box", p.AboutBoxButton, {344, 180, 337, 171}},
        };
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.what);
            // NoWidget is not a number to look a button up with, so the test stops here instead of
            // going on to the next line.
            ASSERT_NE(b.button, NoWidget);
            EXPECT_EQ(BoundsOf(*Kit().Button(b.button).Image), b.box);
        }
        EXPECT_EQ(Kit().GetButtonState(p.Delay.DelayButton), 1) << "delay mode is the first mode shown";

        // Where the maximum depends on the model it is read back from the kit, so the rows for
        // low-pass frequency, phase and fine gain pin the track, the minimum and the direction,
        // but not the maximum. Bands lie 27 pixels apart: band 29 starts at 38 + 783 = 821.
        const struct {
            const char* what;
            int slider;
            QRect track;
            int minimum, maximum;
            bool vertical;
        } sliders[] = {
            {"HP type", p.Crossovers.HighPassTypeSlider, {102, 231, 145, 22}, 1, 5, false},
            {"LP type", p.Crossovers.LowPassTypeSlider, {442, 231, 145, 22}, 1, 5, false},
            {"LP freq", p.Crossovers.LowPassFreqSlider, {442, 199, 145, 22}, 0, Kit().GetSliderMax(p.Crossovers.LowPassFreqSlider), false},
            {"HP Q", p.Crossovers.HighPassQSlider, {102, 295, 145, 22}, 5, 20, false},
            {"LP Q", p.Crossovers.LowPassQSlider, {442, 295, 145, 22}, 5, 20, false},
            {"phase", p.Delay.PhaseSlider, {692, 199, 201, 22}, 0, Kit().GetSliderMax(p.Delay.PhaseSlider), false},
            {"delay", p.Delay.DelaySlider, {692, 231, 201, 22}, 0, program->Session().GetDeviceRangeLimit(), false},
            {"volume", p.Volume.VolumeSlider, {950, 378, 22, 167}, 0, 30, true},
            {"band 0", p.Equaliser.FirstBandSlider, {38, 584, 22, 151}, 0, 21, true},
            {"band 29", p.Equaliser.FirstBandSlider + 29, {38 + 27 * 29, 584, 22, 151}, 0, 21, true},
            {"fine gain", p.Equaliser.FineGainSlider, {883, 622, 22, 115}, 0, Kit().GetSliderMax(p.Equaliser.FineGainSlider), true},
        };
        for (const auto& s : sliders) {
            SCOPED_TRACE(s.what);
            const panels::stSliderDef& slider = Kit().Slider(s.slider);
            // The track is held twice, as numbers in the slider's definition and as the bounds of
            // its widget. Both must agree with the table, since a drag position is worked out from
            // the numbers while the mouse acts on the widget.
            EXPECT_EQ(QRect(slider.TrackLeft, slider.TrackTop, slider.TrackWidth, slider.TrackHeight), s.track);
            EXPECT_EQ(BoundsOf(*slider.Track), s.track);
            EXPECT_EQ(slider.Min, s.minimum);
            EXPECT_EQ(slider.Max, s.maximum);
            EXPECT_EQ(slider.Vertical != 0, s.vertical);
            // The knob's size sets how far it can travel: a band's track leaves 151 - 18 = 133
            // pixels for its 21 steps, a crossover's 145 - 18 = 127.
            EXPECT_EQ(QSize(slider.KnobWidth, slider.KnobHeight), s.vertical ? QSize(25, 18) : QSize(18, 22));
        }
        const struct {
            const char* what;
            int label;
            QPoint at;
        } labels[] = {
            {"HP freq", p.Crossovers.HighPassFreqReadout, {265, 201}}, {"HP Q", p.Crossovers.HighPassQReadout, {265, 297}},
            {"LP type", p.Crossovers.LowPassTypeReadout, {604, 233}},  {"phase", p.Delay.PhaseReadout, {929, 202}},
            {"cm", p.Delay.CentimetreReadout, {934, 238}},       {"inch", p.Delay.SecondDistanceReadout, {934, 264}},
            {"ms", p.Delay.MillisecondReadout, {934, 290}},      {"volume", p.Volume.VolumeReadout, {954, 359}},
            {"fine gain", p.Equaliser.FineGainReadout, {885, 600}},  {"fine freq", p.Equaliser.FineFreqReadout, {927, 600}},
            {"fine Q", p.Equaliser.FineQReadout, {983, 600}},        {"version", p.VersionLabel, {420, 325}},
        };
        for (const auto& l : labels) {
            SCOPED_TRACE(l.what);
            const vcl::TLabel& label = *Kit().PanelLabel(l.label).Label;
            // Only the top left corner is compared; the label's size is left open.
            EXPECT_EQ(QPoint(label.Left(), label.Top()), l.at);
        }
        // The two equaliser pictures join without a gap: BassEQ ends at 5 + 274 = 279, where
        // HighEQ begins.
        const struct {
            const char* what;
            vcl::TImage* picture;
            QRect box;
        } placed[] = {
            {"Panel", p.Panel, {0, 0, 1024, 768}},          {"BassEQ", p.BassEQ, {5, 577, 274, 181}},
            {"HighEQ", p.HighEQ, {279, 577, 574, 181}},     {"Parametrik", p.Parametrik, {868, 563, 150, 195}},
            {"EQDisp", p.EQDisp, {46, 345, 790, 203}},      {"QFacDisplay", p.QFacDisplay, {9, 293, 328, 27}},
            {"Degree", p.Degree, {901, 198, 116, 24}},
        };
        for (const auto& pl : placed) {
            SCOPED_TRACE(pl.what);
            EXPECT_EQ(BoundsOf(*pl.picture), pl.box);
            // isVisibleTo asks whether the picture would be seen if the panel were shown, so the
            // test needs no Show() first.
            EXPECT_TRUE(pl.picture->isVisibleTo(&p));
        }
        // The curve's paint box lies within the EQDisp picture: 47 to 832 across inside 46 to 836,
        // and 350 to 544 down inside 345 to 548.
        EXPECT_EQ(BoundsOf(*p.PaintBox1), QRect(47, 350, 785, 194));
        EXPECT_EQ(BoundsOf(*p.PaintBox2), QRect(935, 378, 10, 165));
        EXPECT_EQ(Kit().Bar().Threshold, 135);
    }
}

TEST_F(MainPanelLayoutTest, TheBrandVariantChoosesTheLogoAndTheModelLogo)
{
    for (const std::string& model : mainpaneltest::kSampleModels) {
        SCOPED_TRACE(model);
        Connect(model);
        const int brand = Description().GetBrandVariant();
        // Only variants 3 and 2 have a logo of their own here; every other value is expected to
        // show Corva.
        const char* shown = brand == 3 ? "Pelta" : brand == 2 ? "Kesh" : "Corva";
        int sized = 0;
        for (int button : Panel().BrandLogoButtons) {
            const vcl::TImage& image = *Kit().Button(button).Image;
            // All the logos share one corner, checked before the empty ones are skipped: a logo
            // not in use is told by its zero size, not by its place.
            EXPECT_EQ(QPoint(image.Left(), image.Top()), QPoint(873, 26));
            if (image.Width() == 0 && image.Height() == 0)
                continue;
            ++sized;
            EXPECT_EQ(QSize(image.Width(), image.Height()), QSize(152, 46));
            EXPECT_EQ(PictureOf(image), shown);
        }
        EXPECT_EQ(sized, 1) << "exactly one logo has a size";
        // The configure button would cover all of the model logo but its top rows.
        const bool modelLogo = brand == 1 && !Description().HasDeviceConfiguration();
        // The model logo, too, is put away by a zero size: it has one only for brand variant 1
        // without a configuration panel.
        EXPECT_EQ(QSize(Panel().KV20Logo->Width(), Panel().KV20Logo->Height()),
                  modelLogo ? QSize(115, 33) : QSize(0, 0));
    }
}

TEST_F(MainPanelLayoutTest, TheGenerationChoosesTheParametricFilterOrTheFineEqualiser)
{
    // frequencyMax is compared only for the fine equaliser, so KV20's 0 is a marker and not an
    // expected maximum.
    const struct {
        const char* model;
        int generation;
        int frequencyMax; // 0: resolution × 60
    } cases[] = {{"KV20", 0, 0}, {"LUMIK", 1, 3}, {"TARN", 2, 7}, {"ORVEL", 3, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Connect(c.model);
        // The branch below is chosen from the table's generation, so a sample description with
        // another one must stop the test before the wrong set of widgets is looked up.
        ASSERT_EQ(Description().GetDeviceGeneration(), c.generation);
        panels::TForm2& p = Panel();
        const bool parametric = c.generation == 0;
        // Exactly one of the two widgets exists in each generation; the anchor of the other stays
        // NoWidget.
        EXPECT_EQ(p.Equaliser.ParametricCaption != NoWidget, parametric);
        EXPECT_EQ(p.Equaliser.FineEqButton != NoWidget, !parametric);
        if (parametric) {
            EXPECT_EQ(Kit().PanelLabel(p.Equaliser.ParametricCaption).Label->Caption(), "Parametric Filter");
            EXPECT_EQ(QPoint(Kit().PanelLabel(p.Equaliser.ParametricCaption).Label->Left(),
                             Kit().PanelLabel(p.Equaliser.ParametricCaption).Label->Top()),
                      QPoint(892, 572));
            // Without the fine equaliser its picture remains at the button's corner, but is only
            // one pixel in size.
            EXPECT_EQ(BoundsOf(*p.FineEQ), QRect(874, 567, 1, 1));
            EXPECT_EQ(Kit().GetSliderMax(p.Equaliser.FineGainSlider), 25);
            EXPECT_EQ(Kit().GetSliderMin(p.Equaliser.FineQSlider), 5);
        } else {
            const panels::stKeyDef& button = Kit().Button(p.Equaliser.FineEqButton);
            EXPECT_EQ(BoundsOf(*button.Image), QRect(874, 567, 128, 26));
            ASSERT_NE(button.CaptionLabel, nullptr);
            // The leading blanks belong to the caption and are compared with it.
            EXPECT_EQ(button.CaptionLabel->Caption(), "      EQ Fine Setting");
            EXPECT_EQ(Kit().GetSliderMax(p.Equaliser.FineGainSlider), 21);
            EXPECT_EQ(Kit().GetSliderMax(p.Equaliser.FineFreqSlider), c.frequencyMax);
            // The description's lowest Q counts only from 5 upwards: 3 would give 5, and 8 would
            // give 8.
            EXPECT_EQ(Kit().GetSliderMin(p.Equaliser.FineQSlider), std::max(Description().GetMinEqQ(), 5));
        }
        EXPECT_EQ(Kit().GetSliderMax(p.Equaliser.FineQSlider), 150);
    }
}

TEST_F(MainPanelLayoutTest, ALogoClickShowsTheAboutBoxAndAClickOnItHidesItAgain)
{
    Connect("KV20");
    panels::TForm2& p = Panel();
    p.Show();
    const vcl::TImage& about = *Kit().Button(p.AboutBoxButton).Image;
    const vcl::TLabel& version = *Kit().PanelLabel(p.VersionLabel).Label;
    // The about box has its full size from the start, so here it is visibility, not a zero size as
    // with the logos, that hides it and its version label.
    EXPECT_FALSE(about.isVisibleTo(&p));
    EXPECT_FALSE(version.isVisibleTo(&p));
    EXPECT_EQ(version.Caption(), "Version 2.93, Rev 1, 10-07-2014");

    vcl::testing::PressAt(p, {873 + 76, 26 + 23}); // the Corva logo
    Advance(100);
    EXPECT_TRUE(about.isVisibleTo(&p)) << "the logo did not open the about box";
    EXPECT_TRUE(version.isVisibleTo(&p));
    // Ends the first press before the next one begins. The point is the one pressed above, 873 +
    // 76 = 949 and 26 + 23 = 49; the open about box covers only 344 to 681 across, so it does not
    // lie over the logo.
    vcl::testing::Release(vcl::testing::WidgetAt(p, {949, 49}), {1, 1});

    // The point (444, 230) is inside the about box and above the version label, which starts at
    // 325, so the press meets the picture itself.
    vcl::testing::PressAt(p, {344 + 100, 180 + 50});
    Advance(100);
    EXPECT_FALSE(about.isVisibleTo(&p)) << "a click on the about box did not hide it";
    EXPECT_FALSE(version.isVisibleTo(&p));
}

TEST_F(MainPanelLayoutTest, TheMinimizeButtonMinimizesAndTheThirdButtonDoesNothing)
{
    Connect("KV20");
    panels::TForm2& p = Panel();
    p.Show();
    // The third button comes first because its check needs a panel that is still visible and not
    // minimized, which the minimize button would end.
    vcl::testing::PressAt(p, {975 + 10, 4 + 10});
    Advance(100);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(p.isMinimized());
    vcl::testing::PressAt(p, {951 + 10, 4 + 10});
    Advance(100);
    // Any of three outcomes counts: the panel minimized, the application's main form minimized in
    // its place, or the panel no longer visible.
    EXPECT_TRUE(p.isMinimized() || app->MainForm()->isMinimized() || !p.isVisible())
        << "the minimize button left the panel as it was";
}

} // namespace
