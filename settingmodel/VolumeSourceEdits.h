#pragma once
// What the options window changes of the setting model: where the master volume and the
// subwoofer volume are controlled from. The setters only store; the senders send.
// The setting model implements it.
#include "settingmodel/DeviceConfigurationModel.h"

#include <cstdint>

namespace settingmodel {

class VolumeSourceEdits : public virtual DeviceConfigurationModel {
public:
    virtual uint8_t GetMasterVolumeSource() const = 0;
    virtual void SetMasterVolumeSource(uint8_t source) = 0;
    virtual uint8_t GetSubwooferVolumeControl() const = 0;
    virtual void SetSubwooferVolumeControl(uint8_t flag) = 0;
    virtual void SendMasterVolumeSource() = 0;
    virtual void SendSubwooferVolumeRouting() = 0;

protected:
    ~VolumeSourceEdits() = default;
};

} // namespace settingmodel
