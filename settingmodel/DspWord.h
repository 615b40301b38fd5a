#pragma once
// DSP words: every parameter of the processor is a 32-bit word, sent most
// significant byte first. Fractions (coefficients, gains, switches) are 5.23
// fixed point; timings and raw values are plain 32-bit integers.
//
// All fractions go through EncodeFraction, which saturates: a value outside
// the processor's range [−16, 16) would otherwise wrap and flip the polarity
// of a coefficient (a gain of +24.1 dB, a design above Nyquist, a hostile
// setting file), and NaN gives silence.
#include "settingmodel/BiquadCoefficients.h"
#include "settingmodel/DspSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace settingmodel {

using DspWord = std::uint32_t;

inline constexpr double kFractionScale = 8388608.0;     // 2^23: 1.0 is 00 80 00 00
inline constexpr DspWord kFractionMaxWord = 0x07FFFFFF; // just below +16
inline constexpr DspWord kFractionMinWord = 0xF8000000; // −16
inline constexpr DspWord kFractionOne = 0x00800000;

inline constexpr std::size_t kBiquadBytes = 20;     // b0, b1, b2, a1, a2
inline constexpr std::size_t kFirstOrderBytes = 12; // b0, b1, a1
// A write carries at most kMaxDspWriteBytes, so a selector has at most 63 words.
inline constexpr int kMaxSelectorWords = int(kMaxDspWriteBytes / 4);

// v × 2^23 truncated toward zero, in two's complement; saturated to
// [kFractionMinWord, kFractionMaxWord]; NaN gives 0.
DspWord EncodeFraction(double value);

// A product of integer settings (timings) truncated toward zero, saturated to
// the 32-bit range; NaN gives 0.
DspWord EncodeInteger(double value);

// Stores the word at out[0..3], most significant byte first.
void PutWordBE(DspWord word, std::uint8_t* out);

// The five words b0, b1, b2, a1, a2 (20 bytes) at out; returns out + 20, so a
// caller can build one block write from several sections.
std::uint8_t* PackBiquad(const BiquadCoefficients& c, std::uint8_t* out);

// The three words b0, b1, a1 of a first-order section (12 bytes); returns out + 12.
std::uint8_t* PackFirstOrder(const BiquadCoefficients& c, std::uint8_t* out);

// 10^(dB·0.05) as a fraction: 0 dB is 00 80 00 00.
DspWord GainWord(double gainDb);

// A muted channel's switch word is 0, an open one 1.0.
DspWord MuteWord(bool muted);

// −1.0 (FF 80 00 00) for an inverted channel, else 1.0.
DspWord PolarityWord(bool inverted);

// The factor that mixes count sources: 1, 1/2, 1/3, 1/4 for 1 to 4, else 1.
double MixFactor(int count);
DspWord MixFactorWord(int count);

// The detector envelope: time constant (dB/s), hold (ms) and decay (dB/s) in
// processor units, as three integer words.
std::array<DspWord, 3> EnvelopeWords(int timeConstantDbPerS, int holdMs, int decayDbPerS);

// The envelope's fields, in the order of its words.
enum class EnvelopeField { TimeConstant = 0, Hold = 1, Decay = 2 };
// The largest value of a field whose scaled word the processor can take: the
// words are counts, never negative, and the scaled value must stay inside 31 bits.
int HighestEnvelopeValue(EnvelopeField field);
// Whether the field's word carries the value unchanged (0 to HighestEnvelopeValue).
bool FitsEnvelopeWord(EnvelopeField field, int64_t value);

// A one-hot selector of count words (at most kMaxSelectorWords): 1.0 at index,
// 0 elsewhere. An index outside [0, count) selects nothing (all words 0).
std::vector<std::uint8_t> SelectorBytes(int index, int count);

} // namespace settingmodel
