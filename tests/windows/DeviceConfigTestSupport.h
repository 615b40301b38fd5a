#pragma once
// What the device configuration's senders queue for a configuration, as the writes the
// processor should receive: the words the window must have sent for a stored value.
#include "WindowsTestFixture.h"

#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/testing/RecordingDspSink.h"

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

} // namespace windowstest
