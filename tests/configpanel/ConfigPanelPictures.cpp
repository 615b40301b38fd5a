// Pictures of the configuration panel for a person to look at: one model of each layout,
// the optical inputs, fewer rows and the about box. Writes PNG files into the folder
// named by VELTRONA_CONFIG_PICTURES (the config_panel_screenshots test runs it under
// Xvfb); without it there is nothing to do.
#include "ConfigPanelBench.h"

#include "platform/vcl/Screenshot.h"

#include <QDir>

namespace {

class ConfigPanelPictures : public configtest::ConfigPanelBench {};

TEST_F(ConfigPanelPictures, OfEachLayout)
{
    const QString folder = qEnvironmentVariable("VELTRONA_CONFIG_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "VELTRONA_CONFIG_PICTURES names no folder";
    QDir().mkpath(folder);
    const struct {
        const char* model;
        const char* picture;
    } cases[] = {{"LUMIK", "config-layout0-8-outputs"}, {"CORVA", "config-layout0-optical"},
                 {"PELTA", "config-pelta"},             {"ORVEL", "config-layout1"},
                 {"TARN", "config-layout1-6-inputs"},   {"KV22", "config-layout2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Open(c.model);
        ASSERT_TRUE(Panel().IsBuilt());
        // A slot with a file, a volume toggle on, a role stepped: the looks of each state.
        program->MemorySlots().SetSlotFile(0, (dir.Path() / "Living room.vqp").string());
        Panel().ShowConfigSlotNames();
        Model().SetMasterVolumeSource(1);
        Panel().RefreshConfigCaptions();
        app->ProcessMessages();
        EXPECT_TRUE(vcl::SaveWidgetPng(Panel(), folder + "/" + c.picture + ".png"));
    }
    // The about box over the last one.
    QWidget& logo = vcl::testing::PressAt(Panel(), {950, 50});
    vcl::testing::Release(logo, logo.mapFrom(&Panel(), QPoint(950, 50)));
    Advance(100);
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(Panel(), folder + "/config-about.png"));
}

} // namespace
