#pragma once
// What the main panel uses of the device link: the processor's values, the transfer
// ring with its long-transfer display, the stored setting image and the SD-card
// export. The session provides it.
#include "devicelink/session/ProcessorValues.h"
#include "devicelink/flows/SdCardExport.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "devicelink/core/TransferQueue.h"

namespace devicelink {

class MainPanelLink : public virtual ProcessorValues {
public:
    virtual TransferQueue& Transfer() = 0;
    virtual StoredSettingImage& StoredSetting() = 0;
    // Ask it once per hand-over (see StoredSettingImage::WantStoredSetting).
    virtual bool WantStoredSetting() = 0;
    virtual SdCardExport& SdExport() = 0;

protected:
    ~MainPanelLink() = default;
};

} // namespace devicelink
