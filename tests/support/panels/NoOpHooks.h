#pragma once
// For a panel test that leaves some of a panel's hooks alone on purpose: every hook
// still empty becomes one that does nothing (a hook that answers gives its type's
// default), so that only a hook the test did not think of fails it.
#include <functional>
#include <string_view>

namespace testsupport {

template <class Hooks> Hooks WithNoOpHooks(Hooks hooks)
{
    Hooks::ForEachHook(hooks, []<class R, class... Params>(std::function<R(Params...)>& hook, std::string_view) {
        if (!hook)
            hook = [](Params...) { return R(); };
    });
    return hooks;
}

} // namespace testsupport
