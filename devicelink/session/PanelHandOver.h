#pragma once
// The hand-over to the panels once the processor reports ready. The program that owns
// the panels runs it in its order (builds, synchronises and shows them) and calls the
// session's own steps in between: SwitchToLiveWrites, HideConnectWindow and, last,
// CompleteHandOver. The session cannot be made without one, so that no hand-over
// ever skips the panels.
namespace devicelink {

class DeviceLinkSession;

class PanelHandOver {
public:
    // Called once, on the GUI thread, from the handshake tick that found the processor ready.
    virtual void HandOver(DeviceLinkSession& session) = 0;

protected:
    ~PanelHandOver() = default;
};

} // namespace devicelink
