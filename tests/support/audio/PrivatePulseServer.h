#pragma once

// A PulseAudio server of the test's own, in a temporary runtime folder: a null sink
// "ci_sink" that pacat plays into, and its monitor re-exposed as the capture source
// "ci_USB_capture" (a USB-like name, so the analyzer prefers it). Started and
// stopped by the test; nothing of the machine's own audio is touched.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sonoview::test {

class PrivatePulseServer {
public:
    PrivatePulseServer() = default;
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // Starts the server and points this process's PulseAudio clients at it (call it
    // before Qt's audio is first used). False, with the reason, when the server does
    // not come up within a few seconds.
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

    bool setDefaultSource(const QString& name);
    QString defaultSource() const;  // empty when pactl cannot tell

    // Offers one more capture source (the monitor of ci_sink re-exposed) with the given
    // PulseAudio source name and description; removeAddedSources takes them all away.
    bool addSource(const QString& name, const QString& description, QString* problem);
    void removeAddedSources();

    // Plays raw 16-bit mono 48 kHz samples into ci_sink with pacat, in real time and
    // with 100 ms of latency. With pacat's default of about 2 s the null sink renders in
    // lumps of that size and its monitor delivers like no microphone does: the first
    // samples of a capture come anywhere from 0.05 s to over a second after start.
    // Much less than 100 ms runs dry on a busy machine, and the gaps spread the tone
    // into the neighbouring bands.
    bool play(const QByteArray& s16le, QString* problem);
    void stopPlaying();

    QString serverAddress() const;

private:
    QProcessEnvironment environment() const;
    bool runPactl(const QStringList& arguments, int timeoutMs, QString* output = nullptr) const;
    enum class Modules { Capture, SinkOnly, Nothing };
    bool startServer(Modules modules, QString* problem);

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess server_;
    QProcess player_;
    QStringList addedModules_;
    Modules modules_ = Modules::Capture;
};

}  // namespace sonoview::test
