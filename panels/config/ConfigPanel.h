#pragma once
// The configuration panel (TForm7): input and output roles and the routing. For now
// the panel window with its widget kit; the panel is built into it later.
#include "panels/PanelForm.h"
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

class TForm7 final : public PanelForm {
public:
    TForm7()
        : PanelForm(QStringLiteral("ConfigPanel")),
          Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, nullptr, true})
    {
        // Here the click event of the form itself performs a pending click.
        OnClick = vcl::Bind(&Kit, &PanelWidgetKit::DummyClick);
    }

    PanelWidgetKit Kit;
};

} // namespace panels
