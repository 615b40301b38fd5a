#include "panels/windows/ExpertWindow.h"

namespace panels {

TForm3::TForm3() : vcl::TForm(QStringLiteral("The secret Form"))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(470, 424);
    SetColor(vcl::clMenu);
}

} // namespace panels
