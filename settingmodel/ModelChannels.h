#pragma once
// What every narrow view of the setting model reads: the description in force, the
// channels the panels loop over and which of them are subwoofers. The setting model
// implements it.
#include "settingmodel/DeviceDescription.h"

namespace settingmodel {

class ModelChannels {
public:
    virtual const DeviceDescription& Description() const = 0;
    // Channels 0 … count − 1 (at most 8).
    virtual int LoopChannelCount() const = 0;
    virtual bool IsSubwooferChannel(int channel) const = 0;

protected:
    ~ModelChannels() = default;
};

} // namespace settingmodel
