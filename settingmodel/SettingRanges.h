#pragma once
// The values the panels offer for every stored field, and the step that brings
// a loaded setting inside them. A setting file, a memory slot's file and the
// image read back from the processor are untrusted: any 32-bit value can stand
// in any field. After SanitizeLoadedSetting every table index lies inside its
// table, every readout shows a value its slider can take, and the processor
// gets the words of those values.
#include "settingmodel/CrossoverDesign.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/SettingModel.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace settingmodel {

struct ValueRange {
    int32_t lowest;
    int32_t highest;

    constexpr int32_t Clamp(int64_t value) const { return int32_t(std::clamp<int64_t>(value, lowest, highest)); }
    constexpr bool Holds(int64_t value) const { return value >= lowest && value <= highest; }
};

// The master-volume slider reaches from +5 dB (top) to −60 dB (bottom).
inline constexpr ValueRange kChannelGainRange{-60, 5};
// A band slider's 22 positions are 6 − gain: +6 dB at the top, −15 dB at the bottom.
inline constexpr ValueRange kEqBandGainRange{-15, 6};
// The parametric filter only cuts: 0 dB at the top, −25 dB at the bottom.
inline constexpr ValueRange kParametricGainRange{-25, 0};
// Qs in tenths: the crossover's "Self define" Q, the parametric and band Qs.
inline constexpr ValueRange kCrossoverQRange{5, 20};
inline constexpr ValueRange kParametricQRange{5, 150};
inline constexpr int32_t kHighestEqQ = 150;
// Frequencies of a channel that keeps them in Hz (a subwoofer channel).
inline constexpr ValueRange kHighpassHzRange{20, 100};
inline constexpr ValueRange kLowpassHzRange{20, 300};
inline constexpr ValueRange kParametricHzRange{20, 200};
// The type slider offers 1 to 5; no panel stores the "off" type 0.
inline constexpr ValueRange kCrossoverTypeRange{kButterworth, kSelfDefine};
// Stored 0 or 1: mute, bypass, delay mode (anything else counts as "Distance").
inline constexpr ValueRange kFlagRange{0, 1};
// The phase: sixteen all-pass steps of 22.5 degrees on a subwoofer channel with
// variable phase, the polarity alone (0 or 1) on every other channel.
constexpr ValueRange PhaseRange(bool steppedPhase) { return {0, steppedPhase ? 16 : 1}; }
// Master-volume source: none, the volume knob, a tracked analog signal.
inline constexpr ValueRange kMasterVolumeSourceRange{0, 2};
// The device configuration window's scroll bars: the power-save time in seconds, the
// AUX gain (dB + 6), the detection sensitivity (dB + 60), the release time in seconds
// and the rear attenuation (dB + 30).
inline constexpr ValueRange kPowerSaveTimeRange{30, 300};
inline constexpr ValueRange kAuxGainRange{0, 12};
inline constexpr ValueRange kDetectionSensitivityRange{0, 30};
inline constexpr ValueRange kReleaseTimeRange{1, 10};
inline constexpr ValueRange kRearAttenuationRange{0, 30};
// Input role words name InputRoleNames[0..22]; 0 is "not used".
inline constexpr int32_t kInputRoleValues = 23;
inline constexpr int32_t kNotUsedInputRole = 0;

// The highest crossover frequency index by −slope (0 to 8) while the frequency
// is an index: "Tschebyc." high pass and "Bessel" low pass.
inline constexpr std::array<int, 9> kTschebyscheffHighpassLimit = {60, 60, 58, 53, 54, 49, 50, 46, 47};
inline constexpr std::array<int, 9> kBesselLowpassLimit = {60, 60, 58, 57, 56, 55, 54, 53, 52};
// A frequency slider on the crossover scale runs from 0 to resolution × 60.
constexpr int32_t CrossoverScaleMaximum(int32_t resolution) { return resolution * 60; }

// The slope slider's maximum (−slope) for a crossover type: types 1-3 step 6 dB
// and reach 7 with a third stage (5 without), "Linkwitz" steps 12 dB and reaches
// 3 (2), "Self define" is fixed at 2. Other types: -1 (the slider keeps its own).
int CrossoverSlopeMaximum(int32_t type, bool thirdStage);
// The self-defined type designs without its slope and its slope readout always says
// "-12": a stored slope of that type stays as it is from -12 (the subwoofer presets'
// slope) up to 0.
inline constexpr ValueRange kSelfDefinedStoredSlopeRange{-12, 0};
// Brings channel c's slope, slope step and frequency into what its type offers: the
// slope to the slider's range (the self-defined type's to kSelfDefinedStoredSlopeRange),
// the step to the type's dB per step, a frequency index to the end of the type's scale
// at that slope. A type change, a role's defaults and a load all apply it, so that a
// saved setting loads back the same.
void FitCrossoverToType(const SettingModel& model, CrossoverSide side, CrossoverFields& xo, int c);
// A slope edit that reaches linked channel c: the type's fit, and the slope its own
// slider offers, also for the self-defined type.
void FitLinkedSlope(const SettingModel& model, CrossoverSide side, CrossoverFields& xo, int c);
// The dB per slope step the slope readout multiplies by: 6, 12, or 0 for
// "Self define"; -1 for other types.
int CrossoverSlopeStep(int32_t type);
// Whether the model's crossovers of that side have a third stage to use: its
// address in the description, and a firmware that allows it (FirmwareRules).
bool HasThirdCrossoverStage(const SettingModel& model, CrossoverSide side);
// Whether the type's frequency scale ends below the scale's own end, by slope:
// Tschebyscheff on the high pass, Bessel on the low pass.
bool IsFrequencyLimitedType(CrossoverSide side, int32_t type);
// The highest stored frequency the frequency slider offers on that side.
int32_t CrossoverFrequencyMaximum(CrossoverSide side, int32_t type, int32_t slope, bool hz, int32_t resolution);
// What the parametric filter's frequency slider offers: 20 to 200 Hz, or the crossover
// scale's indices.
ValueRange ParametricFrequencyRange(bool hz, int32_t resolution);
// The value of a channel's own frequency slider (id: kLowpassFrequencyParam,
// kHighpassFrequencyParam or kParametricFrequencyParam) nearest to a frequency
// in Hz: whole Hz where the channel keeps that filter in Hz, else the nearest
// step of the crossover scale; within the slider's range either way.
int32_t NearestOfferedFrequency(const SettingModel& model, int id, int channel, double hz);
// The highest equaliser frequency index the fine frequency slider offers.
int32_t EqFrequencyIndexMaximum(int generation);

// Brings every field of a loaded setting, its device configuration included, inside
// what the model, the panels and the device configuration window offer; a value
// outside goes to the nearest allowed one, a role or routing source outside its table
// to "not used", a routing source past the device's inputs into them
// (FoldRoutingSource). delayLimit: the delay slider's maximum in samples (below 0:
// only negative delays are raised to 0). Sends nothing.
void SanitizeLoadedSetting(SettingModel& model, DeviceConfiguration& configuration, int32_t delayLimit);

} // namespace settingmodel
