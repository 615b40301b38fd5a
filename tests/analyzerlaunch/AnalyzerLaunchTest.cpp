// The analyzer launch against a real second program on a real X display (run under
// Xvfb): the first launch starts the program, a second one starts nothing and brings
// its window to the front (bare, and under a window manager, which also activates it
// and restores it when minimised), a missing program is started by nobody and
// reported by nothing.
#include "panels/main/AnalyzerLaunch.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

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

// The test's own look at the display: the root's children from the bottom of the
// stack to the top, their WM_NAME, the focus.
class XDisplay {
public:
    XDisplay() : c_(xcb_connect(nullptr, nullptr)) {}
    ~XDisplay() { xcb_disconnect(c_); }
    bool Open() const { return xcb_connection_has_error(c_) == 0; }
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

    std::string Name(xcb_window_t window) const
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (!r)
            return {};
        std::string name(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
        std::free(r);
        return name;
    }

    // A window's children, from the bottom of its stack to the top.
    std::vector<xcb_window_t> Children(xcb_window_t window) const
    {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
        if (!r)
            return {};
        const xcb_window_t* w = xcb_query_tree_children(r);
        std::vector<xcb_window_t> children(w, w + xcb_query_tree_children_length(r));
        std::free(r);
        return children;
    }

    // A window with this WM_NAME: a child of the root, or (under a window manager)
    // inside its frame.
    std::optional<xcb_window_t> Titled(const std::string& title, xcb_window_t below = 0, int depth = 3) const
    {
        for (xcb_window_t w : Children(below ? below : Root())) {
            if (Name(w) == title)
                return w;
            if (depth > 1)
                if (const auto found = Titled(title, w, depth - 1))
                    return found;
        }
        return std::nullopt;
    }

    // The child of the root that holds the window (itself, or its frame).
    xcb_window_t TopLevel(xcb_window_t window) const
    {
        for (;;) {
            xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
            if (!r)
                return window;
            const xcb_window_t parent = r->parent, root = r->root;
            std::free(r);
            if (parent == root || parent == XCB_WINDOW_NONE)
                return window;
            window = parent;
        }
    }

    // Position of the window's top level in the stack, bottom 0; -1 when not found.
    int Place(xcb_window_t window) const
    {
        const xcb_window_t top = TopLevel(window);
        const std::vector<xcb_window_t> stack = Children(Root());
        for (size_t i = 0; i < stack.size(); ++i)
            if (stack[i] == top)
                return int(i);
        return -1;
    }

    xcb_atom_t Atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return atom;
    }

    // The first 32-bit value of a property, or nothing.
    std::optional<uint32_t> Cardinal(xcb_window_t window, const char* property) const
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
        std::optional<uint32_t> value;
        if (r && xcb_get_property_value_length(r) >= 4)
            value = *static_cast<const uint32_t*>(xcb_get_property_value(r));
        std::free(r);
        return value;
    }

    // Asks the window manager to minimise the window (ICCCM WM_CHANGE_STATE).
    void Iconify(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_CHANGE_STATE");
        message.data.data32[0] = 3; // IconicState
        xcb_send_event(c_, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        Focus(); // a round trip
    }

    xcb_window_t Focus() const
    {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t focus = r ? r->focus : 0;
        std::free(r);
        return focus;
    }

    // A plain window over the whole screen's top-left, on top of every other.
    xcb_window_t Cover()
    {
        const xcb_window_t w = xcb_generate_id(c_);
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, 800, 600, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, 0, nullptr);
        const char name[] = "Cover";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
        xcb_map_window(c_, w);
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
        Focus(); // a round trip
        return w;
    }

private:
    xcb_connection_t* c_;
};

template <class Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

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
            WaitFor([&] { return !display.Titled(panels::kAnalyzerWindowTitle).has_value(); });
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
    ASSERT_TRUE(WaitFor([&] { return display.Titled(panels::kAnalyzerWindowTitle).has_value(); }))
        << "the first launch starts the analyzer";
    const xcb_window_t analyzer = *display.Titled(panels::kAnalyzerWindowTitle);
    ASSERT_TRUE(WaitFor([&] { return Starts().size() == 1; }));
    EXPECT_EQ(Starts().front().split(' ').value(1), "0") << "started without arguments";

    const xcb_window_t cover = display.Cover();
    ASSERT_GT(display.Place(cover), display.Place(analyzer)) << "another window lies over the analyzer";
    ASSERT_EQ(display.Focus(), cover);

    panels::LaunchAnalyzer(folder.path());
    EXPECT_TRUE(WaitFor([&] { return display.Place(analyzer) > display.Place(cover); }))
        << "the second launch raises the running analyzer's window";
    EXPECT_TRUE(WaitFor([&] { return display.Focus() == analyzer; })) << "and gives it the keyboard";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Starts().size(), 1) << "and starts no second analyzer";
}

// The same on a desktop with a window manager (openbox): the analyzer is found in the
// manager's client list, raised and activated through it, and restored when minimised.
TEST_F(AnalyzerLaunchTest, UnderAWindowManagerTheAnalyzerIsRaisedActivatedAndRestored)
{
    ASSERT_TRUE(display.Open()) << "runs on an X display (run-under-xvfb.sh)";
    QProcess manager;
    manager.start("openbox", {"--sm-disable"});
    ASSERT_TRUE(manager.waitForStarted()) << "openbox (scripts/install-deps) runs";
    const auto stopManager = qScopeGuard([&] {
        manager.terminate();
        manager.waitForFinished(5000);
    });
    ASSERT_TRUE(WaitFor([&] { return display.Cardinal(display.Root(), "_NET_SUPPORTING_WM_CHECK").has_value(); }))
        << "the window manager took the display";
    InstallStandIn();

    panels::LaunchAnalyzer(folder.path());
    ASSERT_TRUE(WaitFor([&] { return display.Titled(panels::kAnalyzerWindowTitle).has_value(); }));
    const xcb_window_t analyzer = *display.Titled(panels::kAnalyzerWindowTitle);
    ASSERT_TRUE(WaitFor([&] { return display.Cardinal(analyzer, "WM_STATE") == 1u; })) << "managed and shown";

    const xcb_window_t cover = display.Cover();
    ASSERT_TRUE(WaitFor([&] { return display.Place(cover) > display.Place(analyzer); }));

    panels::LaunchAnalyzer(folder.path());
    EXPECT_TRUE(WaitFor([&] { return display.Place(analyzer) > display.Place(cover); })) << "raised";
    EXPECT_TRUE(WaitFor([&] { return display.Cardinal(display.Root(), "_NET_ACTIVE_WINDOW") == analyzer; }))
        << "activated";

    display.Iconify(analyzer);
    ASSERT_TRUE(WaitFor([&] { return display.Cardinal(analyzer, "WM_STATE") == 3u; })) << "minimised";
    panels::LaunchAnalyzer(folder.path());
    EXPECT_TRUE(WaitFor([&] { return display.Cardinal(analyzer, "WM_STATE") == 1u; })) << "restored";
    EXPECT_TRUE(WaitFor([&] { return display.Place(analyzer) > display.Place(cover); })) << "and on top";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Starts().size(), 1) << "one analyzer all along";
}

} // namespace
