#include "panels/windows/DeviceConfigWindow.h"

namespace panels {

TOpto::TOpto() : vcl::TForm(QStringLiteral("Device Configuration"))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(895, 705);
    SetColor(vcl::clBlack);
}

} // namespace panels
