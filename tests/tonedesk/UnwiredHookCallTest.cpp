// A call of a panel or setting-model hook that nobody wired: the program logs it and
// goes on with what an empty hook gives, a test fails with the hook's name, and a
// fixture that means to leave hooks alone fills them with do-nothings.
#include "support/panels/NoOpHooks.h"

#include "panels/UnwiredHook.h"
#include "panels/align/AlignPanelHooks.h"
#include "panels/config/ConfigPanelHooks.h"
#include "panels/main/MainPanelHooks.h"
#include "panels/windows/WindowHooks.h"
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> reported;

void NoteReport(std::string_view hookName)
{
    reported.emplace_back(hookName);
}

// Reports go to `reported` while it lives, then to the reporter before it.
class ReportsNoted {
public:
    ReportsNoted() : before_(panels::SetUnwiredHookReporter(&NoteReport)) { reported.clear(); }
    ~ReportsNoted() { panels::SetUnwiredHookReporter(before_); }

private:
    panels::UnwiredHookReporter before_;
};

TEST(UnwiredHookCall, EachWrapperReportsItsOwnHookByName)
{
    const struct {
        const char* hook;
        std::function<void()> call;
    } cases[] = {
        {"showMainPanel", [] { panels::AlignPanelHooks{}.ShowMainPanel(); }},
        {"setSweepQ", [] { panels::MainPanelHooks{}.SetSweepQ(3); }},
        {"setAlignChannelName", [] { panels::ConfigPanelHooks{}.SetAlignChannelName(1, QStringLiteral("Front")); }},
        {"refreshOptionsForm", [] { panels::ConfigPanelHooks{}.RefreshOptionsForm(); }},
        {"selectChannel", [] { panels::DeviceWindowHooks{}.SelectChannel(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        ReportsNoted noted;
        c.call();
        EXPECT_EQ(reported, std::vector<std::string>{c.hook});
    }
}

// The setting model's hooks follow the same rule: a whole-setting send without the
// device configuration's sender, or a reset without its helpers, is reported by name.
TEST(UnwiredHookCall, TheSettingModelReportsItsOwnHooksByName)
{
    settingmodel::DeviceDescription description;
    settingmodel::RecordingDspSink sink;
    settingmodel::SettingModel model(description, sink);
    const struct {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> hooks;
    } cases[] = {
        {"whole-setting send", [&] { model.SendAllSettings(); }, {"sendDeviceConfiguration"}},
        {"reset", [&] { model.ResetSettingModel(); },
         {"clearStoredSettingLoaded", "resetRoutingAndRoles", "resetDeviceConfiguration"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportsNoted noted;
        c.call();
        EXPECT_EQ(reported, c.hooks);
    }
    settingmodel::SettingModelHooks hooks = testsupport::WithNoOpHooks(settingmodel::SettingModelHooks{});
    int configurationSends = 0;
    hooks.sendDeviceConfiguration = [&](settingmodel::SettingModel&) { ++configurationSends; };
    model.SetHooks(hooks);
    ReportsNoted noted;
    model.SendAllSettings();
    model.ResetSettingModel();
    EXPECT_EQ(configurationSends, 1);
    EXPECT_EQ(reported, std::vector<std::string>{});
}

TEST(UnwiredHookCall, AnUnwiredHookThatAnswersGivesWhatAnEmptyOneAlwaysGave)
{
    ReportsNoted noted;
    const panels::ConfigPanelHooks hooks;
    EXPECT_FALSE(hooks.SaveSettingAs());
    EXPECT_EQ(hooks.GetSelectedSlot(), -1);
    EXPECT_EQ(reported, (std::vector<std::string>{"saveSettingAs", "getSelectedSlot"}));
}

TEST(UnwiredHookCall, AWiredHookGetsItsArgumentsAndNothingIsReported)
{
    ReportsNoted noted;
    panels::ConfigPanelHooks hooks;
    int channel = -1;
    QString name;
    hooks.setChannelButtonCaption = [&](int c, const QString& n) {
        channel = c;
        name = n;
    };
    hooks.getSelectedSlot = [] { return 4; };
    hooks.SetChannelButtonCaption(5, QStringLiteral("Sub"));
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(name, QStringLiteral("Sub"));
    EXPECT_EQ(hooks.GetSelectedSlot(), 4);
    EXPECT_EQ(reported, std::vector<std::string>{});
}

// The program's reporter: one line in the log, and the session goes on.
TEST(UnwiredHookCall, TheProgramLogsTheCall)
{
    const panels::UnwiredHookReporter before = panels::SetUnwiredHookReporter(nullptr);
    ::testing::internal::CaptureStderr();
    panels::MainPanelHooks{}.ShowExpertWindow();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    panels::SetUnwiredHookReporter(before);
    EXPECT_EQ(logged, "hook showExpertWindow is not wired\n");
}

// What every test program that reaches the panels has installed.
TEST(UnwiredHookCall, ATestThatCallsAnUnwiredHookFails)
{
    EXPECT_NONFATAL_FAILURE(panels::DeviceWindowHooks{}.UpdateMainPanel(), "hook updateMainPanel is not wired");
}

TEST(UnwiredHookCall, NoOpHooksFillOnlyTheEmptyHooks)
{
    ReportsNoted noted;
    int shown = 0;
    panels::AlignPanelHooks align;
    align.showMainPanel = [&] { ++shown; };
    align = testsupport::WithNoOpHooks(align);
    EXPECT_EQ(align.UnwiredHooks(), std::vector<std::string_view>{});
    align.ShowMainPanel();
    align.RefreshMuteButtons();
    EXPECT_EQ(shown, 1);

    const panels::ConfigPanelHooks config = testsupport::WithNoOpHooks(panels::ConfigPanelHooks{});
    EXPECT_EQ(config.UnwiredHooks(), std::vector<std::string_view>{});
    EXPECT_FALSE(config.SaveSettingAs());
    EXPECT_EQ(config.GetSelectedSlot(), 0);
    EXPECT_EQ(reported, std::vector<std::string>{});
}

} // namespace
