/*
 * Sets the calling thread's priority through the platform layer and ignores the result, so a
 * refusal goes unreported.
 */
#include "devicelink/core/WorkerPriority.h"

#include "platform/win/WorkerThread.h"

namespace devicelink {

void SystemWorkerPriority::RaiseToHighestNormal()
{
    (void)win::SetCurrentThreadPriority(win::ThreadPriority::HighestNormal);
}

void SystemWorkerPriority::RestoreNormal()
{
    (void)win::SetCurrentThreadPriority(win::ThreadPriority::Normal);
}

} // namespace devicelink
