// Every hook through which the session, the setting model, the panels and the
// windows reach the rest of the DSP tool is wired by the program object: a forgotten
// one fails here instead of doing nothing in the running program.
#include "support/tonedesk/ProgramBench.h"

#include "devicelink/session/DeviceLinkSession.h"
#include "panels/align/AlignPanelHooks.h"
#include "panels/config/ConfigPanelHooks.h"
#include "panels/main/MainPanelHooks.h"
#include "panels/windows/WindowHooks.h"
#include "settingmodel/SettingModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

class HookWiring : public testsupport::ProgramBench {
protected:
    HookWiring() : ProgramBench("tonedesk-hooks") {}
};

TEST_F(HookWiring, AFreshProgramWiresEveryHook)
{
    Start();
    EXPECT_EQ(program->UnwiredHooks(), std::vector<std::string>{});
}

// The hand-over to the panels is no hook that could stay empty: a session is made with one.
static_assert(!std::is_constructible_v<devicelink::DeviceLinkSession>);
static_assert(!std::is_constructible_v<devicelink::DeviceLinkSession, devicelink::SessionOptions>);

// The check is only as good as each struct's list: an empty struct names every one of
// its members (each a std::function), each once.
template <class Hooks> void ExpectEveryMemberNamed(const char* what)
{
    const std::vector<std::string_view> names = Hooks{}.UnwiredHooks();
    EXPECT_EQ(names.size(), sizeof(Hooks) / sizeof(std::function<void()>)) << what;
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << what;
}

TEST(HookLists, AnEmptyStructNamesEveryHook)
{
    ExpectEveryMemberNamed<devicelink::SessionHooks>("session");
    ExpectEveryMemberNamed<panels::MainPanelHooks>("main panel");
    ExpectEveryMemberNamed<panels::AlignPanelHooks>("align panel");
    ExpectEveryMemberNamed<panels::ConfigPanelHooks>("configuration panel");
    ExpectEveryMemberNamed<panels::DeviceWindowHooks>("device windows");
    ExpectEveryMemberNamed<settingmodel::SettingModelHooks>("setting model");
}

} // namespace
