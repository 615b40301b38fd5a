/*
 * Turns parameter values into bytes and hands them to a sink, leaving the number formats to the
 * encoding functions of DspWord. The one-word senders go through QueueWord, which does the address
 * check for them; the other senders check for themselves. The buffers can be local because the
 * sink copies the bytes before QueueDspWrite returns. No state is kept between calls.
 */
#include "settingmodel/DspSenders.h"

#include <array>

namespace settingmodel {

namespace {

void QueueWord(DspSink& sink, DspWord word, std::uint16_t address, std::uint8_t block,
               std::uint8_t flags = 0)
{
    if (address == 0)
        return;
    std::array<std::uint8_t, 4> bytes;
    PutWordBE(word, bytes.data());
    sink.QueueDspWrite(block, address, bytes.data(), bytes.size(), flags);
}

} // namespace

bool SendBiquad(DspSink& sink, const BiquadCoefficients& c, std::uint16_t address, std::uint8_t block)
{
    if (address == 0)
        return false;
    std::array<std::uint8_t, kBiquadBytes> bytes;
    PackBiquad(c, bytes.data());
    sink.QueueDspWrite(block, address, bytes.data(), bytes.size(), 0);
    return true;
}

bool SendFirstOrder(DspSink& sink, const BiquadCoefficients& c, std::uint16_t address, std::uint8_t block)
{
    if (address == 0)
        return false;
    std::array<std::uint8_t, kFirstOrderBytes> bytes;
    PackFirstOrder(c, bytes.data());
    sink.QueueDspWrite(block, address, bytes.data(), bytes.size(), 0);
    return true;
}

void SendSelector(DspSink& sink, int index, std::uint16_t address, std::uint8_t block, int count)
{
    // The clamp in SelectorBytes keeps the write within 63 words (252 bytes), and a count of 0 or
    // less gives no bytes, so nothing is queued. An index outside the selector is still sent, as
    // all zeros.
    const std::vector<std::uint8_t> bytes = SelectorBytes(index, count);
    if (address == 0 || bytes.empty())
        return;
    sink.QueueDspWrite(block, address, bytes.data(), bytes.size(), 0);
}

void SendMixFactor(DspSink& sink, int count, std::uint16_t address, std::uint8_t block)
{
    QueueWord(sink, MixFactorWord(count), address, block);
}

void SendEnvelope(DspSink& sink, int timeConstantDbPerS, int holdMs, int decayDbPerS,
                  std::uint16_t address, std::uint8_t block)
{
    // Tested here for the whole triple: address 0 + 1 and + 2 are real words of
    // another parameter.
    if (address == 0)
        return;
    const std::array<DspWord, 3> words = EnvelopeWords(timeConstantDbPerS, holdMs, decayDbPerS);
    // The order of EnvelopeWords fixes the layout: time constant at address, hold at + 1, decay at
    // + 2.
    for (std::size_t i = 0; i < words.size(); ++i)
        QueueWord(sink, words[i], static_cast<std::uint16_t>(address + i), block);
}

void SendGainDb(DspSink& sink, double gainDb, std::uint16_t address, std::uint8_t block,
                std::uint8_t flags)
{
    // Only this one-word sender passes flags on; the others use QueueWord's default of 0.
    QueueWord(sink, GainWord(gainDb), address, block, flags);
}

void SendMute(DspSink& sink, bool muted, std::uint16_t address, std::uint8_t block)
{
    QueueWord(sink, MuteWord(muted), address, block);
}

void SendPolarity(DspSink& sink, bool inverted, std::uint16_t address, std::uint8_t block)
{
    QueueWord(sink, PolarityWord(inverted), address, block);
}

void SendWord(DspSink& sink, DspWord value, std::uint16_t address, std::uint8_t block)
{
    QueueWord(sink, value, address, block);
}

} // namespace settingmodel
