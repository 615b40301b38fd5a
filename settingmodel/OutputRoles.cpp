#include "settingmodel/OutputRoles.h"

#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/SettingRanges.h"

namespace settingmodel {

const std::array<OutputRoleDefault, kOutputRoleCount> kOutputRoleDefaults = {{
    {20, 0, 0, 20, 0, 0, 0}, // 0 Not_used
    {20, 0, 0, 20, 0, 0, 0}, // 1 Front L Full
    {44, 2, 0, 20, 0, 0, 0}, // 2 Front L Tweeter
    {28, 2, 0, 44, 2, 0, 0}, // 3 Front L Mid
    {20, 0, 0, 44, 2, 0, 0}, // 4 Front L Woofer
    {20, 0, 0, 20, 0, 0, 0}, // 5 Front R Full
    {44, 2, 0, 0, 0, 0, 0},  // 6 Front R Tweeter (low-pass frequency 0, slope 0 like the others)
    {28, 2, 0, 44, 2, 0, 0}, // 7 Front R Mid
    {20, 0, 0, 44, 2, 0, 0}, // 8 Front R Woofer
    {20, 2, 0, 20, 0, 0, 0}, // 9 Center Full
    {44, 2, 0, 44, 2, 0, 0}, // 10 Center Tweeter
    {20, 0, 0, 44, 2, 0, 0}, // 11 Center Woofer
    {20, 0, 0, 20, 0, 0, 0}, // 12 Rear L Full
    {44, 2, 0, 20, 0, 0, 0}, // 13 Rear L Tweeter
    {28, 2, 0, 44, 2, 0, 0}, // 14 Rear L Mid
    {20, 0, 0, 44, 2, 0, 0}, // 15 Rear L Woofer
    {20, 0, 0, 20, 0, 0, 0}, // 16 Rear R Full
    {44, 2, 0, 20, 0, 0, 0}, // 17 Rear R Tweeter
    {28, 2, 0, 44, 2, 0, 0}, // 18 Rear R Mid
    {20, 0, 0, 44, 2, 0, 0}, // 19 Rear R Woofer
    {20, 2, 0, 20, 0, 0, 0}, // 20 Rear Fill
    {80, 0, 0, 80, 4, 0, 1}, // 21 Subwoofer 1
    {80, 0, 0, 80, 4, 0, 1}, // 22 Subwoofer 2
    {20, 0, 0, 20, 0, 0, 0}, // 23 LineOut
    {80, 0, 0, 80, 4, 0, 1}, // 24 LineOut Sub
    {20, 0, 0, 20, 0, 0, 0}, // 25 Out Full
    {80, 0, 0, 80, 4, 0, 1}, // 26 Out Sub
}};

bool IsSubwooferRole(int32_t role)
{
    return role == kSubwoofer1Role || role == kSubwoofer2Role || role == kLineOutSubRole || role == kOutSubRole;
}

bool HasOutputRoles(const SettingModel& model)
{
    return model.Description().HasDeviceConfiguration() != 0;
}

int OutputRoleLayout(const SettingModel& model)
{
    return model.Description().GetDeviceFamily(kRoleLayoutFamily, model.FirmwareFileName());
}

namespace {

// The last output role a layout offers.
int32_t HighestRole(int layout)
{
    return layout == kLineOutRoleLayout   ? kLineOutSubRole
           : layout == kFullSubRoleLayout ? kOutSubRole
                                          : kSubwoofer2Role;
}

const OutputRoleDefault& RowOf(int32_t role)
{
    return kOutputRoleDefaults[role >= 0 && role < kOutputRoleCount ? std::size_t(role) : std::size_t(kNotUsedRole)];
}

} // namespace

int32_t HighestOutputRole(const SettingModel& model)
{
    return HighestRole(OutputRoleLayout(model));
}

void ApplyOutputRoleScale(SettingModel& model, int channel, int32_t role)
{
    const int32_t subwoofer = RowOf(role).subwoofer;
    model.SetHighpassHz(channel, subwoofer);
    model.SetLowpassHz(channel, subwoofer);
    model.SetParametricHz(channel, subwoofer);
    model.SetSubwooferChannel(channel, uint8_t(subwoofer));
    // The role has no parametric frequency of its own: the stored one is read on the new
    // scale, where its slider reaches.
    if (IsModelChannel(channel)) {
        const int32_t resolution = model.Description().GetCrossoverResolution();
        const ValueRange offered = ParametricFrequencyRange(subwoofer != 0, resolution);
        int32_t& frequency = model.MutableFields().parametric.frequency[std::size_t(channel)];
        frequency = offered.Clamp(frequency);
    }
}

void ApplyOutputRoleDefaults(SettingModel& model, int channel, int32_t role)
{
    const OutputRoleDefault& row = RowOf(role);
    ApplyOutputRoleScale(model, channel, role);
    // The phase becomes a value the new role's phase control offers: an all-pass
    // step only on a subwoofer channel with variable phase, else the polarity.
    if (IsModelChannel(channel)) {
        const bool steppedPhase =
            model.IsSubwooferChannel(channel) && model.Description().HasVariablePhase(channel) != 0;
        int32_t& phase = model.MutableFields().phase[std::size_t(channel)];
        phase = PhaseRange(steppedPhase).Clamp(phase);
    }
    // A subwoofer channel keeps its crossovers in Hz; the others as indices of
    // the crossover scale, N steps per sixth of an octave.
    const int32_t scale = model.IsSubwooferChannel(channel) ? 1 : model.Description().GetCrossoverResolution();
    model.SetLowpassFrequency(channel, scale * row.lowpassFrequency);
    model.SetHighpassFrequency(channel, scale * row.highpassFrequency);
    model.SetLowpassSlope(channel, -row.lowpassSlope);
    model.SetHighpassSlope(channel, -row.highpassSlope);
    model.SetLowpassType(channel, row.lowpassType + 1);
    model.SetHighpassType(channel, row.highpassType + 1);
    if (IsModelChannel(channel)) {
        SettingFields& f = model.MutableFields();
        FitCrossoverToType(model, CrossoverSide::Lowpass, f.lowpass, channel);
        FitCrossoverToType(model, CrossoverSide::Highpass, f.highpass, channel);
    }
}

void ApplyOutputRoles(SettingModel& model, bool storedSettingLoaded)
{
    const int32_t highest = HighestRole(OutputRoleLayout(model));
    const int channels = model.LoopChannelCount();
    for (int channel = 0; channel < channels; ++channel) {
        int32_t role = model.GetOutputType(channel);
        if (role > highest || role < 0)
            role = kNotUsedRole;
        model.SetOutputType(channel, role);
        if (storedSettingLoaded)
            ApplyOutputRoleScale(model, channel, role);
        else
            ApplyOutputRoleDefaults(model, channel, role);
    }
}

void ResetRouting(SettingModel& model)
{
    if (!model.Description().HasDeviceConfiguration())
        return;
    const int layout = OutputRoleLayout(model);
    const bool channelSwitch = RulesOfFirmware(model.FirmwareFileName()).channelSwitch;
    SettingFields& f = model.MutableFields();
    f.routing = {};
    for (int output = 0; output < kModelChannels; ++output) {
        const auto first = std::size_t(kRoutingSlots * output);
        if (layout == kLineOutRoleLayout || layout == kFullSubRoleLayout || (channelSwitch && output > 3)) {
            // Every slot mixes in one more input: slot s takes input s.
            for (int s = 0; s < kRoutingSlots; ++s)
                f.routing[first + std::size_t(s)] = FoldRoutingSource(model.Description(), AnalogRoutingSource(s));
        } else {
            f.routing[first] = FoldRoutingSource(model.Description(), AnalogRoutingSource(output));
        }
    }
    for (int input = 0; input < int(kDefaultInputRoles.size()); ++input)
        model.SetInputRole(input, kDefaultInputRoles[std::size_t(input)]);
    std::array<OutputRole, 8> roles;
    if (layout == kLineOutRoleLayout)
        roles = {kFrontLeftFullRole, kFrontRightFullRole, kRearLeftFullRole, kRearRightFullRole,
                 kSubwoofer1Role,    kLineOutSubRole,     kLineOutSubRole,   kCenterTweeterRole};
    else if (layout == kFullSubRoleLayout)
        roles = {kFrontLeftFullRole, kFrontRightFullRole, kRearLeftFullRole, kRearRightFullRole,
                 kOutSubRole,        kOutSubRole,         kOutSubRole,       kOutSubRole};
    else if (channelSwitch)
        roles = {kFrontLeftFullRole, kFrontRightFullRole, kRearLeftFullRole, kRearRightFullRole,
                 kSubwoofer1Role,    kSubwoofer2Role,     kSubwoofer1Role,   kSubwoofer2Role};
    else
        roles = {kFrontLeftFullRole, kFrontRightFullRole, kRearLeftFullRole, kRearRightFullRole,
                 kCenterTweeterRole, kCenterWooferRole,   kSubwoofer1Role,   kSubwoofer2Role};
    for (int channel = 0; channel < int(roles.size()); ++channel)
        model.SetOutputType(channel, roles[std::size_t(channel)]);
}

void ResetRoutingAndRoles(SettingModel& model, bool storedSettingLoaded)
{
    ResetRouting(model);
    ApplyOutputRoles(model, storedSettingLoaded);
}

} // namespace settingmodel
