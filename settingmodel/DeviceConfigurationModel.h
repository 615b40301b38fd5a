#pragma once
// What the device configuration's senders and windows read of the setting model: its
// description, firmware file name and subwoofer flags, and the sink its words go to.
// The setting model implements it.
#include "settingmodel/DspSink.h"
#include "settingmodel/ModelChannels.h"

#include <string>

namespace settingmodel {

class DeviceConfigurationModel : public virtual ModelChannels {
public:
    virtual DspSink& Sink() = 0;
    // The model's firmware file name ("CORVA.VQ1"), on which some rules depend.
    virtual const std::string& FirmwareFileName() const = 0;

protected:
    ~DeviceConfigurationModel() = default;
};

} // namespace settingmodel
