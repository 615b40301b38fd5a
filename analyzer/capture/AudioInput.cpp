#include "capture/AudioInput.h"

#include "capture/AudioSystem.h"

#include <QAudioSource>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace sonoview {

namespace {

// What the caller and the start thread share: whether the start came back, and
// whether the caller has stopped waiting for it. Both change under the mutex; they
// are atomic as well because GCC 12's ThreadSanitizer reports them as racing across
// the timed wait, which takes the mutex again inside the C library.
struct StartHandOver {
    std::mutex mutex;
    std::condition_variable cameBack;
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
};

std::atomic<bool> anyStartAbandoned{false};

// Keeps the thread of an abandoned start for the life of the process: a thread
// still waiting inside Qt is never joined or destroyed (destroying a running
// QThread aborts), and what it holds stays reachable.
void keepForGood(QThread* thread)
{
    static std::mutex mutex;
    static auto* threads = new QList<QThread*>;
    std::lock_guard lock(mutex);
    threads->append(thread);
}

}  // namespace

AudioInput::AudioInput(const QAudioDevice& device, const QAudioFormat& format)
{
    // Before Qt's audio engine is reached a source would wait behind its first contact.
    if (!reachAudioSystem())
        return;
    holder_ = new QObject;
    source_ = new QAudioSource(device, format, holder_);
}

AudioInput::~AudioInput()
{
    if (source_)
        source_->stop();
    delete holder_;
}

QAudio::State AudioInput::state() const
{
    return source_ ? source_->state() : QAudio::StoppedState;
}

QAudio::Error AudioInput::error() const
{
    return source_ ? source_->error() : QAudio::FatalError;
}

qsizetype AudioInput::bufferSize() const
{
    return source_ ? source_->bufferSize() : 0;
}

bool AudioInput::start(QIODevice* into, std::chrono::milliseconds limit)
{
    if (!source_)
        return false;
    auto handOver = std::make_shared<StartHandOver>();
    QThread* const home = QThread::currentThread();
    QObject* const holder = holder_;
    QAudioSource* const source = source_;
    QThread* const thread = QThread::create([handOver, home, holder, source, into] {
        source->start(into);
        std::lock_guard lock(handOver->mutex);
        if (handOver->abandoned) {
            // Back after all, but nobody waits for it: it ends here.
            source->stop();
            delete holder;
            return;
        }
        holder->moveToThread(home);
        handOver->done = true;
        handOver->cameBack.notify_one();
    });
    thread->setObjectName(QStringLiteral("capture start"));
    holder->moveToThread(thread);
    thread->start();

    std::unique_lock lock(handOver->mutex);
    if (handOver->cameBack.wait_for(lock, limit, [&] { return handOver->done.load(); })) {
        lock.unlock();
        // It has nothing left to do but end; should it not, it is kept, not waited for.
        if (thread->wait(QDeadlineTimer(limit)))
            delete thread;
        else
            keepForGood(thread);
        return true;
    }
    handOver->abandoned = true;
    lock.unlock();
    anyStartAbandoned = true;
    keepForGood(thread);
    holder_ = nullptr;
    source_ = nullptr;
    return false;
}

bool captureStartWasAbandoned()
{
    return anyStartAbandoned;
}

int leaveProcess(int status)
{
    std::fflush(nullptr);
    // _exit rather than _Exit: the sanitizers catch this one and still end the run
    // with their own status when they reported something.
    ::_exit(status);
}

}  // namespace sonoview
