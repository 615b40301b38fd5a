/*
 * Runs the hand-over as a fixed sequence in which notes alternate with calls into the session, so
 * each recorded step shows the state that the calls before it left.
 */
#include "support/session/RecordingHandOver.h"

#include "devicelink/session/DeviceLinkSession.h"

namespace testsupport {

void RecordingHandOver::HandOver(devicelink::DeviceLinkSession& session)
{
    auto note = [this, &session](std::string step) {
        const bool live = session.Transfer().LiveDspWrites();
        // An empty connectWindowShown counts as not shown; calling it would throw.
        const bool window = connectWindowShown && connectWindowShown();
        if (live && window)
            step += " [live, window]";
        else if (live)
            step += " [live]";
        else if (window)
            step += " [window]";
        steps.push_back(std::move(step));
    };
    note("BuildMainPanel");
    note("BuildAlignPanel");
    // Asked once and kept, so that the recorded name and the marking below follow the same answer.
    const bool wanted = session.WantStoredSetting();
    note(wanted ? "SyncMainPanel(read)" : "SyncMainPanel(no read)");
    if (wanted)
        session.MarkStoredSettingUnusable();
    if (session.Description().HasDeviceConfiguration())
        note("BuildConfigPanel");
    note("UpdateMainPanel");
    note("ApplyLowPassType");
    note("ApplyHighPassType");
    session.SwitchToLiveWrites();
    note("LayoutDeviceConfig");
    note("ShowMainPanel");
    session.HideConnectWindow();
    if (session.IsStoredSettingUnusable())
        note("ResetSetting");
    session.CompleteHandOver();
}

} // namespace testsupport
