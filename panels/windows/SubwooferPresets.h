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

// The self-defined type shows its slope as "-12" and designs without it; its stored
// slope is the one its slope slider offers (−2), so that a saved preset loads back
// as it was and sounds as it did.
inline constexpr int32_t kSelfDefinedPresetSlope = -2;

inline constexpr std::array<SubwooferPreset, 5> kSubwooferPresets = {{
    {0, 20, 0, 15},                         // "No Preset"
    {5, 48, kSelfDefinedPresetSlope, 15},   // "Quorl 20"
    {5, 48, kSelfDefinedPresetSlope, 15},   // "Quorl 21"
    {5, 46, kSelfDefinedPresetSlope, 12},   // "Quorl 30"
    {5, 38, kSelfDefinedPresetSlope, 12},   // "Quorl 40"
}};

} // namespace panels
