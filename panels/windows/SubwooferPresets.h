#pragma once
// The subwoofer presets of the device configuration window: each a high-pass setting
// for every subwoofer channel ("No Preset" switches the high-pass off).
#include <array>
#include <cstdint>

namespace panels {

struct SubwooferPreset {
    int32_t highpassType;      // 0 off, 5 self defined
    int32_t highpassFrequency; // Hz on a subwoofer channel
    int32_t highpassSlope;
    int32_t highpassQTenths;
};

inline constexpr std::array<SubwooferPreset, 5> kSubwooferPresets = {{
    {0, 20, 0, 15},   // "No Preset"
    {5, 48, -12, 15}, // "Quorl 20"
    {5, 48, -12, 15}, // "Quorl 21"
    {5, 46, -12, 12}, // "Quorl 30"
    {5, 38, -12, 12}, // "Quorl 40"
}};

} // namespace panels
