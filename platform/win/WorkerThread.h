#pragma once
// A worker thread as the transfer worker needs it: created suspended with a requested
// stack, then let run; it raises its own priority while it sends and drops it again.
//
// Stack: on Windows the requested size (16384 bytes) is what is committed at first; the
// thread may still grow to the program's default reservation (1 MiB). A Linux stack
// cannot grow, so the thread gets the larger of the request and 1 MiB.
//
// Priority: "highest normal" maps to a nice value 2 below the thread's own where the
// system allows it (root or CAP_SYS_NICE) and to nothing where it does not; neither
// direction ever fails the program.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <stop_token>
#include <string>

namespace win {

enum class ThreadPriority { Normal, HighestNormal };

// Sets the calling thread's priority; returns whether the system took it (false is not an error).
bool SetCurrentThreadPriority(ThreadPriority priority);

class WorkerThread {
public:
    // The stack the transfer worker asks for.
    static constexpr size_t kRequestedStack = 16384;
    // The least a thread gets here (see above).
    static constexpr size_t kMinimumStack = size_t(1) << 20;
    // What the user is told when the thread cannot be made, and the box's caption.
    static constexpr const char* kCreationFailedText = "Thread Creation Failed";
    static constexpr const char* kCreationFailedCaption = "Error";

    using Body = std::function<void(std::stop_token)>;
    using FailureReport = std::function<void(const std::string& text, const std::string& caption)>;

    WorkerThread() = default;
    // Asks the body to stop and waits for it.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Creates the thread suspended: the body does not run before Resume. False (and no
    // thread) when the system cannot make it.
    bool CreateSuspended(Body body, size_t stackBytes = kRequestedStack);
    void Resume();
    // CreateSuspended and Resume; when the thread cannot be made, report("Thread
    // Creation Failed", "Error") is called and false returned: the program goes on without it.
    bool Start(Body body, size_t stackBytes, const FailureReport& report);

    bool Created() const { return created_; }
    // The stack the thread was given.
    size_t StackBytes() const { return stackBytes_; }
    // Asks the body to return (its stop token reports it) and waits until it has; a
    // thread still suspended ends without running the body.
    void Stop();

private:
    static void* Entry(void* self);

    pthread_t thread_{};
    bool created_ = false;
    bool joined_ = false;
    size_t stackBytes_ = 0;
    Body body_;
    std::stop_source stop_;
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool resumed_ = false;
    bool cancelled_ = false;
};

} // namespace win
