/*
 * Builds both configurations from the default one; the fast one is the 19200 one with only its
 * start rate replaced.
 */
#include "support/simulator/ProcessorConfigs.h"

#include "simulator/LineRates.h"

namespace testsupport {

sim::ProcessorConfig ProcessorAt19200(sim::CrystalVariant variant)
{
    sim::ProcessorConfig config;
    config.variant = variant;
    return config;
}

sim::ProcessorConfig ProcessorAtFastRate(sim::CrystalVariant variant)
{
    sim::ProcessorConfig config = ProcessorAt19200(variant);
    config.startRate = sim::FastRate(variant);
    return config;
}

} // namespace testsupport
