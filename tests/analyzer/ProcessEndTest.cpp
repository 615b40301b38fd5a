// How Sonoview's process ends once Qt's audio has been used: with its status, and
// without the exit handlers and destructors of global objects. Qt 6.4's audio
// engines are such objects; their teardown disconnects from the PulseAudio server
// without the lock of the engine's main loop, whose thread may at that moment handle
// what the server sends (the server going away), and PulseAudio then aborts.
// The process is this test program in its child role.
#include "AnalyzerTestSupport.h"
#include "capture/AudioSystem.h"
#include "support/audio/PrivatePulseServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace sonoview;
using namespace sonoview::test;

namespace {

const char* const kChildVariable = "SONOVIEW_PROCESS_END_CHILD";
constexpr int kChildStatus = 5;

void sayExitHandlersRan()
{
    std::printf("exit handlers ran\n");
    std::fflush(stdout);
}

// The child role: Qt's audio engine reaches a server of its own, the server stops, and
// the process leaves the way Sonoview's main does.
int useAudioAndLeave()
{
    testApplication();
    {
        PrivatePulseServer server;
        QString problem;
        if (!server.start(&problem)) {
            std::printf("set-up failed: %s\n", qPrintable(problem));
            return 1;
        }
        if (!reachAudioSystem()) {
            std::printf("Qt's audio engine did not reach the server\n");
            return 1;
        }
        std::atexit(&sayExitHandlersRan);
        server.stop();
    }
    std::printf("audio used, server stopped\n");
    return leaveAsSonoviewDoes(kChildStatus);
}

}  // namespace

TEST(ProcessEnd, EndsWithItsStatusAndWithoutExitHandlersOnceQtsAudioWasUsed)
{
    testApplication();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForStarted(5000));
    const bool ended = child.waitForFinished(40000);
    if (!ended) {
        child.kill();
        child.waitForFinished(3000);
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_TRUE(ended) << "the process did not end; it said: " << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("audio used, server stopped"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("exit handlers ran"))) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), kChildStatus);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return useAudioAndLeave();
    ::testing::InitGoogleTest(&argc, argv);
    return leaveAsSonoviewDoes(RUN_ALL_TESTS());
}
