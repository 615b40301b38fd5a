#pragma once
// The output roles' default filters and the default routing: the model's side
// of the configuration panel's role handling. These only store; the panels
// name their buttons and the whole-setting send sends.
#include "settingmodel/SettingModel.h"

#include <array>
#include <cstdint>

namespace settingmodel {

inline constexpr int kOutputRoleCount = 27;

// One row per output role: high-pass frequency, slope (stored negated) and
// type − 1; low-pass frequency, slope and type − 1; subwoofer flag.
struct OutputRoleDefault {
    int32_t highpassFrequency, highpassSlope, highpassType;
    int32_t lowpassFrequency, lowpassSlope, lowpassType;
    int32_t subwoofer;
};
extern const std::array<OutputRoleDefault, kOutputRoleCount> kOutputRoleDefaults;

// Whether an output role is one of the subwoofer roles (21, 22, 24, 26).
bool IsSubwooferRole(int32_t role);

// The layout of the role buttons: GetDeviceFamily(3), where "PELTA.VQ1" counts
// as 0. Layouts 1 and 2 offer the line-out and full/sub roles only.
int OutputRoleLayout(const SettingModel& model);

// Applies row role of the table to a channel: Hz flags, subwoofer flag, both
// crossover frequencies (Hz on a subwoofer channel, else indices of the
// crossover scale), slopes and types. A role outside the table applies row 0.
void ApplyOutputRoleDefaults(SettingModel& model, int channel, int32_t role);

// Clamps every looped channel's output role to its layout (a role above the
// layout's last, or a negative one, becomes 0), sets its subwoofer flag from
// the role and, unless the setting was just read back from the processor,
// the rest of the role's defaults.
void ApplyOutputRoles(SettingModel& model, bool storedSettingLoaded);

// The default routing, input roles and output roles; nothing when the
// description has no configuration panel.
void ResetRouting(SettingModel& model);

// ResetRouting, then ApplyOutputRoles (the model's reset runs it).
void ResetRoutingAndRoles(SettingModel& model, bool storedSettingLoaded);

} // namespace settingmodel
