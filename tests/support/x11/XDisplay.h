#pragma once
// A test's own look at the X display it runs on (under Xvfb): the stacking of the
// top-level windows, their names and properties, the keyboard focus; and a window
// manager (openbox) that a test starts and stops around itself.
#include <xcb/xcb.h>

#include <QProcess>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Open() const;
    xcb_window_t Root() const;
    // WM_NAME.
    std::string Name(xcb_window_t window) const;
    // A window's children, from the bottom of its stack to the top.
    std::vector<xcb_window_t> Children(xcb_window_t window) const;
    // A window with this WM_NAME: a child of the root, or (under a window manager)
    // inside its frame.
    std::optional<xcb_window_t> Titled(const std::string& title, xcb_window_t below = 0, int depth = 3) const;
    // The child of the root that holds the window (itself, or its frame).
    xcb_window_t TopLevel(xcb_window_t window) const;
    // Position of the window's top level in the stack, bottom 0; -1 when not found.
    int Place(xcb_window_t window) const;
    xcb_atom_t Atom(const char* name) const;
    // The first 32-bit value of a property, or nothing.
    std::optional<uint32_t> Cardinal(xcb_window_t window, const char* property) const;
    // Asks the window manager to minimise the window (ICCCM WM_CHANGE_STATE).
    void Iconify(xcb_window_t window);
    xcb_window_t Focus() const;
    // A plain window over the whole screen's top-left, on top of every other.
    xcb_window_t Cover();
    // A plain window that is never mapped, and its end.
    xcb_window_t Unmapped();
    void Destroy(xcb_window_t window);
    // Asks the window manager for the frame it would give the window: it answers with
    // _NET_FRAME_EXTENTS on the window.
    void RequestFrameExtents(xcb_window_t window);

private:
    xcb_window_t PlainWindow(uint16_t width, uint16_t height);
    // A client message about the window to the root, where the window manager takes it.
    void AskWindowManager(xcb_window_t window, const char* type, uint32_t value);

    xcb_connection_t* c_;
};

// Polls the condition (the display is another process: there is no event to wait on)
// until it holds; false when the limit passed first.
bool WaitForDisplay(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));

// Handles this program's events until the condition holds (for what the window manager
// does, which comes back as events); false when the limit passed first.
bool PumpEventsUntil(const std::function<bool()>& condition,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));

// openbox on the display while it lives.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    // Starts it and waits until it has taken the display and handles events; false
    // (with the reason) when not.
    bool Start(XDisplay& display, std::string* problem);

private:
    QProcess process_;
};

} // namespace testsupport
