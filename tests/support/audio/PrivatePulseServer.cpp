#include "support/audio/PrivatePulseServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace sonoview::test {

PrivatePulseServer::~PrivatePulseServer()
{
    stop();
}

QString PrivatePulseServer::serverAddress() const
{
    return QStringLiteral("unix:") + dir_->filePath(QStringLiteral("native"));
}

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
    return startServer(true, problem);
}

bool PrivatePulseServer::startWithoutCapture(QString* problem)
{
    return startServer(false, problem);
}

bool PrivatePulseServer::startServer(bool withCapture, QString* problem)
{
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
                          QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                          QStringLiteral("-L"),
                          QStringLiteral("module-null-sink sink_name=ci_sink rate=48000 channels=1 "
                                         "sink_properties=device.description=ci_sink")};
    if (withCapture) {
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
        if (server_.state() != QProcess::Running) {
            *problem = QStringLiteral("pulseaudio ended at once:\n")
                       + QString::fromLocal8Bit(server_.readAll());
            return false;
        }
        if (QFile::exists(socket) && runPactl({QStringLiteral("info")}, 2000)) {
            qputenv("PULSE_SERVER", serverAddress().toLocal8Bit());
            qputenv("XDG_RUNTIME_DIR", dir_->path().toLocal8Bit());
            return true;
        }
        QThread::msleep(100);
    }
    *problem = QStringLiteral("pulseaudio did not answer within 10 s:\n")
               + QString::fromLocal8Bit(server_.readAll());
    stop();
    return false;
}

bool PrivatePulseServer::play(const QByteArray& s16le, QString* problem)
{
    const QString path = dir_->filePath(QStringLiteral("signal.raw"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(s16le) != s16le.size()) {
        *problem = QStringLiteral("cannot write the signal file");
        return false;
    }
    file.close();
    player_.setProcessEnvironment(environment());
    player_.setProcessChannelMode(QProcess::MergedChannels);
    // Two seconds of sound wait in the server: with a tenth of a second, a player held up
    // by a busy machine let the sink run dry ("Stream underrun."), and the silence it
    // played lowered the level of the block that held it.
    player_.start(QStringLiteral("pacat"),
                  {QStringLiteral("--playback"), QStringLiteral("--device=ci_sink"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                   QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=2000"), path});
    if (!player_.waitForStarted(5000)) {
        *problem = QStringLiteral("cannot start pacat: ") + player_.errorString();
        return false;
    }
    return true;
}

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
    addedModules_.append(index.trimmed());
    return true;
}

void PrivatePulseServer::removeAddedSources()
{
    for (const QString& module : addedModules_)
        runPactl({QStringLiteral("unload-module"), module}, 5000);
    addedModules_.clear();
}

void PrivatePulseServer::stopPlaying()
{
    if (player_.state() != QProcess::NotRunning) {
        player_.terminate();
        if (!player_.waitForFinished(3000)) {
            player_.kill();
            player_.waitForFinished(3000);
        }
    }
}

void PrivatePulseServer::stop()
{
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
