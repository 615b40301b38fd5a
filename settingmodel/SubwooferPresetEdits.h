#pragma once
// What the device configuration window changes of the setting model: the subwoofer
// channels' high-pass presets, set through the linked crossover setter on each
// subwoofer channel in turn. The setting model implements it.
#include "settingmodel/CrossoverParam.h"
#include "settingmodel/DeviceConfigurationModel.h"

#include <cstdint>

namespace settingmodel {

class SubwooferPresetEdits : public virtual DeviceConfigurationModel {
public:
    virtual int32_t GetSelectedChannel() const = 0;
    // id: a CrossoverParam; the selected channel and the channels linked with it.
    virtual void SetCrossoverParamLinked(int id, int32_t value) = 0;

protected:
    ~SubwooferPresetEdits() = default;
};

} // namespace settingmodel
