#pragma once

#include <chrono>
#include <functional>

class QObject;

// The first contact with Qt's audio engine, which cannot hold the program for good.
//
// Qt 6.4's audio engine connects to the PulseAudio server the first time anything of
// Qt's audio is used (the device list, a source), and waits for the server's answers
// without a limit: a server that is frozen holds that first caller for good, and
// every later caller waits behind it. So the first contact is made on a thread of
// its own, and the program waits for it only up to a limit; until it has come back,
// nothing may use Qt's audio. What the engine makes on that thread is handed to the
// program's main thread afterwards, where it lives as if made there (Qt's engine
// connects again there when the server goes and comes back).
namespace sonoview {

// How long start-up waits for the first contact. A healthy server answers within
// milliseconds.
inline constexpr std::chrono::milliseconds kAudioSystemLimit{3000};

// Makes the first contact unless it was made already, and waits for it until
// kAudioSystemLimit after it began (the callers of start-up share that one wait).
// True when Qt's audio engine has been reached.
bool reachAudioSystem();

// Whether Qt's audio engine has been reached; never waits.
bool audioSystemReached();

// Waits up to `limit` for a first contact that start-up gave up on.
bool waitForAudioSystem(std::chrono::milliseconds limit);

// Calls `then` on `context`'s thread once Qt's audio engine has been reached, from
// the event loop (at once when it has been reached already). It may be called twice.
void whenAudioSystemReached(QObject* context, std::function<void()> then);

// Whether start-up gave up waiting for the first contact. Its thread may still wait
// inside Qt's engine, whose teardown at the end of the program would then wait for
// ever: the program leaves without it (see leaveProcess).
bool audioSystemWaitWasAbandoned();

}  // namespace sonoview
