/*
 * Turns baud codes into line rates and byte positions into arrival times in pure integer
 * arithmetic, so that equal inputs give exactly equal microseconds.
 */
#include "simulator/LineRates.h"

namespace sim {

uint32_t CrystalHz(CrystalVariant variant)
{
    return variant == CrystalVariant::Fast230400 ? 14745600u : 16000000u;
}

uint32_t FastRate(CrystalVariant variant)
{
    return RateForBaudCode(variant, 3);
}

uint32_t RateForBaudCode(CrystalVariant variant, uint8_t code)
{
    const uint32_t divisor = 16u * (uint32_t(code) + 1u);
    // Half the divisor is added to round to the nearest rate: code 51 at 16 MHz gives 16000416 /
    // 832 = 19231.
    return (CrystalHz(variant) + divisor / 2) / divisor;
}

bool RatesMatch(uint32_t a, uint32_t b)
{
    const uint64_t low = a < b ? a : b, high = a < b ? b : a;
    // A rate of zero matches nothing, not even another zero.
    return low > 0 && (high - low) * 100 < 3 * high;
}

uint64_t ByteArrivalMicros(uint64_t startMicros, size_t index, uint32_t rate)
{
    const uint64_t bits = uint64_t(index + 1) * 10u * 1000000u;
    // Rounded up: one byte at 19200 baud takes 521 µs.
    return startMicros + (bits + rate - 1) / rate;
}

std::optional<CrystalVariant> ParseCrystalVariant(std::string_view text)
{
    if (text == "230400")
        return CrystalVariant::Fast230400;
    if (text == "250000")
        return CrystalVariant::Fast250000;
    return std::nullopt;
}

} // namespace sim
