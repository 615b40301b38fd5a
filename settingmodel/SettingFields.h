#pragma once
// The stored sound setting: one array per parameter, nine channels each
// (channel 8 only carries the ninth delay), laid out as the setting file keeps
// them. The equaliser arrays hold band b of channel c at b·9 + c.
#include "settingmodel/DescriptionFields.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace settingmodel {

inline constexpr int kEqBands = 30;
inline constexpr int kEqElements = kEqBands * kModelChannels;
inline constexpr int kRoutingElements = kRoutingSlots * kModelChannels;
inline constexpr int kInputRoleWords = 18;
inline constexpr int kInputRoles = 9;             // words 0-8: one per analog input; 9-15 spare
inline constexpr int kInputRoleMarkerAWord = 16;
inline constexpr int kInputRoleMarkerBWord = 17;
inline constexpr uint16_t kInputRoleMarkerA = 0x4567;
inline constexpr uint16_t kInputRoleMarkerB = 0xBA99;

// Routing sources as the setting stores them: 0 routes nothing, the analog
// inputs follow from 1, then the optical inputs' channels.
inline constexpr int32_t kNoRoutingSource = 0;
inline constexpr int32_t kFirstAnalogRoutingSource = 1;
// The source of analog input `input` (0 first).
constexpr int32_t AnalogRoutingSource(int input) { return kFirstAnalogRoutingSource + input; }
inline constexpr std::size_t kReservedBlockBytes = 250;

// Index of band b of channel c in the equaliser arrays.
constexpr int EqElement(int band, int channel) { return band * kModelChannels + channel; }

using ChannelInts = std::array<int32_t, kModelChannels>;

constexpr bool IsModelChannel(int channel) { return channel >= 0 && channel < kModelChannels; }
constexpr bool IsEqBand(int band) { return band >= 0 && band < kEqBands; }

// A channel's value, 0 for a channel outside the model.
constexpr int32_t ChannelValue(const ChannelInts& values, int channel)
{
    return IsModelChannel(channel) ? values[std::size_t(channel)] : 0;
}

// Stores a channel's value; a channel outside the model is ignored.
constexpr void SetChannelValue(ChannelInts& values, int channel, int32_t value)
{
    if (IsModelChannel(channel))
        values[std::size_t(channel)] = value;
}

// A high-pass or low-pass crossover of every channel.
struct CrossoverFields {
    ChannelInts slope{};     // 0 or negative: −slope is the row of the type's table
    ChannelInts frequency{}; // index of the crossover scale, or Hz with the Hz flag
    ChannelInts q{};         // tenths; used by "Self define" only
    ChannelInts type{};      // 0 off, 1-5 as in CrossoverTypeName
    ChannelInts bypass{};
    ChannelInts extra{};     // the slope's dB/octave step as the panel shows it; never designed
    ChannelInts hz{};        // 1: frequency holds Hz (not saved)

    bool operator==(const CrossoverFields&) const = default;
};

struct ParametricFields {
    ChannelInts gain{};      // dB
    ChannelInts frequency{}; // as for the crossovers
    ChannelInts q{};         // tenths, 0 means 4.3
    ChannelInts bypass{};    // 1: designed at 0 dB
    ChannelInts hz{};        // not saved

    bool operator==(const ParametricFields&) const = default;
};

struct SettingFields {
    std::array<int32_t, kEqElements> eqGain{};           // dB
    std::array<ChannelInts, 3> reservedTriple{};          // only saved and loaded
    ChannelInts gain{};                                   // whole dB
    ChannelInts delay{};                                  // samples at 48 kHz; [8] the ninth delay
    ChannelInts phase{};                                  // 0/1, or the all-pass step of a subwoofer
    ChannelInts mute{};
    CrossoverFields highpass;
    CrossoverFields lowpass;
    ParametricFields parametric;
    uint32_t linkMask = 1;
    uint32_t delayMode = 0;                               // 0 "Delay", otherwise "Distance"
    std::array<uint16_t, kInputRoleWords> inputRoles{};
    ChannelInts outputRoles{};
    std::array<int32_t, kRoutingElements> routing{};      // element 4·c + s
    std::array<uint8_t, kReservedBlockBytes> reservedBlock{};
    uint8_t masterVolumeSource = 0;
    uint8_t subwooferVolumeFlag = 0;
    int32_t eqFrequencySteps = 3;                         // kEqTableASteps; the step counts are in EqualiserTables.h
    std::array<uint8_t, kEqElements> eqQ{};               // tenths, 0 means 4.3
    std::array<uint8_t, kEqElements> eqFrequencyIndex{};
    std::array<uint8_t, kEqElements> eqPreviousIndex{};   // not saved
    int32_t selectedChannel = 0;                          // not saved
    uint8_t sendSuspended = 0;                            // not saved
    std::array<uint8_t, kModelChannels> subwoofer{};      // not saved
    int32_t eqBypass = 0;                                 // not saved

    bool operator==(const SettingFields&) const = default;
};

} // namespace settingmodel
