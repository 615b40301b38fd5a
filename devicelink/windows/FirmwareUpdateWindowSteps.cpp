/*
 * Carries out on VCL controls the small steps of a firmware update: translating mouse buttons,
 * asking for the hex file and painting progress.
 */
#include "devicelink/windows/FirmwareUpdateWindowSteps.h"

#include "platform/vcl/Rtl.h"

namespace devicelink {

GestureButton GestureButtonOf(vcl::TMouseButton button)
{
    switch (button) {
    case vcl::mbLeft: return GestureButton::Left;
    case vcl::mbRight: return GestureButton::Right;
    case vcl::mbMiddle: return GestureButton::Middle;
    }
    return GestureButton::Left;
}

std::optional<std::string> ChooseHexFileIn(vcl::TOpenDialog& dialog, std::string_view filter)
{
    dialog.SetFilter(vcl::QStringOf(filter));
    // VCL counts filters from 1.
    dialog.SetFilterIndex(1);
    if (!dialog.Execute())
        return std::nullopt;
    return vcl::StdStringOf(dialog.FileName());
}

void PaintFlashProgress(vcl::TProgressBar& bar, int position)
{
    bar.SetPosition(position);
    // repaint draws before it returns, whereas update would wait for the event loop.
    bar.repaint();
}

} // namespace devicelink
