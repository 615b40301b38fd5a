#pragma once
// What the link needs from the user interface: the communication-failure question
// and the two effects of its Yes answer that belong to the windows.
//
// The link asks only after it has freed the port, from whichever thread ran the
// failed exchange (the GUI thread or the transfer worker). An implementation runs
// the question on the GUI thread: called from another thread it hands the question
// over and blocks until the user has answered. For Yes the link then sets itself
// offline and calls ClearProgressCountdown and StartStopTimer on the same thread as
// the question; an implementation carries them out on the GUI thread.
#include <string_view>

namespace devicelink {

class LinkUi {
public:
    virtual ~LinkUi() = default;
    // A Yes/No question; true for Yes.
    virtual bool AskCloseApplication(std::string_view text, std::string_view caption) = 0;
    // Yes: the long-transfer display's countdown becomes 0 (the stop sequence is then not refused).
    virtual void ClearProgressCountdown() = 0;
    // Yes: the connect window's Timer4, which runs the stop sequence 200 ms later.
    virtual void StartStopTimer() = 0;
};

// No user to ask: the answer is No.
class NullLinkUi final : public LinkUi {
public:
    bool AskCloseApplication(std::string_view, std::string_view) override { return false; }
    void ClearProgressCountdown() override {}
    void StartStopTimer() override {}
};

} // namespace devicelink
