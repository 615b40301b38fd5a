#include "devicelink/windows/FirmwareUpdateWindowSteps.h"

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
    dialog.SetFilter(QString::fromLatin1(filter.data(), qsizetype(filter.size())));
    dialog.SetFilterIndex(1);
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.FileName().toStdString();
}

void PaintFlashProgress(vcl::TProgressBar& bar, int position)
{
    bar.SetPosition(position);
    bar.repaint();
}

} // namespace devicelink
