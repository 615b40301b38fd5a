#pragma once
// The expert window (TForm3): the detector envelopes and raw DSP words.
// For now the empty window of its final size.
#include "platform/vcl/Forms.h"

namespace panels {

class TForm3 final : public vcl::TForm {
public:
    TForm3();
};

} // namespace panels
