#pragma once
// The hidden sweep window (TForm6): never shown; it carries the sweep timer of the
// response curve's hidden sweep.
#include "platform/vcl/Forms.h"

namespace panels {

class TForm6 final : public vcl::TForm {
public:
    TForm6();
};

} // namespace panels
