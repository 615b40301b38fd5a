/*
 * Tries window lookup by title on real Qt widgets, and program start on a real script in a
 * temporary folder. The start tests judge by files: the script leaves its argument list in its
 * working directory, where the test polls for it, and a shell acting on part of a path or argument
 * would leave a PWNED file.
 */
#include "platform/vcl/testing/GuiTest.h"
#include "platform/win/Desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(FindWindowByTitle, FindsTheProgramsOwnTopLevelWindowsWhateverTheirLetterCase)
{
    // Qt needs its application object before the first QWidget is constructed.
    vcl::testing::EnsureQtApplication();
    QWidget analyzer;
    analyzer.setWindowTitle("ZEL RealTimeAnalyzer");
    QWidget other;
    other.setWindowTitle("MainPanel");
    auto* child = new QWidget(&other);
    child->setWindowTitle("Inner");
    EXPECT_EQ(win::FindWindowByTitle("ZEL RealTimeAnalyzer"), &analyzer) << "hidden windows count too";
    EXPECT_EQ(win::FindWindowByTitle("zel realtimeanalyzer"), &analyzer);
    EXPECT_EQ(win::FindWindowByTitle("ZEL RealTimeAnalyze"), nullptr);
    EXPECT_EQ(win::FindWindowByTitle("Inner"), nullptr) << "a child is no window";

    win::BringWindowToForeground(analyzer);
    EXPECT_TRUE(analyzer.isVisible());
    // Minimised first, so that the second call has to restore the window and not merely show it.
    analyzer.showMinimized();
    win::BringWindowToForeground(analyzer);
    EXPECT_FALSE(analyzer.isMinimized());
}

bool WaitForFile(const QString& path)
{
    // The file may appear after the start has returned; 500 tries 10 ms apart wait about five
    // seconds for it.
    for (int i = 0; i < 500; ++i) {
        if (QFile::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(StartProgram, PassesHostileArgumentsAsLiteralsAndRunsNoShell)
{
    QTemporaryDir dir;
    // A program in a folder whose name a shell would split and run.
    const QString folder = dir.filePath("Analyzer; touch PWNED_BY_PATH");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + "/Sonoview";
    {
        // The inner scope closes the file before the start, which flushes its text; Linux can also
        // refuse to execute a file still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writing to args.tmp and renaming it last means that args.txt is complete as soon as it
        // exists. The brackets and the final count reveal arguments that were split, expanded or
        // dropped, the empty one included.
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.tmp\n"
                     "printf '%s\\n' \"$#\" >> args.tmp\n"
                     "mv args.tmp args.txt\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QStringList arguments = {"a; rm -rf /", "$(touch PWNED_BY_SUBST)", "`touch PWNED_BY_TICK`", "*",
                                   "two words", ""};
    ASSERT_TRUE(win::StartProgram(program, arguments, dir.path()));
    ASSERT_TRUE(WaitForFile(dir.filePath("args.txt")));
    QFile result(dir.filePath("args.txt"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()),
              "[a; rm -rf /]\n[$(touch PWNED_BY_SUBST)]\n[`touch PWNED_BY_TICK`]\n[*]\n[two words]\n[]\n6\n");
    for (const char* trace : {"PWNED_BY_PATH", "PWNED_BY_SUBST", "PWNED_BY_TICK"})
        EXPECT_FALSE(QFile::exists(dir.filePath(trace))) << trace;
}

TEST(StartProgram, AMissingProgramIsReportedAndNothingElseRuns)
{
    QTemporaryDir dir;
    EXPECT_FALSE(win::StartProgram(dir.filePath("missing; touch PWNED"), {}, dir.path()));
    EXPECT_FALSE(win::StartProgram(QString()));
    // Nothing signals that a program did not run, so a stray one gets 50 ms to leave its trace.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(QFile::exists(dir.filePath("PWNED")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

} // namespace
