#pragma once
// The device description: what the identified processor model has (counts,
// features, generation, family, channel names) and the address map of every
// parameter. One instance lives as long as the program; each successful load
// overwrites it in place.
#include "settingmodel/DescriptionFields.h"
#include "settingmodel/DspAddress.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace settingmodel {

// "Version 2.93, Rev 1, 10-07-2014": shown by the connect window and the panels.
std::string GetVersionText();

enum class DescriptionLoadResult {
    Loaded,      // the description now holds the file's fields
    FormatWrong, // wrong magic or an unusable value; nothing changed (" ZEL file format wrong !")
    Unreadable,  // the file exists but cannot be read; nothing changed (" ZEL file format wrong !")
    NotFound,    // no such file; nothing changed (the caller offers the update)
};

const char* ToString(DescriptionLoadResult result);

struct DescriptionLoadOutcome {
    DescriptionLoadResult result = DescriptionLoadResult::NotFound;
    std::size_t bytesUsed = 0;    // bytes of the file taken, at most 2864
    bool shortFile = false;       // ended before 2864 bytes: the later fields kept their values
    bool longFile = false;        // more than 2864 bytes: the rest was ignored
    std::string problem;          // why the file was refused
    std::vector<std::string> adjustments; // counts brought into the range of the tables

    bool Loaded() const { return result == DescriptionLoadResult::Loaded; }
};

// Crossover and parametric filter stages of a channel, as the filter design numbers them.
enum FilterStage : int {
    kLowpassBiquad1 = 0, kLowpassBiquad2 = 1, kLowpassBiquad3 = 2, kLowpassFirstOrder = 3,
    kHighpassBiquad1 = 4, kHighpassBiquad2 = 5, kHighpassBiquad3 = 6, kHighpassFirstOrder = 7,
    kParametricStage = 8,
};

// What GetDeviceFamily is asked for: the description's own family (any kind
// but kRoleLayoutFamily gives it), or the layout of the output-role buttons,
// where a firmware with the speaker role layout counts as family 0.
enum DeviceFamilyKind : int {
    kDescriptionFamily = 2,
    kRoleLayoutFamily = 3,
};

class DeviceDescription {
public:
    // Starts with the initial description.
    DeviceDescription();

    // Reads a description file. A file with a wrong magic changes nothing. A
    // file shorter than 2864 bytes overwrites only the fields it holds; bytes
    // after 2864 are not read. Counts that would index past the tables are
    // clamped, and an unusable crossover resolution refuses the file.
    DescriptionLoadOutcome Load(const std::filesystem::path& path);
    // The same for bytes already in memory.
    DescriptionLoadOutcome LoadFromBytes(const uint8_t* bytes, std::size_t size);
    // true when the file was loaded.
    bool LoadDeviceDescription(const std::filesystem::path& path) { return Load(path).Loaded(); }

    // Counts, flags and model properties. GetDeviceFamily takes a DeviceFamilyKind.
    int32_t GetDeviceFamily(int kind, std::string_view firmwareFileName) const;
    int32_t GetDeviceGeneration() const { return fields_.deviceGeneration; }
    int32_t GetCrossoverResolution() const;
    int32_t GetMinEqQ() const { return fields_.minEqQ; }
    int32_t HasNinthDelay() const { return fields_.ninthDelay; }
    int32_t HasVariablePhase(int channel) const;
    uint32_t HasSecondEqBlock(int channel) const;
    int32_t IsSubwooferCapable(int channel) const;
    int32_t HasDeviceConfiguration() const { return fields_.configurationFlag; }
    int32_t GetBrandVariant() const { return fields_.brandVariant; }
    int32_t GetInputCount() const { return fields_.inputCount; }
    int32_t GetOpticalInputCount() const { return fields_.opticalInputCount; }
    int32_t GetChannelCount() const { return fields_.channelCount; }
    int32_t GetMixerChannelCount() const { return fields_.mixerChannelCount; }
    int32_t GetLoopChannelCount() const { return fields_.loopChannelCount; }
    uint32_t GetHighpassStage3Address() const;
    uint32_t GetLowpassStage3Address() const;
    // The channel's name (8-bit text): its 30 bytes up to the first zero byte.
    std::string GetChannelName(int channel) const;

    // Routing: a selector has 2·optical + analog + 1 words (at most 11); the
    // code of a source is the position of its 1.0 word, or -1 when the source
    // or its code lies outside the selector.
    int32_t GetRoutingSelectorSize() const;
    int32_t GetRoutingCode(int source) const;

    // Crossover resolution of a setting file: 1 to 4 overrides the
    // description's for as long as that setting is loaded; any other value
    // brings back the description's own. Loading a description drops it.
    void ApplySettingFileCrossoverResolution(int32_t n);
    int32_t GetDescriptionCrossoverResolution() const { return fields_.crossoverResolution; }

    // The address map. An index outside the table gives an entry with address
    // 0, which no sender sends.
    DspAddress GetLevelMeterAddress(int channel) const;
    DspAddress GetEqBypassSwitchAddress(int channel) const;
    DspAddress GetEqBypassWordAddress() const { return fields_.eqBypassWord; }
    DspAddress GetFilterStageAddress(int stage, int channel) const;
    DspAddress GetMuteAddress(int channel) const;
    DspAddress GetPolarityAddress(int channel) const;
    DspAddress GetDelayAddress(int index) const; // 0..8, 8 the ninth delay
    DspAddress GetGainAddress(int channel) const;
    DspAddress GetEqBlockAddress(int channel, int block) const; // block 0: bands 0-14, 1: bands 15-29
    DspAddress GetRoutingSelectorAddress(int channel, int slot) const;
    DspAddress GetPhaseAllPassAddress(int channel) const;
    DspAddress GetMasterVolumeSwitchAddress() const { return fields_.masterVolumeSwitch; }
    DspAddress GetSubwooferVolumeSwitchAddress(int channel) const;
    DspAddress GetMixerGainAddress(int channel) const;
    DspAddress GetLevelMeterSelectorAddress() const { return fields_.levelMeterSelector; }
    DspAddress GetDetectorEnvelopeAddress(int envelope) const;
    DspAddress GetDeviceConfigurationAddress(int entry) const;

    const DescriptionFields& Fields() const { return fields_; }

private:
    DescriptionFields fields_;
    int32_t crossoverResolutionOverride_ = 0; // 0: none
};

} // namespace settingmodel
