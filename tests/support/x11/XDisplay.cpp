/*
 * Looks at and arranges windows through an xcb connection of its own, and runs openbox for tests
 * that need a window manager. Queries wait for their reply at once and fall back to an empty or
 * neutral value when there is none. Requests that have no reply are followed by a call to Focus,
 * whose answer shows that the server has dealt with them. WindowManager::Start uses both kinds to
 * find out when openbox is ready.
 */
#include "support/x11/XDisplay.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace testsupport {

// A null name takes the display from the environment. xcb_connect returns an object even when it
// fails, so Open has to be asked before use, and the destructor disconnects in either case.
XDisplay::XDisplay() : c_(xcb_connect(nullptr, nullptr)) {}

XDisplay::~XDisplay()
{
    xcb_disconnect(c_);
}

bool XDisplay::Open() const
{
    return xcb_connection_has_error(c_) == 0;
}

// Reads the first screen from the setup data received on connecting, without a round trip; it
// needs an open connection.
xcb_window_t XDisplay::Root() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

std::string XDisplay::Name(xcb_window_t window) const
{
    // The limit of 256 counts 32-bit units, so up to 1024 bytes of the name are fetched.
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!r)
        return {};
    // The property value has no terminating zero, so its length is passed along.
    std::string name(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return name;
}

std::vector<xcb_window_t> XDisplay::Children(xcb_window_t window) const
{
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
    if (!r)
        return {};
    const xcb_window_t* w = xcb_query_tree_children(r);
    std::vector<xcb_window_t> children(w, w + xcb_query_tree_children_length(r));
    std::free(r);
    return children;
}

// Searches depth first, from the bottom of the stack. With depth 3 it looks at the children of the
// start window, their children and one level more. Zero for below means the root.
std::optional<xcb_window_t> XDisplay::Titled(const std::string& title, xcb_window_t below, int depth) const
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

xcb_window_t XDisplay::TopLevel(xcb_window_t window) const
{
    // Climbs until the parent is the root: for a client inside a frame, the first pass moves to
    // the frame and the second returns it. The root has no parent and returns itself; if a window
    // vanishes on the way, the last one reached is returned.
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

int XDisplay::Place(xcb_window_t window) const
{
    const xcb_window_t top = TopLevel(window);
    // Fetched after the climb, so a window destroyed in between is no longer listed and gives -1.
    const std::vector<xcb_window_t> stack = Children(Root());
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == top)
            return int(i);
    return -1;
}

xcb_atom_t XDisplay::Atom(const char* name) const
{
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back only when the request failed.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

std::optional<uint32_t> XDisplay::Cardinal(xcb_window_t window, const char* property) const
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    std::optional<uint32_t> value;
    // A property that is not set still gets a reply, with length 0, so the length must be checked
    // before the value is read.
    if (r && xcb_get_property_value_length(r) >= 4)
        value = *static_cast<const uint32_t*>(xcb_get_property_value(r));
    std::free(r);
    return value;
}

void XDisplay::AskWindowManager(xcb_window_t window, const char* type, uint32_t value)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(type);
    message.data.data32[0] = value;
    xcb_send_event(c_, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // The server handles a connection's requests in order, so this reply means the message has
    // been sent on. It does not mean that the window manager has acted on it.
    Focus(); // a round trip
}

void XDisplay::Iconify(xcb_window_t window)
{
    AskWindowManager(window, "WM_CHANGE_STATE", 3); // IconicState
}

xcb_window_t XDisplay::Focus() const
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t focus = r ? r->focus : 0;
    std::free(r);
    return focus;
}

// Only queues the creation; the callers' round trip makes sure that the server has carried it out.
xcb_window_t XDisplay::PlainWindow(uint16_t width, uint16_t height)
{
    const xcb_window_t w = xcb_generate_id(c_);
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      s->root_visual, 0, nullptr);
    return w;
}

xcb_window_t XDisplay::Cover()
{
    const xcb_window_t w = PlainWindow(800, 600);
    const char name[] = "Cover";
    // The size leaves out the terminating zero, so Name returns exactly "Cover".
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    // Mapped before the focus is set, because X refuses the focus to a window that is not
    // viewable.
    xcb_map_window(c_, w);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    Focus(); // a round trip
    return w;
}

xcb_window_t XDisplay::Unmapped()
{
    const xcb_window_t w = PlainWindow(1, 1);
    Focus(); // a round trip
    return w;
}

void XDisplay::Destroy(xcb_window_t window)
{
    xcb_destroy_window(c_, window);
    Focus(); // a round trip
}

void XDisplay::RequestFrameExtents(xcb_window_t window)
{
    AskWindowManager(window, "_NET_REQUEST_FRAME_EXTENTS", 0);
}

bool WaitForDisplay(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // No step is given to run between polls, so this does not handle the program's own Qt events;
    // conditions that depend on them need PumpEventsUntil.
    return WaitUntil(condition, {}, limit);
}

bool PumpEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    return WaitUntil(condition, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }, limit);
}

WindowManager::~WindowManager()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // Gives openbox up to five seconds to end, so that the next test does not meet it still
        // running.
        process_.waitForFinished(5000);
    }
}

bool WindowManager::Start(XDisplay& display, std::string* problem)
{
    process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!process_.waitForStarted()) {
        *problem = "openbox (scripts/install-deps) does not start";
        return false;
    }
    // A manager that has ended (a test before this one) leaves its mark on the root, but
    // its check window, which names itself, is gone with it.
    const auto taken = [&] {
        const auto check = display.Cardinal(display.Root(), "_NET_SUPPORTING_WM_CHECK");
        // The window named on the root must name itself: if the root holds 0x400001, window
        // 0x400001 must hold 0x400001 too. For a window that is gone, Cardinal returns nothing and
        // the comparison fails.
        return check && display.Cardinal(*check, "_NET_SUPPORTING_WM_CHECK") == check;
    };
    if (!WaitForDisplay(taken)) {
        *problem = "openbox did not take the display";
        return false;
    }
    // Taking the display is not yet handling events. While openbox starts, it reads the
    // events that have come (a program's request to map its window, say) into a queue of
    // its own; its event loop then waits on the connection without looking into that
    // queue, so they lie there until some later event wakes it. It is ready once it
    // answers from its event loop; each question asked again is such a wake-up.
    const xcb_window_t probe = display.Unmapped();
    // Starts at the clock's zero, so that the first poll asks at once.
    auto asked = std::chrono::steady_clock::time_point();
    const bool answers = WaitForDisplay([&] {
        if (display.Cardinal(probe, "_NET_FRAME_EXTENTS"))
            return true;
        // Repeats the question at most every 20 ms, while the answer is looked for on each poll.
        if (const auto now = std::chrono::steady_clock::now(); now - asked >= std::chrono::milliseconds(20)) {
            display.RequestFrameExtents(probe);
            asked = now;
        }
        return false;
    });
    // Done before the result is looked at, so the probe is removed on failure as well.
    display.Destroy(probe);
    if (!answers) {
        *problem = "openbox took the display but does not answer";
        return false;
    }
    return true;
}

} // namespace testsupport
