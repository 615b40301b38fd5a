#pragma once
// What the hook structs of the setting model and of the panels share. Each struct
// names its hooks once, in ForEachHook(self, visit), and calls them through
// CallHook/CallHookOr: a call of a hook the program left empty is reported (the
// program logs it, a test fails) and otherwise does nothing, so that a forgotten
// hook shows instead of silently leaving the processor or a panel behind the model.
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace settingmodel {

using UnwiredHookReporter = void (*)(std::string_view hookName);

// Reports the call of an empty hook to the current reporter; by default it logs
// "hook <name> is not wired" and the program goes on.
void ReportUnwiredHook(std::string_view hookName);
// Replaces the reporter (nullptr: the log again) and returns the one before.
UnwiredHookReporter SetUnwiredHookReporter(UnwiredHookReporter reporter);

template <class... Params, class... Args>
void CallHook(const std::function<void(Params...)>& hook, std::string_view name, Args&&... args)
{
    if (!hook) {
        ReportUnwiredHook(name);
        return;
    }
    hook(std::forward<Args>(args)...);
}

// For a hook that answers: an empty one answers `unwired`.
template <class R, class... Params, class... Args>
R CallHookOr(std::type_identity_t<R> unwired, const std::function<R(Params...)>& hook, std::string_view name,
             Args&&... args)
{
    if (!hook) {
        ReportUnwiredHook(name);
        return unwired;
    }
    return hook(std::forward<Args>(args)...);
}

// The names of the hooks a struct leaves empty. The program wires every one; its
// test checks that this list is empty, so that a forgotten hook fails there first.
template <class Hooks> std::vector<std::string_view> UnwiredHookNames(const Hooks& hooks)
{
    std::vector<std::string_view> unwired;
    Hooks::ForEachHook(hooks, [&unwired](const auto& hook, std::string_view name) {
        if (!hook)
            unwired.push_back(name);
    });
    return unwired;
}

} // namespace settingmodel
