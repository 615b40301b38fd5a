#pragma once
// The align panel (TForm5): delay, distance, phase and mute of every channel. For
// now the empty panel window; the panel is built into it later.
#include "panels/PanelForm.h"

namespace panels {

class TForm5 final : public PanelForm {
public:
    TForm5() : PanelForm(QStringLiteral("AlignPanel")) {}
};

} // namespace panels
