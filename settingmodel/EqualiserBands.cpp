// The 30 equaliser bands of every channel: band frequencies by generation,
// band addresses, the linked setters and the whole-equaliser send.
#include "settingmodel/SettingModel.h"

#include "settingmodel/DesignLimits.h"
#include "settingmodel/DspSenders.h"
#include "settingmodel/EqualiserTables.h"
#include "settingmodel/FilterMaths.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace settingmodel {

namespace {
// A band of the generation-3 scale is held inside the audio band.
constexpr double kLowestBandHz = 20;
constexpr double kHighestBandHz = 20000;
} // namespace

std::optional<double> SettingModel::ScaleBandHz(int band, int channel) const
{
    if (description_.GetDeviceGeneration() < 3)
        return std::nullopt;
    const auto e = std::size_t(EqElement(band, channel));
    const int i = std::min<int>(fields_.eqFrequencyIndex[e], fields_.eqFrequencySteps);
    return kEqNominalHz[std::size_t(band)] * std::pow(2.0, (i - EqDefaultIndex(band)) * kEqOctavesPerStep);
}

double SettingModel::EqBandFrequencyHz(int band, int channel) const
{
    if (!IsEqBand(band) || !IsModelChannel(channel))
        return 0;
    if (const std::optional<double> f = ScaleBandHz(band, channel))
        return std::clamp(*f, kLowestBandHz, kHighestBandHz);
    // The steps may come from a file of a later generation (255): read the
    // table's last factor rather than past its end. The stored index stays.
    const auto e = std::size_t(EqElement(band, channel));
    const int steps = fields_.eqFrequencySteps;
    const int i = std::min<int>(fields_.eqFrequencyIndex[e], steps);
    const std::span<const double> table = EqStepTable(steps, DeviceFamily());
    return kEqNominalHz[std::size_t(band)] * table[std::size_t(std::clamp(i, 0, int(table.size()) - 1))];
}

double SettingModel::GetEqBandFrequencyHz(int band, int channel)
{
    // The answer is the band's edge the stored index reached, even when the index goes back.
    const double hz = EqBandFrequencyHz(band, channel);
    HoldEqBandInAudioBand(band, channel);
    return hz;
}

void SettingModel::HoldEqBandInAudioBand(int band, int channel)
{
    if (!IsEqBand(band) || !IsModelChannel(channel))
        return;
    if (const std::optional<double> f = ScaleBandHz(band, channel)) {
        const auto e = std::size_t(EqElement(band, channel));
        if (*f < kLowestBandHz || *f > kHighestBandHz)
            fields_.eqFrequencyIndex[e] = fields_.eqPreviousIndex[e];
        fields_.eqPreviousIndex[e] = fields_.eqFrequencyIndex[e];
    }
}

bool SettingModel::CarriesEvenBandsOnly(int channel) const
{
    const int family = DeviceFamily();
    return (family == 1 || family == 2) && !description_.GetEqBlockAddress(channel, 1).Exists() &&
           !IsSubwooferChannel(channel);
}

DspAddress SettingModel::GetEqBandAddress(int band, int channel) const
{
    if (!IsEqBand(band))
        return {};
    constexpr int kBandsPerBlock = 15;
    constexpr uint32_t kWordsPerBand = 5;
    int block = band < kBandsPerBlock ? 0 : 1;
    int place = band % kBandsPerBlock;
    if (CarriesEvenBandsOnly(channel)) {
        // The even bands above 15 take the places of the odd ones.
        if (band % 2 != 0)
            return {};
        block = 0;
    }
    const DspAddress base = description_.GetEqBlockAddress(channel, block);
    if (!base.Exists())
        return {};
    DspAddress at = base;
    at.address = base.address + kWordsPerBand * uint32_t(place);
    return at;
}

int32_t SettingModel::GetEqBandGain(int band, int channel) const
{
    if (!IsEqBand(band) || !IsModelChannel(channel))
        return 0;
    return fields_.eqGain[std::size_t(EqElement(band, channel))];
}

int32_t SettingModel::GetEqBandQ(int band, int channel) const
{
    if (!IsEqBand(band) || !IsModelChannel(channel))
        return 0;
    return fields_.eqQ[std::size_t(EqElement(band, channel))];
}

void SettingModel::SetEqBandQLinked(int band, int q)
{
    // Stores even while sending is suspended; the caller sends the band.
    if (!IsEqBand(band))
        return;
    ForEachLinkedChannel([&](int c) { fields_.eqQ[std::size_t(EqElement(band, c))] = uint8_t(q); });
}

BiquadCoefficients SettingModel::DesignEqBand(int band, int channel)
{
    const auto e = std::size_t(EqElement(band, channel));
    BiquadCoefficients section;
    if (description_.GetDeviceGeneration() >= 1) {
        // The band is designed at the index the model holds once it is back in the audio
        // band, not at the edge the old one reached.
        HoldEqBandInAudioBand(band, channel);
        CalcPeakingEq(BiquadDesignHz(EqBandFrequencyHz(band, channel)), PeakingDesignDb(fields_.eqGain[e]),
                      fields_.eqQ[e] / 10.0, section);
    } else {
        CalcPeakingEq(kEqNominalHz[std::size_t(band)], PeakingDesignDb(fields_.eqGain[e]), kDefaultPeakingQ, section);
    }
    return section;
}

void SettingModel::SetEqBandGainLinked(int band, int32_t gainDb)
{
    if (IsSendSuspended() || !IsEqBand(band))
        return;
    ForEachLinkedChannel([&](int c) { SetEqBandGain(band, c, gainDb); });
}

void SettingModel::SetEqBandGain(int band, int channel, int32_t gainDb)
{
    if (IsSendSuspended() || !IsEqBand(band) || channel < 0 || channel >= LoopChannelCount())
        return;
    fields_.eqGain[std::size_t(EqElement(band, channel))] = gainDb;
    SendEqBand(band, channel);
}

void SettingModel::SendEqBand(int band, int channel)
{
    if (!IsEqBand(band) || !IsModelChannel(channel))
        return;
    const DspAddress at = GetEqBandAddress(band, channel);
    SendBiquad(sink_, DesignEqBand(band, channel), at.WordAddress(), at.block);
}

void SettingModel::SendEqBandLinked(int band)
{
    if (IsSendSuspended() || !IsEqBand(band))
        return;
    ForEachLinkedChannel([&](int c) { SendEqBand(band, c); });
}

void SettingModel::SendAllEq()
{
    for (int c = 0; c < LoopChannelCount(); ++c)
        SendChannelEq(c);
}

void SettingModel::SendChannelEq(int c)
{
    constexpr std::size_t kBlockBands = 10;
    static_assert(kBlockBands * kBiquadBytes <= kMaxDspWriteBytes, "a block write must fit one request");
    if (c < 0 || c >= LoopChannelCount())
        return;
    std::array<uint8_t, kEqBands * kBiquadBytes> words{};
    // A channel with the even bands only goes band by band, whatever its
    // number: its bands 16-28 sit in the places of the odd ones, which a
    // block write would overwrite with bands 1-13.
    const bool bandByBand = CarriesEvenBandsOnly(c);
    uint8_t* out = words.data();
    for (int b = 0; b < kEqBands; ++b) {
        const BiquadCoefficients section = DesignEqBand(b, c);
        out = PackBiquad(section, out);
        if (bandByBand) {
            const DspAddress at = GetEqBandAddress(b, c);
            SendBiquad(sink_, section, at.WordAddress(), at.block);
        }
    }
    if (bandByBand)
        return;
    const auto queueBands = [&](int first, std::size_t count) {
        const DspAddress at = GetEqBandAddress(first, c);
        if (at.Exists())
            sink_.QueueDspWrite(at.block, at.WordAddress(), words.data() + std::size_t(first) * kBiquadBytes,
                                count * kBiquadBytes, 0);
    };
    queueBands(0, kBlockBands);
    queueBands(10, 5);
    if (GetEqBandAddress(15, c).Exists()) {
        queueBands(15, kBlockBands);
        queueBands(25, 5);
    }
}

} // namespace settingmodel
