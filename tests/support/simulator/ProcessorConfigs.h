#pragma once
// The simulated processors the tests start from.
#include "simulator/ProcessorModel.h"

namespace testsupport {

// As after power-on: listening at 19200 (the 250000 variant unless told).
sim::ProcessorConfig ProcessorAt19200(sim::CrystalVariant variant = sim::CrystalVariant::Fast250000);

// Already switched to the variant's fast rate, as the connect handshake leaves
// it: for tests that start after the hand-over, or whose reply times would not
// fit the probe's wait at 19200.
sim::ProcessorConfig ProcessorAtFastRate(sim::CrystalVariant variant = sim::CrystalVariant::Fast250000);

} // namespace testsupport
