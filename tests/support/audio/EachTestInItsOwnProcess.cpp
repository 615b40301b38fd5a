/*
 * Makes a gtest program its own launcher. The parent runs itself once to list the selected tests
 * and then once per test and round, with a filter naming just that test. A child knows its role
 * from an environment variable and runs its tests directly. The parent judges a child by how it
 * exits, while the child's output goes straight to the parent's streams.
 */
#include "support/audio/EachTestInItsOwnProcess.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>

namespace sonoview::test {

namespace {

// Set for the listing run and the test runs alike, so that a child does not start children of its
// own. Only its presence counts, not its value.
const char* const kOneTestVariable = "SONOVIEW_ONE_TEST_PER_PROCESS";

QString thisProgram()
{
    // Linux's link to the running executable, independent of argv[0] and the working directory.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// The full names of the tests the filter selects, as the program lists them.
QStringList selectedTests(const QStringList& filterArguments)
{
    QProcess list;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOneTestVariable), QStringLiteral("1"));
    list.setProcessEnvironment(environment);
    list.start(thisProgram(), filterArguments + QStringList{QStringLiteral("--gtest_list_tests")});
    if (!list.waitForFinished(30000))
        return {};
    QStringList names;
    QString suite;
    for (const QString& line : QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        // gtest prints a suite unindented and its tests indented below it: "Audio." followed by "
        // Plays" gives "Audio.Plays". Only the first word is kept, because parameterised suites
        // and tests carry a "# ..." remark after the name.
        if (!line.startsWith(QLatin1Char(' ')))
            suite = line.section(QLatin1Char(' '), 0, 0);
        else
            names.append(suite + line.trimmed().section(QLatin1Char(' '), 0, 0));
    }
    return names;
}

}  // namespace

int runEachTestInItsOwnProcess(int argc, char** argv, int (*status)(int result))
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken the flags it knows out of argv, so the filter has to be added again
    // for the children.
    QStringList passOn;
    for (int i = 1; i < argc; ++i)
        passOn.append(QString::fromLocal8Bit(argv[i]));
    const QString filter = QString::fromStdString(GTEST_FLAG_GET(filter));
    const QStringList tests = qEnvironmentVariableIsSet(kOneTestVariable) || GTEST_FLAG_GET(list_tests)
                                  ? QStringList()
                                  : selectedTests(passOn + QStringList{QStringLiteral("--gtest_filter=") + filter});
    // Children come through here too, since their list is left empty.
    if (tests.size() <= 1) {
        const int result = RUN_ALL_TESTS();
        return status ? status(result) : result;
    }
    int failed = 0;
    const int repeat = GTEST_FLAG_GET(repeat);
    // A negative count repeats until a round has a failure; that round still runs its remaining
    // tests.
    for (int round = 0; repeat < 0 || round < repeat; ++round) {
        for (const QString& test : tests) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kOneTestVariable), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            // The explicit repeat of 1 overrides a GTEST_REPEAT from the environment, which would
            // otherwise multiply the rounds.
            child.start(thisProgram(), passOn + QStringList{QStringLiteral("--gtest_filter=") + test,
                                                            QStringLiteral("--gtest_repeat=1")});
            // Waits without a time limit. A crash counts as a failure, and exitCode means
            // something only after a normal exit.
            const bool passed = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit
                                && child.exitCode() == 0;
            if (!passed) {
                ++failed;
                std::printf("FAILED in its own process: %s\n", qPrintable(test));
            }
        }
        if (failed != 0)
            break;
    }
    std::printf("%s\n", failed == 0 ? "Every test passed, each in its own process." : "Some test failed.");
    return failed == 0 ? 0 : 1;
}

}  // namespace sonoview::test
