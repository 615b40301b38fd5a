#include "capture/AudioSystem.h"

#include <QAbstractEventDispatcher>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QList>
#include <QMediaDevices>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

// Qt's table of hooks for tools that follow every QObject made and destroyed; its
// header is private to Qt and not installed.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace sonoview {

namespace {

// Positions in qtHookData, as Qt defines them from version 1 of the table on.
enum HookIndex : int { kHookDataVersion = 0, kHookDataSize = 1, kAddQObject = 3, kRemoveQObject = 4 };
using ObjectHook = void (*)(QObject*);

class Announcer final : public QObject {
    Q_OBJECT
signals:
    void reached();
};

struct Contact {
    std::mutex mutex;
    std::condition_variable cameBack;
    bool started = false;
    std::atomic<bool> reached{false};
    std::atomic<bool> abandoned{false};
    std::chrono::steady_clock::time_point startUpDeadline;
    QThread* thread = nullptr;  // kept, never deleted: it may still wait inside Qt at the end
    Announcer* announcer = new Announcer;
};

// Never destroyed: the contact's thread may outlive every other object.
Contact& contact()
{
    static auto* c = new Contact;
    return *c;
}

// The QObjects Qt makes on the contact's thread while the first contact runs, found
// through Qt's object hooks (the ones of a tool that set them before are kept).
thread_local bool recordingHere = false;
std::mutex recordedMutex;
QList<QObject*>& recorded()
{
    static auto* objects = new QList<QObject*>;
    return *objects;
}
std::atomic<bool> anyRecorded{false};
ObjectHook previousAdded = nullptr;
ObjectHook previousRemoved = nullptr;

void objectAdded(QObject* object)
{
    if (recordingHere) {
        std::lock_guard lock(recordedMutex);
        recorded().append(object);
        anyRecorded = true;
    }
    if (previousAdded)
        previousAdded(object);
}

void objectRemoved(QObject* object)
{
    if (anyRecorded) {
        std::lock_guard lock(recordedMutex);
        recorded().removeOne(object);
    }
    if (previousRemoved)
        previousRemoved(object);
}

bool installObjectHooks()
{
    if (qtHookData[kHookDataVersion] < 1 || qtHookData[kHookDataSize] <= kRemoveQObject)
        return false;
    previousAdded = reinterpret_cast<ObjectHook>(qtHookData[kAddQObject]);
    previousRemoved = reinterpret_cast<ObjectHook>(qtHookData[kRemoveQObject]);
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
    return true;
}

void removeObjectHooks()
{
    if (qtHookData[kAddQObject] == reinterpret_cast<quintptr>(&objectAdded))
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(previousAdded);
    if (qtHookData[kRemoveQObject] == reinterpret_cast<quintptr>(&objectRemoved))
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(previousRemoved);
}

// Runs on the contact's thread once Qt's engine is there: what Qt made on this thread
// goes to `home`, where the engine's queued calls and timers (its next try to
// connect after the server went) are then run. A single-shot timer is a child of
// this thread's event dispatcher, which ends with the thread: it is taken from it.
void handOver(QThread* home)
{
    QList<QObject*> objects;
    {
        std::lock_guard lock(recordedMutex);
        objects.swap(recorded());
        anyRecorded = false;
    }
    QThread* const here = QThread::currentThread();
    QObject* const dispatcher = QAbstractEventDispatcher::instance();
    for (QObject* object : objects) {
        if (object->thread() != here)
            continue;
        if (dispatcher && object->parent() == dispatcher)
            object->setParent(nullptr);
        if (!object->parent())
            object->moveToThread(home);
    }
}

// Called with the contact's mutex held.
void startContact(Contact& c)
{
    c.started = true;
    c.startUpDeadline = std::chrono::steady_clock::now() + kAudioSystemLimit;
    QThread* const home = QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                       : QThread::currentThread();
    const bool hooked = installObjectHooks();
    c.thread = QThread::create([home, hooked] {
        Contact& shared = contact();
        recordingHere = hooked;
        QMediaDevices::audioInputs();
        recordingHere = false;
        if (hooked) {
            handOver(home);
            removeObjectHooks();
        }
        {
            std::lock_guard lock(shared.mutex);
            shared.reached = true;
        }
        shared.cameBack.notify_all();
        emit shared.announcer->reached();
    });
    c.thread->setObjectName(QStringLiteral("audio system contact"));
    c.thread->start();
}

bool waitUntil(std::chrono::steady_clock::time_point deadline)
{
    Contact& c = contact();
    std::unique_lock lock(c.mutex);
    if (!c.started)
        startContact(c);
    if (c.cameBack.wait_until(lock, deadline, [&] { return c.reached.load(); }))
        return true;
    c.abandoned = true;
    return false;
}

}  // namespace

bool reachAudioSystem()
{
    Contact& c = contact();
    std::chrono::steady_clock::time_point deadline;
    {
        std::lock_guard lock(c.mutex);
        if (!c.started)
            startContact(c);
        deadline = c.startUpDeadline;
    }
    return waitUntil(deadline);
}

bool audioSystemReached()
{
    return contact().reached;
}

bool waitForAudioSystem(std::chrono::milliseconds limit)
{
    return waitUntil(std::chrono::steady_clock::now() + limit);
}

void whenAudioSystemReached(QObject* context, std::function<void()> then)
{
    Contact& c = contact();
    QObject::connect(c.announcer, &Announcer::reached, context, then, Qt::QueuedConnection);
    if (c.reached)
        QMetaObject::invokeMethod(context, then, Qt::QueuedConnection);
}

bool audioSystemWaitWasAbandoned()
{
    const Contact& c = contact();
    return c.abandoned && !c.reached;
}

}  // namespace sonoview

#include "AudioSystem.moc"
