#include "panels/PanelForm.h"

namespace panels {

PanelForm::PanelForm(const QString& caption) : vcl::TForm(caption)
{
    SetBorderStyle(vcl::bsNone);
    SetClientSize(1024, 768);
    SetColor(vcl::clBlack);
    move(0, 0);
}

} // namespace panels
