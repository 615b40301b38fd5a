#pragma once
// The output roles' default filters and the default routing: the model's side
// of the configuration panel's role handling. These only store; the panels
// name their buttons and the whole-setting send sends.
#include "settingmodel/SettingModel.h"

#include <array>
#include <cstdint>

namespace settingmodel {

// The output roles a channel can take; the setting stores the number.
enum OutputRole : int32_t {
    kNotUsedRole = 0,
    kFrontLeftFullRole = 1,
    kFrontLeftTweeterRole = 2,
    kFrontLeftMidRole = 3,
    kFrontLeftWooferRole = 4,
    kFrontRightFullRole = 5,
    kFrontRightTweeterRole = 6,
    kFrontRightMidRole = 7,
    kFrontRightWooferRole = 8,
    kCenterFullRole = 9,
    kCenterTweeterRole = 10,
    kCenterWooferRole = 11,
    kRearLeftFullRole = 12,
    kRearLeftTweeterRole = 13,
    kRearLeftMidRole = 14,
    kRearLeftWooferRole = 15,
    kRearRightFullRole = 16,
    kRearRightTweeterRole = 17,
    kRearRightMidRole = 18,
    kRearRightWooferRole = 19,
    kRearFillRole = 20,
    kSubwoofer1Role = 21,
    kSubwoofer2Role = 22,
    kLineOutRole = 23,
    kLineOutSubRole = 24,
    kOutFullRole = 25,
    kOutSubRole = 26,
};
inline constexpr int kOutputRoleCount = kOutSubRole + 1;

// The layouts of the role buttons (OutputRoleLayout). Layouts 1 and 2 offer
// the line-out and full/sub roles only; the highest role of the three layouts
// is kSubwoofer2Role, kLineOutSubRole and kOutSubRole.
enum OutputRoleLayoutKind : int {
    kSpeakerRoleLayout = 0,
    kLineOutRoleLayout = 1,
    kFullSubRoleLayout = 2,
};

// The input roles ResetRouting gives inputs 0-7.
inline constexpr std::array<int32_t, 8> kDefaultInputRoles = {1, 5, 9, 12, 15, 18, 16, 19};

// One row per output role: high-pass frequency, slope (stored negated) and
// type − 1; low-pass frequency, slope and type − 1; subwoofer flag.
struct OutputRoleDefault {
    int32_t highpassFrequency, highpassSlope, highpassType;
    int32_t lowpassFrequency, lowpassSlope, lowpassType;
    int32_t subwoofer;
};
extern const std::array<OutputRoleDefault, kOutputRoleCount> kOutputRoleDefaults;

// Whether an output role is one of the subwoofer roles (Subwoofer 1 and 2,
// LineOut Sub, Out Sub).
bool IsSubwooferRole(int32_t role);

// Whether the model's channels have output roles: only a model with the configuration
// panel shows and steps them. Without, a channel's subwoofer and Hz flags are the ones
// its setting was made with (Reset's subwoofer), not derived from a role.
bool HasOutputRoles(const SettingModel& model);

// The layout of the role buttons (an OutputRoleLayoutKind): GetDeviceFamily(3),
// where a firmware with FirmwareRules::speakerRoleLayout counts as kSpeakerRoleLayout.
int OutputRoleLayout(const SettingModel& model);
// The last output role the model's layout offers.
int32_t HighestOutputRole(const SettingModel& model);

// Puts a channel on the scale of its role: the subwoofer flag and the Hz flags of
// both crossovers and the parametric filter (Hz on a subwoofer channel, else indices
// of the crossover scale); the parametric frequency is kept inside what its slider
// offers on that scale. A role outside the table counts as row 0.
void ApplyOutputRoleScale(SettingModel& model, int channel, int32_t role);

// Applies row role of the table to a channel: its scale (ApplyOutputRoleScale), both
// crossover frequencies (Hz on a subwoofer channel, else indices of the crossover
// scale), slopes and types. A role outside the table applies row 0.
void ApplyOutputRoleDefaults(SettingModel& model, int channel, int32_t role);

// Clamps every looped channel's output role to its layout (a role above the
// layout's last, or a negative one, becomes 0), puts it on its role's scale
// and, unless the setting was just read back from the processor, applies the
// rest of the role's defaults.
void ApplyOutputRoles(SettingModel& model, bool storedSettingLoaded);

// The default routing, input roles and output roles; nothing when the
// description has no configuration panel.
void ResetRouting(SettingModel& model);

// ResetRouting, then ApplyOutputRoles (the model's reset runs it).
void ResetRoutingAndRoles(SettingModel& model, bool storedSettingLoaded);

} // namespace settingmodel
