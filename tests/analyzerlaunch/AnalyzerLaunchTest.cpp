// The analyzer launch against a real second program on a real X display (run under
// Xvfb): the first launch starts the program, a second one starts nothing and brings
// its window to the front (bare, and under a window manager, which also activates it
// and restores it when minimised), a missing program is started by nobody and
// reported by nothing.
#include "panels/main/AnalyzerLaunch.h"
#include "platform/vcl/testing/GuiTest.h"
#include "support/x11/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace {

using namespace std::chrono_literals;

using testsupport::WaitForDisplay;
using testsupport::XDisplay;

class AnalyzerLaunchTest : public ::testing::Test {
protected:
    AnalyzerLaunchTest()
    {
        vcl::testing::EnsureQtApplication();
        startsFile = folder.filePath("starts.txt");
        qputenv("VELTRONA_ANALYZER_STARTS", startsFile.toLocal8Bit());
    }
    ~AnalyzerLaunchTest() override
    {
        // End the stand-ins this test started, by their process ids.
        for (const QByteArray& line : Starts())
            if (const pid_t pid = pid_t(line.split(' ').value(0).toLongLong()); pid > 0)
                ::kill(pid, SIGTERM);
        // The next test starts on the same display: it must not find this test's window
        // while it is going away.
        if (display.Open())
            WaitForDisplay([&] { return !display.Titled(panels::kAnalyzerWindowTitle).has_value(); });
    }

    void InstallStandIn()
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath("Analyzer"));
        const QString program = panels::AnalyzerProgramPath(folder.path());
        ASSERT_TRUE(QFile::copy(ANALYZER_STAND_IN, program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QList<QByteArray> Starts() const
    {
        QFile file(startsFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    QTemporaryDir folder;
    QString startsFile;
    XDisplay display;
};

TEST_F(AnalyzerLaunchTest, AMissingAnalyzerStartsNothingAndSaysNothing)
{
    ASSERT_TRUE(display.Open()) << "runs on an X display (run-under-xvfb.sh)";
    panels::LaunchAnalyzer(folder.path());
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(Starts().empty());
    EXPECT_FALSE(display.Titled(panels::kAnalyzerWindowTitle));
}

TEST_F(AnalyzerLaunchTest, StartsTheAnalyzerOnceAndThenBringsItsWindowToTheFront)
{
    ASSERT_TRUE(display.Open()) << "runs on an X display (run-under-xvfb.sh)";
    InstallStandIn();
    ASSERT_FALSE(display.Titled(panels::kAnalyzerWindowTitle)) << "no analyzer before the first launch";

    panels::LaunchAnalyzer(folder.path());
    ASSERT_TRUE(WaitForDisplay([&] { return display.Titled(panels::kAnalyzerWindowTitle).has_value(); }))
        << "the first launch starts the analyzer";
    const xcb_window_t analyzer = *display.Titled(panels::kAnalyzerWindowTitle);
    ASSERT_TRUE(WaitForDisplay([&] { return Starts().size() == 1; }));
    EXPECT_EQ(Starts().front().split(' ').value(1), "0") << "started without arguments";

    const xcb_window_t cover = display.Cover();
    ASSERT_GT(display.Place(cover), display.Place(analyzer)) << "another window lies over the analyzer";
    ASSERT_EQ(display.Focus(), cover);

    panels::LaunchAnalyzer(folder.path());
    EXPECT_TRUE(WaitForDisplay([&] { return display.Place(analyzer) > display.Place(cover); }))
        << "the second launch raises the running analyzer's window";
    EXPECT_TRUE(WaitForDisplay([&] { return display.Focus() == analyzer; })) << "and gives it the keyboard";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Starts().size(), 1) << "and starts no second analyzer";
}

// The same on a desktop with a window manager (openbox): the analyzer is found in the
// manager's client list, raised and activated through it, and restored when minimised.
TEST_F(AnalyzerLaunchTest, UnderAWindowManagerTheAnalyzerIsRaisedActivatedAndRestored)
{
    ASSERT_TRUE(display.Open()) << "runs on an X display (run-under-xvfb.sh)";
    testsupport::WindowManager manager;
    std::string problem;
    ASSERT_TRUE(manager.Start(display, &problem)) << problem;
    InstallStandIn();

    panels::LaunchAnalyzer(folder.path());
    // The titled window is taken once the manager has it shown: while it is being
    // reparented a search by title can meet it in another place of the tree.
    xcb_window_t analyzer = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitForDisplay([&] {
        const auto titled = display.Titled(panels::kAnalyzerWindowTitle);
        analyzer = titled.value_or(XCB_WINDOW_NONE);
        return titled && display.Cardinal(*titled, "WM_STATE") == 1u;
    })) << "managed and shown";

    const xcb_window_t cover = display.Cover();
    ASSERT_TRUE(WaitForDisplay([&] { return display.Place(cover) > display.Place(analyzer); }));

    panels::LaunchAnalyzer(folder.path());
    EXPECT_TRUE(WaitForDisplay([&] { return display.Place(analyzer) > display.Place(cover); })) << "raised";
    EXPECT_TRUE(WaitForDisplay([&] { return display.Cardinal(display.Root(), "_NET_ACTIVE_WINDOW") == analyzer; }))
        << "activated";

    display.Iconify(analyzer);
    ASSERT_TRUE(WaitForDisplay([&] { return display.Cardinal(analyzer, "WM_STATE") == 3u; })) << "minimised";
    panels::LaunchAnalyzer(folder.path());
    EXPECT_TRUE(WaitForDisplay([&] { return display.Cardinal(analyzer, "WM_STATE") == 1u; })) << "restored";
    EXPECT_TRUE(WaitForDisplay([&] { return display.Place(analyzer) > display.Place(cover); })) << "and on top";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Starts().size(), 1) << "one analyzer all along";
}

} // namespace
