/*
 * Runs one body on a pthread that waits at a gate until it is resumed or cancelled. Entry sleeps
 * on gate_ under gateMutex_; Resume and Stop each set their flag under that mutex and then notify,
 * so no wake-up is lost. Stop also requests the stop through the token and joins, because the
 * thread works on this object through its pointer.
 */
#include "platform/win/WorkerThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win {

namespace {

// The nice value a thread had before it first raised itself; -100: not raised yet.
thread_local int t_baseNice = -100;

pid_t CurrentTid()
{
    return pid_t(syscall(SYS_gettid));
}

} // namespace

bool SetCurrentThreadPriority(ThreadPriority priority)
{
    const pid_t tid = CurrentTid();
    if (t_baseNice == -100) {
        // getpriority can return −1 as a real nice value, so only errno, cleared first, tells a
        // failure.
        errno = 0;
        const int now = getpriority(PRIO_PROCESS, id_t(tid));
        if (errno != 0)
            return false;
        t_baseNice = now;
    }
    // Counting from the remembered base keeps repeated raises from adding up: base 0 gives −2 each
    // time, and base −19 stops at −20.
    const int wanted = priority == ThreadPriority::HighestNormal ? std::max(-20, t_baseNice - 2) : t_baseNice;
    // On Linux PRIO_PROCESS with a thread id sets that thread alone.
    return setpriority(PRIO_PROCESS, id_t(tid), wanted) == 0;
}

WorkerThread::~WorkerThread()
{
    Stop();
}

void* WorkerThread::Entry(void* self)
{
    auto* thread = static_cast<WorkerThread*>(self);
    {
        std::unique_lock lock(thread->gateMutex_);
        // When both flags are set the body still runs, with a token that already reports the stop.
        thread->gate_.wait(lock, [thread] { return thread->resumed_ || thread->cancelled_; });
        if (!thread->resumed_)
            return nullptr; // stopped while still suspended: the body never runs
    }
    thread->body_(thread->stop_.get_token());
    return nullptr;
}

bool WorkerThread::CreateSuspended(Body body, size_t stackBytes)
{
    if (created_)
        return false;
    body_ = std::move(body);
    stackBytes_ = std::max(stackBytes, kMinimumStack);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    bool ok = pthread_attr_setstacksize(&attributes, stackBytes_) == 0 &&
              pthread_create(&thread_, &attributes, &WorkerThread::Entry, this) == 0;
    pthread_attr_destroy(&attributes);
    created_ = ok;
    joined_ = false;
    if (!ok) {
        body_ = nullptr;
        stackBytes_ = 0;
    }
    return ok;
}

void WorkerThread::Resume()
{
    {
        std::lock_guard lock(gateMutex_);
        resumed_ = true;
    }
    gate_.notify_all();
}

bool WorkerThread::Start(Body body, size_t stackBytes, const FailureReport& report)
{
    if (!CreateSuspended(std::move(body), stackBytes)) {
        if (report)
            report(kCreationFailedText, kCreationFailedCaption);
        return false;
    }
    Resume();
    return true;
}

void WorkerThread::Stop()
{
    // A second call, such as the destructor's after an explicit Stop, must not join the same
    // thread twice.
    if (!created_ || joined_)
        return;
    stop_.request_stop();
    {
        std::lock_guard lock(gateMutex_);
        cancelled_ = true;
    }
    gate_.notify_all();
    pthread_join(thread_, nullptr);
    joined_ = true;
}

} // namespace win
