#pragma once
// A stand-in for the DSP tool's panels in the session's hand-over, for tests of a
// session without the program: it runs the DSP tool's order (tonedesk/HandOver.cpp)
// and calls the session's own steps in between, but each panel step only records its
// name with what the session shows at that moment. It reads no stored setting back:
// a wanted one counts as unusable, so that the default setting is sent.
#include "devicelink/session/PanelHandOver.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class RecordingHandOver final : public devicelink::PanelHandOver {
public:
    void HandOver(devicelink::DeviceLinkSession& session) override;

    // Whether the connect window is on screen (the test's window); empty: not noted.
    std::function<bool()> connectWindowShown;
    // The panel steps of every hand-over so far, in order, each with what held when it
    // ran: "SyncMainPanel(read)" when the stored setting was wanted, "(no read)" when
    // not; " [live]" once live writes are on, " [window]" while the connect window is
    // shown, " [live, window]" for both.
    std::vector<std::string> steps;
};

} // namespace testsupport
