// Linked into every test program that reaches the panels: a call of a panel or
// setting-model hook that nobody wired fails the test that made it, instead of only
// being logged.
#include "panels/UnwiredHook.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

void FailUnwiredHook(std::string_view hookName)
{
    ADD_FAILURE() << "hook " << hookName << " is not wired";
}

class UnwiredHookFailures : public ::testing::Environment {
public:
    void SetUp() override { before_ = panels::SetUnwiredHookReporter(&FailUnwiredHook); }
    void TearDown() override { panels::SetUnwiredHookReporter(before_); }

private:
    panels::UnwiredHookReporter before_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new UnwiredHookFailures);

} // namespace
