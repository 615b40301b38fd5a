/*
 * Runs a PulseAudio daemon in a temporary folder and controls it through pactl. A start launches
 * the daemon with the chosen modules, polls until it answers and then points this process's
 * environment at its socket, so clients have to be opened after that. Signals are played into
 * ci_sink and reach recording clients through sources that read its monitor. A restart keeps the
 * folder and the choice of modules. Stopping leaves the environment as it is; the destructor puts
 * the earlier values back.
 */
#include "support/audio/PrivatePulseServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <utility>

#include <signal.h>

namespace sonoview::test {

// Also works when no start was made: stop finds no process, and there are no saved variables to
// restore.
PrivatePulseServer::~PrivatePulseServer()
{
    stop();
    pointClientsBack();
}

void PrivatePulseServer::pointClientsHere()
{
    const std::pair<const char*, QByteArray> variables[] = {
        {"PULSE_SERVER", serverAddress().toLocal8Bit()},
        {"XDG_RUNTIME_DIR", dir_->path().toLocal8Bit()},
    };
    // A restart points them at the same folder again; what was there before stays.
    const bool first = previousEnvironment_.isEmpty();
    for (const auto& [name, value] : variables) {
        if (first) {
            // nullopt marks a variable that was not set at all, which differs from an empty one;
            // pointClientsBack removes it again instead of setting it to nothing.
            previousEnvironment_.append({name, qEnvironmentVariableIsSet(name)
                                                   ? std::optional<QByteArray>(qgetenv(name))
                                                   : std::nullopt});
        }
        qputenv(name, value);
    }
}

void PrivatePulseServer::pointClientsBack()
{
    for (const auto& [name, value] : std::as_const(previousEnvironment_)) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    previousEnvironment_.clear();
}

// startServer gives the daemon the same path as its socket, so the two must change together.
QString PrivatePulseServer::serverAddress() const
{
    return QStringLiteral("unix:") + dir_->filePath(QStringLiteral("native"));
}

// Used for the daemon and for each pactl call. Home, configuration and runtime folders all lie in
// the private folder, which keeps the user's own PulseAudio setup out of the test, and
// PULSE_SERVER makes pactl talk to this server rather than look for one.
QProcessEnvironment PrivatePulseServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = dir_->path();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), root + QStringLiteral("/pulse"));
    env.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

// True only when pactl ends by itself in time with exit code 0. After a time-out it is killed and
// reaped, and output stays untouched; when pactl ends with an error, output still receives what it
// printed.
bool PrivatePulseServer::runPactl(const QStringList& arguments, int timeoutMs, QString* output) const
{
    QProcess pactl;
    pactl.setProcessEnvironment(environment());
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(timeoutMs)) {
        pactl.kill();
        pactl.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    return pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

bool PrivatePulseServer::start(QString* problem)
{
    return startServer(Modules::Capture, problem);
}

bool PrivatePulseServer::startWithoutCapture(QString* problem)
{
    return startServer(Modules::SinkOnly, problem);
}

bool PrivatePulseServer::startWithoutSources(QString* problem)
{
    return startServer(Modules::Nothing, problem);
}

// Added sources were modules of the old daemon and are gone with it. Their indices are dropped, as
// in the new daemon the same numbers could belong to other modules; callers add the sources again.
bool PrivatePulseServer::restart(QString* problem)
{
    stop();
    addedModules_.clear();
    return startServer(modules_, problem);
}

// SIGSTOP freezes the daemon with its socket still open, so clients meet a server that does not
// answer rather than one that has gone.
void PrivatePulseServer::pause()
{
    // processId() is 0 without a process, and kill with 0 would signal the test's own process
    // group.
    if (server_.state() == QProcess::Running)
        ::kill(pid_t(server_.processId()), SIGSTOP);
}

void PrivatePulseServer::resume()
{
    if (server_.state() == QProcess::Running)
        ::kill(pid_t(server_.processId()), SIGCONT);
}

bool PrivatePulseServer::setDefaultSource(const QString& name)
{
    return runPactl({QStringLiteral("set-default-source"), name}, 5000);
}

// Empty when the query fails; the trimming removes the line end that pactl prints.
QString PrivatePulseServer::defaultSource() const
{
    QString name;
    if (!runPactl({QStringLiteral("get-default-source")}, 5000, &name))
        return {};
    return name.trimmed();
}

// Shared by the starts and by restart, which passes the remembered modules back in. It succeeds
// only after the daemon has answered a request, so clients can connect as soon as it returns true.
bool PrivatePulseServer::startServer(Modules modules, QString* problem)
{
    modules_ = modules;
    // A restart keeps the folder, so the server comes back on the same socket.
    if (!dir_)
        dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/sonoview-pulse-XXXXXX"));
    if (!dir_->isValid()) {
        *problem = QStringLiteral("cannot make a runtime folder for PulseAudio");
        return false;
    }
    const QString socket = dir_->filePath(QStringLiteral("native"));
    server_.setProcessEnvironment(environment());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // -n: no default script, so no hardware, udev or D-Bus modules; running as root
    // (as CI does) only gives a warning in this user mode.
    QStringList arguments{QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                          QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=false"),
                          QStringLiteral("--disable-shm=true"), QStringLiteral("-L"),
                          QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket};
    if (modules != Modules::Nothing) {
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-null-sink sink_name=ci_sink rate=48000 channels=1 "
                                    "sink_properties=device.description=ci_sink");
    }
    // The source's master is the sink's monitor, so the sink has to come earlier among the
    // arguments. What is played into ci_sink is then what a client records from ci_USB_capture.
    if (modules == Modules::Capture) {
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-remap-source source_name=ci_USB_capture master=ci_sink.monitor "
                                    "channels=1 source_properties=device.description=ci_USB_capture");
    }
    server_.start(QStringLiteral("pulseaudio"), arguments);
    if (!server_.waitForStarted(5000)) {
        *problem = QStringLiteral("cannot start pulseaudio: ") + server_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // A daemon that gives up early is reported at once with its own output, instead of after
        // the full 10 s.
        if (server_.state() != QProcess::Running) {
            *problem = QStringLiteral("pulseaudio ended at once:\n")
                       + QString::fromLocal8Bit(server_.readAll());
            return false;
        }
        // The socket file can be there before the server answers, so pactl must succeed as well;
        // testing for the file first avoids pactl runs that cannot succeed yet.
        if (QFile::exists(socket) && runPactl({QStringLiteral("info")}, 2000)) {
            pointClientsHere();
            return true;
        }
        QThread::msleep(100);
    }
    *problem = QStringLiteral("pulseaudio did not answer within 10 s:\n")
               + QString::fromLocal8Bit(server_.readAll());
    // QProcess does not start again while its process runs, so the silent daemon is ended before
    // any new attempt.
    stop();
    return false;
}

namespace {

// The samples as a WAV file (16-bit mono 48 kHz), which pactl reads.
QByteArray wavFile(const QByteArray& s16le)
{
    // Lowest byte first, as WAV wants it: 48000 is 0xBB80 and becomes 80 BB 00 00 in four bytes.
    auto little = [](quint32 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b += char(v >> (8 * i));
        return b;
    };
    auto le32 = [&](quint32 v) { return little(v, 4); };
    auto le16 = [&](quint16 v) { return little(v, 2); };
    const quint32 rate = 48000;
    // The RIFF size leaves out its own first eight bytes: 36 more header bytes plus the samples,
    // so one second (96000 bytes) gives 96036.
    QByteArray wav = "RIFF" + le32(36 + quint32(s16le.size())) + "WAVE";
    // In order: chunk size, PCM, one channel, frames per second, bytes per second, bytes per
    // frame, bits per sample.
    wav += "fmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
    wav += "data" + le32(quint32(s16le.size())) + s16le;
    return wav;
}

}  // namespace

// Uploads the samples into the server's cache and plays them from there, so the sound goes on
// after pactl has ended. A signal still playing is muted first, or the two would mix. Needs a
// server started with ci_sink.
bool PrivatePulseServer::play(const QByteArray& s16le, QString* problem)
{
    stopPlaying();
    // Twice the size is held against 16 MiB, so up to 8 MiB pass: 4194304 samples of two bytes, or
    // 87.4 s at 48 kHz.
    if (s16le.size() * 2 > 16 * 1024 * 1024) {
        *problem = QStringLiteral("the signal is longer than the server's sample cache takes (87 s)");
        return false;
    }
    const QString path = dir_->filePath(QStringLiteral("signal.wav"));
    QFile file(path);
    const QByteArray wav = wavFile(s16le);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size()) {
        *problem = QStringLiteral("cannot write the signal file");
        return false;
    }
    // Flushes what QFile still buffers, so that pactl reads the whole signal.
    file.close();
    if (!runPactl({QStringLiteral("upload-sample"), path, QStringLiteral("signal")}, 10000)) {
        *problem = QStringLiteral("pactl could not upload the signal");
        return false;
    }
    if (!runPactl({QStringLiteral("play-sample"), QStringLiteral("signal"), QStringLiteral("ci_sink")}, 5000)) {
        *problem = QStringLiteral("pactl could not play the signal");
        return false;
    }
    playing_ = true;
    return true;
}

// Adds one more source on the monitor of ci_sink, so it hears the same signal as ci_USB_capture
// and needs a server that has the sink.
bool PrivatePulseServer::addSource(const QString& name, const QString& description, QString* problem)
{
    QString index;
    // The description goes in single quotes inside the double-quoted module argument,
    // so that it may hold blanks.
    if (!runPactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                   QStringLiteral("source_name=") + name, QStringLiteral("master=ci_sink.monitor"),
                   QStringLiteral("channels=1"),
                   QStringLiteral("source_properties=\"device.description='") + description + QStringLiteral("'\"")},
                  5000, &index)) {
        *problem = QStringLiteral("pactl could not add the source ") + name;
        return false;
    }
    // load-module prints the new module's index, which removeAddedSources later passes to
    // unload-module.
    addedModules_.append(index.trimmed());
    return true;
}

void PrivatePulseServer::removeAddedSources()
{
    for (const QString& module : addedModules_)
        runPactl({QStringLiteral("unload-module"), module}, 5000);
    // Cleared whatever pactl reported, so a second call does not unload the same indices again.
    addedModules_.clear();
}

void PrivatePulseServer::stopPlaying()
{
    // The flag is cleared before anything can fail, so a second call without a new play() returns
    // here.
    if (!std::exchange(playing_, false) || server_.state() != QProcess::Running)
        return;
    QString inputs;
    if (!runPactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, 5000, &inputs))
        return;
    // A sample played by the server belongs to no client and cannot be killed; muted,
    // it adds nothing until it ends.
    for (const QString& line : inputs.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The short list separates its columns by tabs, with the input's index first.
        runPactl({QStringLiteral("set-sink-input-mute"), line.section(QLatin1Char('\t'), 0, 0), QStringLiteral("1")},
                 5000);
    }
}

// Asks the daemon to end and kills it only if it is still there after 5 s. The folder and the
// clients' environment stay, which lets restart bring the server back at the same address.
void PrivatePulseServer::stop()
{
    resume();  // a frozen server would answer nothing, not even the request to end
    stopPlaying();
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
}

}  // namespace sonoview::test
