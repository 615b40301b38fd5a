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

private:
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
    // Starts it and waits until it has taken the display; false (with the reason) when not.
    bool Start(const XDisplay& display, std::string* problem);

private:
    QProcess process_;
};

} // namespace testsupport
