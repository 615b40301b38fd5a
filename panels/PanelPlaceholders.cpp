/*
 * Gives the windows their caption and border style and, except for TForm6, a client size and
 * background colour. TForm2, TForm5 and TForm7 get theirs through PanelForm, which also moves the
 * window to 0, 0.
 */
#include "panels/PanelPlaceholders.h"

namespace panels {

PanelForm::PanelForm(const QString& caption) : vcl::TForm(caption)
{
    SetBorderStyle(vcl::bsNone);
    SetClientSize(1024, 768);
    SetColor(vcl::clBlack);
    move(0, 0);
}

TForm6::TForm6() : vcl::TForm(QStringLiteral("Form6"))
{
    SetBorderStyle(vcl::bsNone);
}

TForm8::TForm8() : vcl::TForm(QStringLiteral("Device Configuration"))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(715, 249);
    SetColor(vcl::clBlack);
}

TForm3::TForm3() : vcl::TForm(QStringLiteral("The secret Form"))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(470, 424);
    SetColor(vcl::clMenu);
}

TOpto::TOpto() : vcl::TForm(QStringLiteral("Device Configuration"))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(895, 705);
    SetColor(vcl::clBlack);
}

} // namespace panels
