/*
 * Converts gains, switches, filter coefficients and timings into 32-bit words and lays words out
 * as bytes. Computed values are scaled as doubles and then pass through SaturatingTruncate, so NaN
 * and out-of-range input are handled in one place. The packers and SelectorBytes write through
 * PutWordBE, whose shifts give the same byte order on any host.
 */
#include "settingmodel/DspWord.h"

#include "settingmodel/FilterMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace settingmodel {

namespace {

// Truncates toward zero into [low, high]; the comparisons run on the double so
// that no out-of-range value ever reaches the (undefined) conversion.
std::int32_t SaturatingTruncate(double value, std::int32_t low, std::int32_t high)
{
    // This test must come first: comparisons with NaN are false, so NaN would pass both limits
    // below and reach the cast.
    if (std::isnan(value))
        return 0;
    // The limit is high + 1 because a value such as high + 0.5 still truncates to high.
    if (value >= static_cast<double>(high) + 1.0)
        return high;
    if (value <= static_cast<double>(low))
        return low;
    return static_cast<std::int32_t>(value);
}

// The 28 significant bits of a 5.23 word.
constexpr std::int32_t kFractionMinUnits = -(1 << 27);
constexpr std::int32_t kFractionMaxUnits = (1 << 27) - 1;

// Envelope scale factors: processor units per dB/s, per ms and per dB/s.
constexpr double kEnvelopeTimeConstantScale = 41.2214;
constexpr double kEnvelopeHoldScale = 48.0;
constexpr double kEnvelopeDecayScale = 1.8204;

} // namespace

DspWord EncodeFraction(double value)
{
    // The cast to unsigned keeps the two's complement bits: −0.5 gives −4194304 units, the word FF
    // C0 00 00.
    return static_cast<DspWord>(
        SaturatingTruncate(value * kFractionScale, kFractionMinUnits, kFractionMaxUnits));
}

DspWord EncodeInteger(double value)
{
    return static_cast<DspWord>(SaturatingTruncate(value, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

void PutWordBE(DspWord word, std::uint8_t* out)
{
    out[0] = static_cast<std::uint8_t>(word >> 24);
    out[1] = static_cast<std::uint8_t>(word >> 16);
    out[2] = static_cast<std::uint8_t>(word >> 8);
    out[3] = static_cast<std::uint8_t>(word);
}

std::uint8_t* PackBiquad(const BiquadCoefficients& c, std::uint8_t* out)
{
    for (double coefficient : {c.b0, c.b1, c.b2, c.a1, c.a2}) {
        PutWordBE(EncodeFraction(coefficient), out);
        out += 4;
    }
    return out;
}

std::uint8_t* PackFirstOrder(const BiquadCoefficients& c, std::uint8_t* out)
{
    // b2 and a2 are left out unchecked, so the section passed in must be a true first-order one.
    for (double coefficient : {c.b0, c.b1, c.a1}) {
        PutWordBE(EncodeFraction(coefficient), out);
        out += 4;
    }
    return out;
}

DspWord GainWord(double gainDb)
{
    // +24.1 dB is a factor of about 16.03, past the fraction range, and so gives 07 FF FF FF.
    return EncodeFraction(LinearGain(gainDb));
}

DspWord MuteWord(bool muted)
{
    return muted ? 0 : kFractionOne;
}

DspWord PolarityWord(bool inverted)
{
    return EncodeFraction(inverted ? -1.0 : 1.0);
}

double MixFactor(int count)
{
    switch (count) {
    case 2: return 0.5;
    case 3: return 0.33333333333333; // the processor's constant: 00 2A AA AA
    case 4: return 0.25;
    default: return 1.0;
    }
}

DspWord MixFactorWord(int count)
{
    return EncodeFraction(MixFactor(count));
}

std::array<DspWord, 3> EnvelopeWords(int timeConstantDbPerS, int holdMs, int decayDbPerS)
{
    // The products are formed in double, so large settings cannot overflow an int before
    // EncodeInteger saturates them. Settings of 10, 10 and 10 give 412.214, 480 and 18.204, sent
    // as 412, 480 and 18.
    return {EncodeInteger(timeConstantDbPerS * kEnvelopeTimeConstantScale),
            EncodeInteger(holdMs * kEnvelopeHoldScale),
            EncodeInteger(decayDbPerS * kEnvelopeDecayScale)};
}

namespace {

double EnvelopeScale(EnvelopeField field)
{
    switch (field) {
    case EnvelopeField::TimeConstant: return kEnvelopeTimeConstantScale;
    case EnvelopeField::Hold: return kEnvelopeHoldScale;
    case EnvelopeField::Decay: return kEnvelopeDecayScale;
    }
    return 1.0;
}

} // namespace

int HighestEnvelopeValue(EnvelopeField field)
{
    // The words are the truncated products: the largest value whose product
    // still truncates to at most 2^31 − 1.
    const double top = double(std::numeric_limits<std::int32_t>::max());
    // For the hold, 2147483647 / 48 is 44739242.6, so the limit is 44739242. The loop steps down
    // if rounding in the division left a product above the top.
    auto highest = static_cast<int64_t>(std::floor(top / EnvelopeScale(field)));
    while (highest > 0 && std::trunc(double(highest) * EnvelopeScale(field)) > top)
        --highest;
    return static_cast<int>(std::min<int64_t>(highest, std::numeric_limits<int>::max()));
}

bool FitsEnvelopeWord(EnvelopeField field, int64_t value)
{
    return value >= 0 && value <= HighestEnvelopeValue(field);
}

std::vector<std::uint8_t> SelectorBytes(int index, int count)
{
    count = std::clamp(count, 0, kMaxSelectorWords);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 4, 0);
    // The index is tested against the clamped count, so the word written lies inside the buffer.
    // Index 2 of 5 puts 1.0 in bytes 8 to 11 of 20.
    if (index >= 0 && index < count)
        PutWordBE(kFractionOne, bytes.data() + static_cast<std::size_t>(index) * 4);
    return bytes;
}

} // namespace settingmodel
