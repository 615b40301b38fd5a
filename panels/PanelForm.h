#pragma once
// The window of the three panels (main, align, configuration): borderless, black,
// 1024 × 768 client pixels, placed at the top-left corner of the screen.
#include "platform/vcl/Forms.h"

namespace panels {

class PanelForm : public vcl::TForm {
public:
    explicit PanelForm(const QString& caption);
};

} // namespace panels
