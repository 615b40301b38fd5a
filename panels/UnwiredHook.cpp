/*
 * Keeps the current reporter in an atomic that never holds null: passing null to
 * SetUnwiredHookReporter puts the logging one back, and the replaced reporter is returned.
 */
#include "panels/UnwiredHook.h"

#include <QtGlobal>

#include <atomic>

namespace panels {
namespace {

void LogUnwiredHook(std::string_view hookName)
{
    // A string_view need not end in a null character, so its length is passed as the precision.
    qCritical("hook %.*s is not wired", int(hookName.size()), hookName.data());
}

std::atomic<UnwiredHookReporter> reporter{&LogUnwiredHook};

} // namespace

void ReportUnwiredHook(std::string_view hookName)
{
    reporter.load()(hookName);
}

UnwiredHookReporter SetUnwiredHookReporter(UnwiredHookReporter next)
{
    return reporter.exchange(next ? next : &LogUnwiredHook);
}

} // namespace panels
