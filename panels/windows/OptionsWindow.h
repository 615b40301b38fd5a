#pragma once
// The options window (TForm8): the master and subwoofer volume modes.
// For now the empty window of its final size.
#include "platform/vcl/Forms.h"

namespace panels {

class TForm8 final : public vcl::TForm {
public:
    TForm8();
};

} // namespace panels
