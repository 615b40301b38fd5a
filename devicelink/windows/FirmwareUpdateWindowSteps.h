#pragma once
// The steps of "Firmware Update" that the DSP tool's connect window and the
// updater's window take alike on the VCL layer: a mouse button for the hidden
// gesture, the hex file dialog and the progress bar painted while the flashing
// holds the GUI thread.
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

} // namespace devicelink
