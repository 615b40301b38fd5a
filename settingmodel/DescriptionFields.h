#pragma once
// The content of a device description file (".ZEL"), field by field in file
// order. The file is 2864 bytes of little-endian integers with no padding; the
// offsets are listed beside each field.
#include "settingmodel/DspAddress.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace settingmodel {

inline constexpr std::size_t kDescriptionFileSize = 2864;
inline constexpr uint32_t kDescriptionMagic = 0x240267; // bytes 67 02 24 00

inline constexpr int kTableChannels = 8;     // entries of a per-channel address table
inline constexpr int kModelChannels = 9;     // channels of the setting model (the ninth: delay only)
inline constexpr int kRoutingSlots = 4;      // routing slots per channel
inline constexpr int kRoutingCodes = 11;     // routing sources 0..10, and the largest selector
inline constexpr int kChannelNameBytes = 30;
inline constexpr int kFilterStages = 9;      // 0-2 LP biquads, 3 LP first order, 4-6 HP biquads, 7 HP first order, 8 parametric
inline constexpr int kDetectorEnvelopes = 3;
inline constexpr int kDeviceConfigurationEntries = 18;
inline constexpr std::size_t kReservedTailBytes = 724;

using ChannelTable = std::array<DspAddress, kTableChannels>;

struct DescriptionFields {
    int32_t ninthDelay = 0;                                   //    4
    std::array<int32_t, kTableChannels> variablePhase{};      //    8
    int32_t inputCount = 0;                                   //   40
    int32_t channelCount = 0;                                 //   44
    int32_t opticalInputCount = 0;                            //   48
    int32_t loopChannelCount = 0;                             //   52
    int32_t configurationFlag = 0;                            //   56
    int32_t brandVariant = 0;                                 //   60
    std::array<int32_t, kModelChannels> subwooferCapable{};   //   64
    ChannelTable levelMeter{};                                //  100
    ChannelTable eqBypassSwitch{};                            //  164
    DspAddress eqBypassWord{};                                //  228
    ChannelTable parametric{};                                //  236
    ChannelTable highpassFirstOrder{};                        //  300
    std::array<ChannelTable, 3> highpassBiquad{};             //  364, 428, 492
    ChannelTable lowpassFirstOrder{};                         //  556
    std::array<ChannelTable, 3> lowpassBiquad{};              //  620, 684, 748
    ChannelTable mute{};                                      //  812
    ChannelTable polarity{};                                  //  876
    std::array<DspAddress, kModelChannels> delay{};           //  940
    ChannelTable gain{};                                      // 1012
    std::array<DspAddress, 2 * kTableChannels> eqBlock{};     // 1076: entry 2c block 1, 2c+1 block 2
    std::array<DspAddress, kRoutingSlots * kTableChannels> routingSelector{}; // 1204: entry 4c+s
    ChannelTable phaseAllPass{};                              // 1460
    std::array<std::array<char, kChannelNameBytes>, kTableChannels> channelNames{}; // 1524
    std::array<int32_t, kRoutingCodes> routingCode{};         // 1764
    int32_t crossoverResolution = 0;                          // 1808
    int32_t deviceGeneration = 0;                             // 1812
    int32_t minEqQ = 0;                                       // 1816
    DspAddress masterVolumeSwitch{};                          // 1820
    ChannelTable subwooferVolumeSwitch{};                     // 1828
    ChannelTable mixerGain{};                                 // 1892
    DspAddress levelMeterSelector{};                          // 1956
    std::array<DspAddress, kDetectorEnvelopes> detectorEnvelope{}; // 1964
    int32_t mixerChannelCount = 0;                            // 1988
    int32_t deviceFamily = 0;                                 // 1992
    std::array<DspAddress, kDeviceConfigurationEntries> deviceConfiguration{}; // 1996
    std::array<uint8_t, kReservedTailBytes> reserved{};       // 2140

    bool operator==(const DescriptionFields&) const = default;
};

// The description in force before any file is loaded (also kept offline when
// the chosen model has no file).
DescriptionFields InitialDescriptionFields();

// Writes a name into its 30-byte slot: zero-ended when shorter, cut at 30 bytes.
void SetChannelName(DescriptionFields& fields, int channel, const char* name);

} // namespace settingmodel
