#pragma once
// The main panel (TForm2): channels, crossovers, equaliser, level meter and the
// commands. For now the empty panel window; the panel is built into it later.
#include "panels/PanelForm.h"

namespace panels {

class TForm2 final : public PanelForm {
public:
    TForm2() : PanelForm(QStringLiteral("MainPanel")) {}
};

} // namespace panels
