#pragma once
// The device configuration window (TOpto): the device options.
// For now the empty window of its final size.
#include "platform/vcl/Forms.h"

namespace panels {

class TOpto final : public vcl::TForm {
public:
    TOpto();
};

} // namespace panels
