#pragma once
// The align panel (TForm5): delay, distance, phase and mute of every channel. For now
// the panel window with its widget kit; the panel is built into it later.
#include "panels/PanelForm.h"
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

class TForm5 final : public PanelForm {
public:
    TForm5()
        : PanelForm(QStringLiteral("AlignPanel")),
          Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, nullptr, true})
    {
    }

    PanelWidgetKit Kit;
};

} // namespace panels
