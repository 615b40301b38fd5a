#pragma once
// Shared by the setting-file tests: a model with its configuration as one
// target, a snapshot of everything a load may change, and seeded random
// settings.
#include "../description/DescriptionTestSupport.h"
#include "../model/ModelTestSupport.h"

#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/SettingFile.h"
#include "settingmodel/SettingFileLoad.h"

#include <random>
#include <string>
#include <vector>

namespace filetest {

using namespace settingmodel;
using testsupport::Le16;
using testsupport::Le32;
using testsupport::PutLe16;
using testsupport::PutLe32;
using testsupport::ReadFileBytes;
using testsupport::TemporaryFolder;
using testsupport::WriteFileBytes;

// A reset model on a description, with its device configuration.
struct FileFixture : modeltest::ModelFixture {
    DeviceConfiguration configuration;
    bool storedSettingLoaded = false;

    using ModelFixture::ModelFixture;

    SettingFileTarget Target()
    {
        return {*model, description, configuration, [this] { return storedSettingLoaded; }};
    }
};

// Everything a load may change: the stored fields (as file bytes, with the
// description's N as it is now), the fields no file stores, and the
// configuration's spare byte. Two equal snapshots mean an unchanged model.
struct Snapshot {
    std::vector<uint8_t> stored;
    std::vector<int32_t> unstored;
    int32_t crossoverResolution = 0;

    explicit Snapshot(FileFixture& fx)
    {
        const SettingFields& f = fx.model->Fields();
        stored = EncodeSettingFile(f, fx.configuration, fx.description.GetCrossoverResolution());
        crossoverResolution = fx.description.GetCrossoverResolution();
        unstored.push_back(f.selectedChannel);
        unstored.push_back(f.sendSuspended);
        unstored.push_back(f.eqBypass);
        unstored.push_back(fx.configuration.GetConfigByte7());
        for (int c = 0; c < kModelChannels; ++c) {
            const auto i = std::size_t(c);
            for (int32_t v : {int32_t(f.subwoofer[i]), f.highpass.hz[i], f.lowpass.hz[i], f.parametric.hz[i]})
                unstored.push_back(v);
        }
        for (uint8_t v : f.eqPreviousIndex)
            unstored.push_back(v);
    }
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Random values in every stored field, over the whole range of each type.
inline void Randomise(SettingFields& f, DeviceConfiguration& c, std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> any32(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> anyWord(0, 0xFFFF);
    auto ints = [&](auto& array) {
        for (auto& v : array)
            v = any32(rng);
    };
    ints(f.eqGain);
    for (auto& a : f.reservedTriple)
        ints(a);
    for (ChannelInts* a : {&f.gain, &f.delay, &f.phase, &f.mute, &f.outputRoles})
        ints(*a);
    for (CrossoverFields* side : {&f.highpass, &f.lowpass})
        for (ChannelInts* a : {&side->slope, &side->frequency, &side->q, &side->type, &side->bypass, &side->extra})
            ints(*a);
    for (ChannelInts* a : {&f.parametric.gain, &f.parametric.frequency, &f.parametric.q, &f.parametric.bypass})
        ints(*a);
    ints(f.routing);
    f.linkMask = uint32_t(any32(rng));
    f.delayMode = uint32_t(any32(rng));
    for (auto& w : f.inputRoles)
        w = uint16_t(anyWord(rng));
    for (auto& b : f.reservedBlock)
        b = uint8_t(anyByte(rng));
    f.masterVolumeSource = uint8_t(anyByte(rng));
    f.subwooferVolumeFlag = uint8_t(anyByte(rng));
    f.eqFrequencySteps = any32(rng);
    for (auto& b : f.eqQ)
        b = uint8_t(anyByte(rng));
    for (auto& b : f.eqFrequencyIndex)
        b = uint8_t(anyByte(rng));
    auto byte = [&] { return uint8_t(anyByte(rng)); };
    c.SetPowerSave(byte()), c.SetImpedance(byte()), c.SetControl1(byte()), c.SetControl2(byte());
    c.SetModeSwitch(byte()), c.SetRemoteControl(byte()), c.SetRemoteControlB(byte()), c.SetAuxGain(byte());
    c.SetDetectionSensitivity(byte()), c.SetReleaseTime(byte()), c.SetRearAttenuation(byte());
    c.SetDetectionMode(byte()), c.SetAuxMode(byte()), c.SetPowerSaveTime(any32(rng));
}


inline std::filesystem::path FixturePath(const std::string& name)
{
    return std::filesystem::path(VELTRONA_SOURCE_DIR) / "tests/settingfile/fixtures" / name;
}

} // namespace filetest
