// Pictures of the options, expert and device configuration windows for a person to
// look at: one model of each family and layout. Writes PNG files into the folder named
// by VELTRONA_WINDOW_PICTURES (the windows_screenshots test runs it under Xvfb);
// without it there is nothing to do.
#include "WindowsTestFixture.h"

#include "panels/windows/ShowDeviceConfiguration.h"
#include "platform/vcl/Screenshot.h"

#include <QDir>

namespace {

class WindowPictures : public windowstest::WindowsTest {};

TEST_F(WindowPictures, OfEachFamilyAndLayout)
{
    const QString folder = qEnvironmentVariable("VELTRONA_WINDOW_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "VELTRONA_WINDOW_PICTURES names no folder";
    QDir().mkpath(folder);
    const struct {
        const char* model;
        const char* picture;
    } cases[] = {{"KV20", "options-family0"},  {"LUMIK", "options-letter-F"}, {"ORVEL", "devconfig-family1"},
                 {"PELTA", "devconfig-pelta"}, {"KV22", "devconfig-family2"}, {"CORVA", "devconfig-optical"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Connect(c.model);
        program->ShowDeviceConfiguration();
        app->ProcessMessages();
        vcl::TForm& shown = panels::UsesDeviceConfigWindow(Model())
                                ? static_cast<vcl::TForm&>(program->DeviceConfigWindow())
                                : static_cast<vcl::TForm&>(program->OptionsWindow());
        EXPECT_TRUE(vcl::SaveWidgetPng(shown, folder + "/" + c.picture + ".png"));
    }
    program->ExpertWindow().BringToFront();
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(program->ExpertWindow(), folder + "/expert.png"));
}

} // namespace
