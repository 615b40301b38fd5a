#include "panels/main/SweepWindow.h"

namespace panels {

TForm6::TForm6() : vcl::TForm(QStringLiteral("Form6"))
{
    SetBorderStyle(vcl::bsNone);
}

} // namespace panels
