/*
 * Keeps the two volume knob choices of the device configuration in step with the model's volume
 * sources. ChooseVolumeKnob turns a ticked or cleared box into Control 1 or Control 2 values and
 * resolves clashes, changing the configuration alone. FollowVolumeKnobs then derives the model's
 * sources from that configuration and reports which changed, and SendVolumeSourceChange sends just
 * those.
 */
#include "settingmodel/VolumeKnobs.h"

#include "settingmodel/DeviceConfigurationHooks.h"

namespace settingmodel {
namespace {

// Control 1 and Control 2 choices of families 1 and 2.
constexpr uint8_t kAuxVolume = 0;
constexpr uint8_t kMasterVolume = 1;
constexpr uint8_t kSubwooferVolume = 0;
constexpr uint8_t kControl2AuxVolume = 1;
// Control 1 and Control 2 choices of the optical configuration.
constexpr uint8_t kOpticalMasterVolume = 0;
constexpr uint8_t kOpticalControl1Off = 3;
constexpr uint8_t kOpticalControl2Off = 0;
constexpr uint8_t kOpticalSubwooferVolume = 1;

} // namespace

bool HasVolumeKnobs(const DeviceConfigurationContext& context)
{
    // Family 0 has the knobs only with the optical configuration, which is why ChooseVolumeKnob
    // can take family 0 to mean optical.
    return context.Family() != 0 || context.Rules().opticalConfiguration;
}

bool KnobsClash(int control1, int control2)
{
    // The first pair is both controls set to AUX volume, which has value 0 on Control 1 but 1 on
    // Control 2.
    return (control2 == 1 && control1 == 0) || (control1 == 2 && control2 == 2);
}

bool ChooseVolumeKnob(const DeviceConfigurationContext& context, DeviceConfiguration& config, VolumeToggle toggle,
                      bool ticked)
{
    if (!HasVolumeKnobs(context))
        return false;
    const bool master = toggle == VolumeToggle::Master;
    if (context.Family() == 0) {
        if (master)
            config.SetControl1(ticked ? kOpticalMasterVolume : kOpticalControl1Off);
        else
            config.SetControl2(ticked ? kOpticalSubwooferVolume : kOpticalControl2Off);
        return true;
    }
    if (master) {
        config.SetControl1(ticked ? kMasterVolume : kAuxVolume);
        // The knob just set wins and the other gives way: clearing master sets Control 1 to AUX
        // volume, so a Control 2 that was also on AUX volume moves to the subwoofer.
        if (KnobsClash(config.GetControl1(), config.GetControl2()))
            config.SetControl2(kSubwooferVolume);
    } else {
        config.SetControl2(ticked ? kSubwooferVolume : kControl2AuxVolume);
        if (KnobsClash(config.GetControl1(), config.GetControl2()))
            config.SetControl1(kMasterVolume);
    }
    return true;
}

VolumeSourceChange FollowVolumeKnobs(VolumeSourceEdits& model, const DeviceConfiguration& config)
{
    const DeviceConfigurationContext context = ConfigurationContextOf(model);
    if (!HasVolumeKnobs(context))
        return {};
    const uint8_t master = IsMasterVolumeRemote(context, config, model.GetMasterVolumeSource());
    const uint8_t subwoofer = IsSubwooferVolumeRemote(context, config, model.GetSubwooferVolumeControl());
    // The comparison must come before the setters; after them both values would already match and
    // no change would be reported.
    const VolumeSourceChange change{master != model.GetMasterVolumeSource(),
                                    subwoofer != model.GetSubwooferVolumeControl()};
    model.SetMasterVolumeSource(master);
    model.SetSubwooferVolumeControl(subwoofer);
    return change;
}

VolumeSourceChange FollowVolumeKnobsAndSend(VolumeSourceEdits& model, const DeviceConfiguration& config)
{
    const VolumeSourceChange change = FollowVolumeKnobs(model, config);
    SendVolumeSourceChange(model, change);
    return change;
}

void SendVolumeSourceChange(VolumeSourceEdits& model, const VolumeSourceChange& change)
{
    // An unchanged source is not sent again.
    if (change.master)
        model.SendMasterVolumeSource();
    if (change.subwoofer)
        model.SendSubwooferVolumeRouting();
}

} // namespace settingmodel
