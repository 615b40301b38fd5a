// Pictures of the main panel for a person to look at: models of each family, generation,
// channel count and brand, each with a setting that is not flat. Writes PNG files into
// the folder named by VELTRONA_MAIN_PANEL_PICTURES (the main_panel_screenshots test runs
// it under Xvfb); without it there is nothing to do.
#include "MainPanelTestFixture.h"

#include "platform/vcl/Screenshot.h"

#include <QDir>

namespace {

class MainPanelPictures : public mainpaneltest::MainPanelTest {
protected:
    // Something on every row: a crossover of each kind, a boosted and a cut band, a
    // delay, a phase, a quieter channel, the parametric filter or a moved fine band.
    void MakeTheSettingNotFlat()
    {
        settingmodel::SettingModel& model = Model();
        const int count = model.LoopChannelCount();
        for (int c = 0; c < count; ++c)
            model.SetDelay(48 * c, c);
        model.SetSelectedChannel(1);
        model.SetLinkMask(1u << 1);
        model.SetHighpassType(1, 3);
        model.SetCrossoverParamLinked(settingmodel::kHighpassTypeParam, 3);
        model.SetCrossoverParamLinked(settingmodel::kHighpassSlopeParam, -3);
        model.SetCrossoverParamLinked(settingmodel::kHighpassFrequencyParam, 20 * model.Description().GetCrossoverResolution());
        model.SetLowpassType(1, 5);
        model.SetCrossoverParamLinked(settingmodel::kLowpassTypeParam, 5);
        model.SetCrossoverParamLinked(settingmodel::kLowpassQParam, 14);
        model.SetCrossoverParamLinked(settingmodel::kLowpassFrequencyParam, 45 * model.Description().GetCrossoverResolution());
        for (int b = 0; b < 30; ++b)
            model.SetEqBandGainLinked(b, b % 6 == 2 ? 5 : b % 6 == 4 ? -9 : 0);
        model.SetChannelGainLinked(-12);
        model.SetPhaseLinked(1, 1);
        model.SetCrossoverParamLinked(settingmodel::kParametricGainParam, -8);
        model.SetCrossoverParamLinked(settingmodel::kParametricFrequencyParam, 30 * model.Description().GetCrossoverResolution());
        model.SetMuteLinked(1);
        model.SetDelayMode(1);
        Panel().SelectChannel(Panel().FirstChannelButton + 1);
        Kit().MoveKeyboardSelection(Panel().Equaliser.FirstBandSlider + 4);
        Advance(100); // the fine section follows the selected band
        Advance(100); // the curve's repaint
    }
};

TEST_F(MainPanelPictures, OfEachFamilyGenerationAndChannelCount)
{
    const QString folder = qEnvironmentVariable("VELTRONA_MAIN_PANEL_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "VELTRONA_MAIN_PANEL_PICTURES names no folder";
    QDir().mkpath(folder);
    for (const std::string& model : mainpaneltest::kSampleModels) {
        SCOPED_TRACE(model);
        Connect(model);
        Panel().Show();
        MakeTheSettingNotFlat();
        app->ProcessMessages();
        EXPECT_TRUE(vcl::SaveWidgetPng(Panel(), folder + "/main-" + QString::fromStdString(model) + ".png"));
        if (model == "KV20") {
            Panel().ShowAboutBox(Panel().BrandLogoButtons[1]);
            app->ProcessMessages();
            EXPECT_TRUE(vcl::SaveWidgetPng(Panel(), folder + "/main-about.png"));
        }
    }
}

} // namespace
