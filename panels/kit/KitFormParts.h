#pragma once
// What the widget kit uses of its panel's form: the form the run-time controls are put
// on, the design-time components that carry its handlers and give its labels their font,
// the two click timers, and (main panel only) the paint box of the bar meter.
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

namespace panels {

struct KitFormParts {
    vcl::TForm& Form;
    vcl::TImage& Dummy;       // no bitmap; carries the kit's mouse handlers
    vcl::TLabel& DummyLabel;  // hidden; its font is the font of every run-time label
    vcl::TTimer& Timer1;      // the click timer
    vcl::TTimer& Timer2;      // the right-click timer
    vcl::TPaintBox* PaintBox2 = nullptr; // the bar meter's box, where the panel has one
    // The align and configuration panels draw a button's new picture before the click
    // handler returns.
    bool ProcessMessagesAfterClick = false;
};

} // namespace panels
