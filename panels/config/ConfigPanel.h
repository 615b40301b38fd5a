#pragma once
// The configuration panel (TForm7): input and output roles and the routing. For
// now the empty panel window; the panel is built into it later.
#include "panels/PanelForm.h"

namespace panels {

class TForm7 final : public PanelForm {
public:
    TForm7() : PanelForm(QStringLiteral("ConfigPanel")) {}
};

} // namespace panels
