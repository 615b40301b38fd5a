#include "devicelink/WorkerPriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace devicelink {

namespace {
// The highest of the normal priorities lies two steps above the normal one.
constexpr int kRaiseSteps = 2;

// On Linux a thread is a task of its own: PRIO_PROCESS with its id reaches the
// nice value of this thread only.
int OwnNice()
{
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    return errno == 0 ? nice : 0;
}

void SetOwnNice(int nice)
{
    // Raising needs CAP_SYS_NICE; without it the worker simply stays at normal.
    (void)setpriority(PRIO_PROCESS, id_t(gettid()), nice);
}
} // namespace

void SystemWorkerPriority::RaiseToHighestNormal()
{
    if (!normalNice_)
        normalNice_ = OwnNice();
    SetOwnNice(*normalNice_ - kRaiseSteps);
}

void SystemWorkerPriority::RestoreNormal()
{
    if (normalNice_)
        SetOwnNice(*normalNice_);
}

} // namespace devicelink
