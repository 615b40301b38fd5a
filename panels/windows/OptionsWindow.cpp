#include "panels/windows/OptionsWindow.h"

namespace panels {

TForm8::TForm8() : vcl::TForm(QStringLiteral("Device Configuration"))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(715, 249);
    SetColor(vcl::clBlack);
}

} // namespace panels
