#include "settingmodel/OutputRoles.h"

#include "settingmodel/DeviceConfiguration.h"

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
    return role == 21 || role == 22 || role == 24 || role == 26;
}

int OutputRoleLayout(const SettingModel& model)
{
    return model.Description().GetDeviceFamily(3, model.FirmwareFileName());
}

namespace {

// The last output role a layout offers.
int32_t HighestRole(int layout)
{
    return layout == 1 ? 24 : layout == 2 ? 26 : 22;
}

const OutputRoleDefault& RowOf(int32_t role)
{
    return kOutputRoleDefaults[role >= 0 && role < kOutputRoleCount ? std::size_t(role) : 0];
}

} // namespace

void ApplyOutputRoleDefaults(SettingModel& model, int channel, int32_t role)
{
    const OutputRoleDefault& row = RowOf(role);
    model.SetHighpassHz(channel, row.subwoofer);
    model.SetLowpassHz(channel, row.subwoofer);
    model.SetSubwooferChannel(channel, uint8_t(row.subwoofer));
    // A subwoofer channel keeps its crossovers in Hz; the others as indices of
    // the crossover scale, N steps per sixth of an octave.
    const int32_t scale = model.IsSubwooferChannel(channel) ? 1 : model.Description().GetCrossoverResolution();
    model.SetLowpassFrequency(channel, scale * row.lowpassFrequency);
    model.SetHighpassFrequency(channel, scale * row.highpassFrequency);
    model.SetLowpassSlope(channel, -row.lowpassSlope);
    model.SetHighpassSlope(channel, -row.highpassSlope);
    model.SetLowpassType(channel, row.lowpassType + 1);
    model.SetHighpassType(channel, row.highpassType + 1);
}

void ApplyOutputRoles(SettingModel& model, bool storedSettingLoaded)
{
    const int32_t highest = HighestRole(OutputRoleLayout(model));
    const int channels = model.LoopChannelCount();
    for (int channel = 0; channel < channels; ++channel) {
        int32_t role = model.GetOutputType(channel);
        if (role > highest || role < 0)
            role = 0;
        model.SetOutputType(channel, role);
        model.SetSubwooferChannel(channel, uint8_t(RowOf(role).subwoofer));
        if (!storedSettingLoaded)
            ApplyOutputRoleDefaults(model, channel, role);
    }
}

void ResetRouting(SettingModel& model)
{
    if (!model.Description().HasDeviceConfiguration())
        return;
    const int layout = OutputRoleLayout(model);
    const bool pelta = model.FirmwareFileName() == kPeltaFirmware;
    SettingFields& f = model.MutableFields();
    f.routing = {};
    for (int output = 0; output < kModelChannels; ++output) {
        const auto first = std::size_t(4 * output);
        if (layout == 1 || layout == 2 || (pelta && output > 3)) {
            for (std::size_t s = 0; s < 4; ++s)
                f.routing[first + s] = int32_t(s + 1);
        } else {
            f.routing[first] = output + 1;
        }
    }
    const int32_t inputRoles[8] = {1, 5, 9, 12, 15, 18, 16, 19};
    for (int input = 0; input < 8; ++input)
        model.SetInputRole(input, inputRoles[input]);
    std::array<int32_t, 8> roles;
    if (layout == 1)
        roles = {1, 5, 12, 16, 21, 24, 24, 10};
    else if (layout == 2)
        roles = {1, 5, 12, 16, 26, 26, 26, 26};
    else if (pelta)
        roles = {1, 5, 12, 16, 21, 22, 21, 22};
    else
        roles = {1, 5, 12, 16, 10, 11, 21, 22};
    for (int channel = 0; channel < 8; ++channel)
        model.SetOutputType(channel, roles[std::size_t(channel)]);
}

void ResetRoutingAndRoles(SettingModel& model, bool storedSettingLoaded)
{
    ResetRouting(model);
    ApplyOutputRoles(model, storedSettingLoaded);
}

} // namespace settingmodel
