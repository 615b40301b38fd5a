#include "platform/win/ForeignWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace win {

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> Take(T* reply)
{
    return Reply<T>(reply, &std::free);
}

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, &screenNumber_)) {}
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Open() const { return xcb_connection_has_error(connection_) == 0 && Screen() != nullptr; }
    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return Screen()->root; }

    xcb_atom_t Atom(const char* name) const
    {
        const auto reply = Take(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 1, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A property's bytes, or nothing when the window lacks it.
    std::optional<std::vector<uint8_t>> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        if (property == XCB_ATOM_NONE)
            return std::nullopt;
        // Titles and client lists are short; 64 KiB of 32-bit units is plenty.
        const auto reply = Take(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 16384), nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        const auto* data = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
        return std::vector<uint8_t>(data, data + xcb_get_property_value_length(reply.get()));
    }

    std::vector<xcb_window_t> Children(xcb_window_t window) const
    {
        const auto reply = Take(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!reply)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        return {children, children + xcb_query_tree_children_length(reply.get())};
    }

private:
    const xcb_screen_t* Screen() const
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; it.rem > 0 && i < screenNumber_; ++i)
            xcb_screen_next(&it);
        return it.rem > 0 ? it.data : nullptr;
    }

    int screenNumber_ = 0;
    xcb_connection_t* connection_;
};

bool SameTitle(const std::vector<uint8_t>& name, const std::string& title)
{
    // A title may carry a terminating zero.
    std::size_t length = name.size();
    while (length > 0 && name[length - 1] == 0)
        --length;
    if (length != title.size())
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(name[i]) != std::tolower(static_cast<unsigned char>(title[i])))
            return false;
    return true;
}

class WindowSearch {
public:
    WindowSearch(const Display& display, const std::string& title)
        : display_(display), title_(title), netWmName_(display.Atom("_NET_WM_NAME")),
          utf8String_(display.Atom("UTF8_STRING"))
    {
    }

    std::optional<xcb_window_t> Find() const
    {
        // A window manager of our time lists the managed windows on the root.
        if (const auto list = display_.Property(display_.Root(), display_.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
            std::vector<xcb_window_t> windows(list->size() / sizeof(xcb_window_t));
            // An empty list (no window managed yet) copies nothing: memcpy takes no null pointer.
            if (!windows.empty())
                std::memcpy(windows.data(), list->data(), windows.size() * sizeof(xcb_window_t));
            for (xcb_window_t window : windows)
                if (HasTitle(window))
                    return window;
        }
        // Without one, the programs' windows are the root's children, or sit one or
        // two levels down in the frames of an older window manager.
        return FindBelow(display_.Root(), 3);
    }

private:
    bool HasTitle(xcb_window_t window) const
    {
        const auto netName = display_.Property(window, netWmName_, utf8String_);
        if (netName && SameTitle(*netName, title_))
            return true;
        const auto name = display_.Property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
        return name && SameTitle(*name, title_);
    }

    std::optional<xcb_window_t> FindBelow(xcb_window_t parent, int depth) const
    {
        const std::vector<xcb_window_t> children = display_.Children(parent);
        // Topmost first, as the stacking order lists them last.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (HasTitle(*it))
                return *it;
        if (depth > 1)
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (const auto found = FindBelow(*it, depth - 1))
                    return found;
        return std::nullopt;
    }

    const Display& display_;
    const std::string& title_;
    xcb_atom_t netWmName_;
    xcb_atom_t utf8String_;
};

constexpr uint32_t kIconicState = 3; // WM_STATE of a minimised window

void BringToFront(const Display& display, xcb_window_t window)
{
    xcb_connection_t* c = display.Connection();
    // A minimised window comes back when it is mapped again.
    const xcb_atom_t wmState = display.Atom("WM_STATE");
    if (const auto state = display.Property(window, wmState, wmState); state && state->size() >= 4) {
        uint32_t value = 0;
        std::memcpy(&value, state->data(), sizeof value);
        if (value == kIconicState)
            xcb_map_window(c, window);
    }
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);

    // Ask the window manager, if there is one, to activate it (as a pager would).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = display.Atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // source: pager
    message.data.data32[1] = XCB_CURRENT_TIME;
    if (message.type != XCB_ATOM_NONE)
        xcb_send_event(c, 0, display.Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));

    // Without a window manager nobody else gives it the keyboard.
    const auto attributes = Take(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    // A round trip: every request has reached the server before the connection closes.
    Take(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

bool BringForeignWindowToForeground(const std::string& title)
{
    const Display display;
    if (!display.Open())
        return false;
    const std::optional<xcb_window_t> window = WindowSearch(display, title).Find();
    if (!window)
        return false;
    BringToFront(display, *window);
    return true;
}

} // namespace win
