#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QtMultimedia/qaudio.h>

#include <chrono>

class QAudioSource;
class QIODevice;
class QObject;

// The audio source the window captures with, and a start of it that cannot hold the
// caller for good.
//
// Qt 6.4's PulseAudio source waits, inside start(), on the calling thread until the
// server's stream is ready, without a limit; a stream that fails (its source has
// gone since the caller last looked) is never ready, and the caller waits for ever.
// So the source is started on a thread of its own while the caller waits at most a
// limit. A start that comes back hands the source to the caller's thread, where it
// runs as any source does; one that does not is abandoned: the source stays with its
// thread for good (never stopped, deleted or joined there), and the input has none.
namespace sonoview {

// How long a start may take before it is abandoned. A healthy server answers
// within milliseconds.
inline constexpr std::chrono::milliseconds kCaptureStartLimit{3000};

class AudioInput {
public:
    AudioInput(const QAudioDevice& device, const QAudioFormat& format);
    ~AudioInput();  // stops and deletes the source, if it has one
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Null after an abandoned start, and when Qt's audio engine was not reached
    // (capture/AudioSystem.h).
    QAudioSource* source() const { return source_; }
    // The source's state and error; without a source, stopped with a fatal error.
    QAudio::State state() const;
    QAudio::Error error() const;
    qsizetype bufferSize() const;

    // Starts the source writing into `into` (push mode). True when the start came
    // back within `limit`: the source is on this thread again and runs, or has
    // failed at once (its state and error say which). False when it did not: the
    // start is abandoned and source() is null from then on.
    bool start(QIODevice* into, std::chrono::milliseconds limit = kCaptureStartLimit);

private:
    // Qt 6.4 gives the QAudioSource's platform source (which holds the stream and the
    // timer that delivers the sound) the QAudioSource's parent, not the QAudioSource
    // itself: this holder is that parent, so that both move between threads as one.
    QObject* holder_ = nullptr;
    QAudioSource* source_ = nullptr;
};

// Whether this process has abandoned a start. Its thread may still wait inside Qt's
// PulseAudio code then, on the main loop of Qt's audio engine, a global object that
// frees that main loop when the program ends: with a thread waiting on it, the
// C library refuses to destroy its mutex and PulseAudio aborts the program (and
// destroying its condition variable would wait for ever).
bool captureStartWasAbandoned();

// Ends the process with `status` once the program is done, without running the exit
// handlers and the destructors of global objects; the caller has saved everything by
// then. Qt 6.4's audio engines are such global objects, and their teardown is never
// safe: it disconnects from the PulseAudio server without holding the lock of the
// engine's main loop, whose thread still handles what the server sends (the server
// going away, a device coming or going), and PulseAudio then aborts the program
// ("Assertion 'e == io->input_event' failed"). After an abandoned start, or while
// the first contact with Qt's audio engine still waits (see
// audioSystemWaitWasAbandoned), that teardown would also abort or wait for ever (see
// captureStartWasAbandoned).
[[noreturn]] int leaveProcess(int status);

}  // namespace sonoview
