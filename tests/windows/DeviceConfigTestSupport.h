#pragma once
// What the device configuration's senders queue for a configuration, as the writes the
// processor should receive: the words the window must have sent for a stored value.
#include "WindowsTestFixture.h"

#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/DspSenders.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <algorithm>
#include <functional>

namespace windowstest {

using ConfigurationSends =
    std::function<void(const settingmodel::DeviceConfigurationContext&, const settingmodel::DeviceConfiguration&)>;

inline std::vector<ReceivedWrite> WritesOfSenders(settingmodel::SettingModel& model,
                                                  const settingmodel::DeviceConfiguration& configuration,
                                                  const ConfigurationSends& sends)
{
    settingmodel::RecordingDspSink sink;
    const settingmodel::DeviceConfigurationContext context{
        model.Description(), sink, model.FirmwareFileName(),
        [&model](int channel) { return model.IsSubwooferChannel(channel); }};
    if (sends)
        sends(context, configuration);
    std::vector<ReceivedWrite> writes;
    for (const settingmodel::RecordedDspWrite& write : sink.writes)
        writes.push_back({false, write.chip, write.address, WordsOf(write.bytes, 0, write.bytes.size())});
    return writes;
}

// The volume switches that follow the knobs of the configuration (where the model has
// them): the master-volume switch's three words, and every loop channel's
// subwoofer-volume pair, as the setting model sends them.
inline void SendMasterVolumeSwitchOfKnobs(const settingmodel::DeviceConfigurationContext& x,
                                          const settingmodel::DeviceConfiguration& c)
{
    const settingmodel::DspAddress at = x.description.GetMasterVolumeSwitchAddress();
    if (!at.Exists())
        return;
    const uint8_t source = settingmodel::IsMasterVolumeRemote(x, c, 0);
    const int on = source == 1 ? 0 : source == 2 ? 2 : 1;
    for (int k = 0; k < 3; ++k)
        settingmodel::SendMute(x.sink, k != on, uint16_t(at.WordAddress() + k), at.block);
}

inline void SendSubwooferVolumeSwitchesOfKnobs(const settingmodel::DeviceConfigurationContext& x,
                                               const settingmodel::DeviceConfiguration& c)
{
    const bool remote = settingmodel::IsSubwooferVolumeRemote(x, c, 0) != 0;
    for (int channel = 0; channel < std::min<int>(x.description.GetLoopChannelCount(), 8); ++channel) {
        const settingmodel::DspAddress at = x.description.GetSubwooferVolumeSwitchAddress(channel);
        if (!at.Exists())
            continue;
        const int on = remote && x.IsSubwoofer(channel) ? 1 : 0;
        for (int k = 0; k < 2; ++k)
            settingmodel::SendMute(x.sink, k != on, uint16_t(at.WordAddress() + k), at.block);
    }
}

} // namespace windowstest
