#pragma once
// The window of the three panels (main, align, configuration): borderless, black,
// 1024 × 768 client pixels, placed at the top-left corner of the screen, with the
// design-time components that every panel's widget kit works with.
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

namespace panels {

class PanelForm : public vcl::TForm {
public:
    explicit PanelForm(const QString& caption);

    // No bitmap, never shown: it only carries the kit's mouse handlers.
    vcl::TImage* Dummy;
    // Hidden: the font (and its height, set by the panel's builder) of every run-time label.
    vcl::TLabel* DummyLabel;
    // The kit's click timer and right-click timer.
    vcl::TTimer Timer1;
    vcl::TTimer Timer2;
};

} // namespace panels
