#pragma once
// The main panel (TForm2): channels, crossovers, equaliser, level meter and the
// commands. For now the panel window with its widget kit; the panel is built into it
// later.
#include "panels/PanelForm.h"
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

class TForm2 final : public PanelForm {
public:
    TForm2();

    // The level meter's box.
    vcl::TPaintBox* PaintBox2;
    PanelWidgetKit Kit;
};

inline TForm2::TForm2()
    : PanelForm(QStringLiteral("MainPanel")), PaintBox2(new vcl::TPaintBox(this)),
      Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, PaintBox2, false})
{
    PaintBox2->SetName(QStringLiteral("PaintBox2"));
    PaintBox2->Hide();
    // The hidden caption-font label takes presses and clicks like any kit control.
    DummyLabel->OnClick = vcl::Bind(&Kit, &PanelWidgetKit::DummyClick);
    DummyLabel->OnMouseDown = vcl::Bind(&Kit, &PanelWidgetKit::DummyMouseDown);
}

} // namespace panels
