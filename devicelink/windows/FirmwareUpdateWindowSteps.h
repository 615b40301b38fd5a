#pragma once
// The steps of "Firmware Update" that the DSP tool's connect window and the
// updater's window take alike on the VCL layer: a mouse button for the hidden
// gesture, the hex file dialog, the progress bar painted while the flashing
// holds the GUI thread, and the windows' start and end around their session.
#include "devicelink/flows/FlashingSettings.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace devicelink {

GestureButton GestureButtonOf(vcl::TMouseButton button);
// The file dialog with this VCL filter, its first filter selected; nothing when cancelled.
std::optional<std::string> ChooseHexFileIn(vcl::TOpenDialog& dialog, std::string_view filter);
// Painted at once: the flashing holds the GUI thread, so no paint event would come
// before it ends (and the user must not be able to close the window half way).
void PaintFlashProgress(vcl::TProgressBar& bar, int position);

// The end of either window's construction: its close and mouse-down handlers (the
// hidden gesture) bound, the session given the window as its user interface, and the
// window's creation handler run. A flashing setting of the environment that could
// not be read is told in a box, once: the window is made once in a program's life.
template <class Window, class Session> void FinishWindowCreation(Window& window, Session& session)
{
    window.OnClose = vcl::Bind(&window, &Window::FormClose);
    window.OnMouseDown = vcl::Bind(&window, &Window::FormMouseDown);
    session.SetUi(&window);
    window.FormCreate(&window);
    for (const std::string& text : session.FlashingSetup().unreadable)
        window.ShowMessage(text, kFlashingSettingCaption);
}

// Before either window goes: the transfer worker may still post to it, so it ends first.
template <class Session> void DetachWindow(Session& session)
{
    session.Transfer().StopTransferThread();
    session.SetUi(nullptr);
}

} // namespace devicelink
