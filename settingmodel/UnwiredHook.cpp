/*
 * Holds the one reporter that calls of empty hooks go to, in an atomic so that it can be swapped
 * while others report.
 */
#include "settingmodel/UnwiredHook.h"

#include <atomic>
#include <cstdio>

namespace settingmodel {
namespace {

void LogUnwiredHook(std::string_view hookName)
{
    std::fprintf(stderr, "hook %.*s is not wired\n", int(hookName.size()), hookName.data());
}

std::atomic<UnwiredHookReporter> reporter{&LogUnwiredHook};

} // namespace

void ReportUnwiredHook(std::string_view hookName)
{
    reporter.load()(hookName);
}

UnwiredHookReporter SetUnwiredHookReporter(UnwiredHookReporter next)
{
    // Null is never stored, so ReportUnwiredHook can call the pointer untested.
    return reporter.exchange(next ? next : &LogUnwiredHook);
}

} // namespace settingmodel
