#pragma once
// The senders: each encodes one parameter into DSP words and queues them as one
// write (the envelope as three) at a DSP word address of a memory block, both
// taken from the device description's address map. Address 0 marks a
// parameter the model lacks: nothing is queued for it.
#include "settingmodel/BiquadCoefficients.h"
#include "settingmodel/DspSink.h"
#include "settingmodel/DspWord.h"

#include <cstdint>

namespace settingmodel {

// b0, b1, b2, a1, a2 (20 bytes). False, and nothing queued, for address 0.
bool SendBiquad(DspSink& sink, const BiquadCoefficients& c, std::uint16_t address, std::uint8_t block);

// b0, b1, a1 (12 bytes). False, and nothing queued, for address 0.
bool SendFirstOrder(DspSink& sink, const BiquadCoefficients& c, std::uint16_t address, std::uint8_t block);

// count words, 1.0 at index and 0 elsewhere (see SelectorBytes).
void SendSelector(DspSink& sink, int index, std::uint16_t address, std::uint8_t block, int count);

// One word: the factor that mixes count sources.
void SendMixFactor(DspSink& sink, int count, std::uint16_t address, std::uint8_t block);

// Three one-word writes at address, address + 1 and address + 2.
void SendEnvelope(DspSink& sink, int timeConstantDbPerS, int holdMs, int decayDbPerS,
                  std::uint16_t address, std::uint8_t block);

// One word 10^(dB·0.05); flags go to the sink unchanged (0 or kNeverSuperseded).
void SendGainDb(DspSink& sink, double gainDb, std::uint16_t address, std::uint8_t block,
                std::uint8_t flags);

void SendMute(DspSink& sink, bool muted, std::uint16_t address, std::uint8_t block);
void SendPolarity(DspSink& sink, bool inverted, std::uint16_t address, std::uint8_t block);

// One word, the value unchanged.
void SendWord(DspSink& sink, DspWord value, std::uint16_t address, std::uint8_t block);

} // namespace settingmodel
