#pragma once
// What the configuration panel uses of the device link: the processor's values, the
// device description and the stored setting's flag that the memory slots' loading
// needs, and whether a long transfer is running. The session provides it.
#include "devicelink/session/ProcessorValues.h"
#include "devicelink/core/TransferQueue.h"
#include "settingmodel/DeviceDescription.h"

namespace devicelink {

class ConfigPanelLink : public virtual ProcessorValues {
public:
    virtual TransferQueue& Transfer() = 0;
    virtual settingmodel::DeviceDescription& Description() = 0;
    virtual bool IsStoredSettingLoaded() const = 0;

protected:
    ~ConfigPanelLink() = default;
};

} // namespace devicelink
