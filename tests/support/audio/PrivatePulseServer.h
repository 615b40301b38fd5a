#pragma once

// A PulseAudio server of the test's own, in a temporary runtime folder: a null sink
// "ci_sink" that the test's signals are played into, and its monitor re-exposed as the capture source
// "ci_USB_capture" (a USB-like name, so the analyzer prefers it). Started and
// stopped by the test; nothing of the machine's own audio is touched.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

namespace sonoview::test {

class PrivatePulseServer {
public:
    PrivatePulseServer() = default;
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // Starts the server and points this process's PulseAudio clients at it (call it
    // before Qt's audio is first used); the server's object, when it goes, points them
    // back where they pointed before, so that nothing started later (a child process)
    // looks for the removed folder, or makes it again. False, with the reason, when
    // the server does not come up within a few seconds.
    bool start(QString* problem);
    // The same server without "ci_USB_capture", for tests that offer sources of their own.
    bool startWithoutCapture(QString* problem);
    // A server with no sink and no source at all.
    bool startWithoutSources(QString* problem);
    void stop();
    // Stops the server and starts it again on the same socket with the same modules,
    // as a user's `pulseaudio -k` does.
    bool restart(QString* problem);
    // Freezes the server (SIGSTOP) and lets it go on (SIGCONT): a server that takes
    // connections but answers nothing.
    void pause();
    void resume();
    qint64 processId() const { return server_.processId(); }

    bool setDefaultSource(const QString& name);
    QString defaultSource() const;  // empty when pactl cannot tell

    // Offers one more capture source (the monitor of ci_sink re-exposed) with the given
    // PulseAudio source name and description; removeAddedSources takes them all away.
    bool addSource(const QString& name, const QString& description, QString* problem);
    void removeAddedSources();

    // Plays raw 16-bit mono 48 kHz samples into ci_sink once, in real time, from the
    // server's own sample cache. No player process has to keep up: pacat, when it is
    // not scheduled in time on a busy machine, runs dry and leaves gaps of silence in
    // the sound, which spread the tone into the neighbouring bands. The cache holds
    // a sample of at most 16 MiB as 32-bit floats: up to 87 s of sound.
    bool play(const QByteArray& s16le, QString* problem);
    void stopPlaying();

    QString serverAddress() const;

private:
    QProcessEnvironment environment() const;
    bool runPactl(const QStringList& arguments, int timeoutMs, QString* output = nullptr) const;
    enum class Modules { Capture, SinkOnly, Nothing };
    bool startServer(Modules modules, QString* problem);

    void pointClientsHere();
    void pointClientsBack();

    // The variables pointClientsHere changed, with their values before (null: unset).
    QList<std::pair<QByteArray, std::optional<QByteArray>>> previousEnvironment_;
    std::unique_ptr<QTemporaryDir> dir_;
    QProcess server_;
    bool playing_ = false;
    QStringList addedModules_;
    Modules modules_ = Modules::Capture;
};

}  // namespace sonoview::test
