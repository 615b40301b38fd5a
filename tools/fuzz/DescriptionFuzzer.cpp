// libFuzzer target for the description reader: any bytes, as a file or in
// memory, over the initial description and over a loaded one. The reader must
// never read out of bounds, and what it accepts must keep every count inside
// the tables it bounds. Built by tools/fuzz-description; the replay test runs
// the same checks over the seed files.
#include "tools/fuzz/DescriptionFuzzer.h"

#include "settingmodel/DescriptionFile.h"
#include "settingmodel/DescriptionLookup.h"
#include "settingmodel/DeviceDescription.h"
#include "tools/fuzz/BrokenRules.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

void CheckInvariants(const settingmodel::DeviceDescription& d, fuzzcheck::BrokenRules& rules)
{
    rules.Require(d.GetLoopChannelCount() >= 0 && d.GetLoopChannelCount() <= 8, "count of channels to loop over");
    rules.Require(d.GetMixerChannelCount() >= 0 && d.GetMixerChannelCount() <= 8, "mixer channel count");
    rules.Require(d.GetChannelCount() >= 0 && d.GetChannelCount() <= 9, "channel count");
    rules.Require(d.GetInputCount() >= 0 && d.GetInputCount() <= 8, "input count");
    rules.Require(d.GetOpticalInputCount() >= 0, "optical input count");
    rules.Require(d.GetRoutingSelectorSize() >= 1 && d.GetRoutingSelectorSize() <= 11, "selector size");
    rules.Require(d.GetCrossoverResolution() >= 1 && d.GetCrossoverResolution() <= 1000, "crossover resolution");
    rules.Require(d.GetBrandVariant() >= 1 && d.GetBrandVariant() <= 3, "brand variant");
    for (int source = -2; source < 14; ++source) {
        const int code = d.GetRoutingCode(source);
        rules.Require(code == -1 || (code >= 0 && code < d.GetRoutingSelectorSize()),
                      "routing code of source " + std::to_string(source));
    }
}

// Reads every accessor over indices inside and outside the tables.
unsigned TouchAccessors(const settingmodel::DeviceDescription& d, fuzzcheck::BrokenRules& rules)
{
    unsigned sum = 0;
    for (int i = -3; i < 40; ++i) {
        sum += d.GetLevelMeterAddress(i).address + d.GetEqBypassSwitchAddress(i).address;
        for (int stage = -1; stage < 10; ++stage)
            sum += d.GetFilterStageAddress(stage, i).address;
        sum += d.GetMuteAddress(i).address + d.GetPolarityAddress(i).address + d.GetDelayAddress(i).address;
        sum += d.GetGainAddress(i).address + d.GetEqBlockAddress(i, i % 3).address;
        sum += d.GetRoutingSelectorAddress(i, i % 5).address + d.GetPhaseAllPassAddress(i).address;
        sum += d.GetSubwooferVolumeSwitchAddress(i).address + d.GetMixerGainAddress(i).address;
        sum += d.GetDetectorEnvelopeAddress(i).address + d.GetDeviceConfigurationAddress(i).address;
        sum += unsigned(d.HasVariablePhase(i)) + unsigned(d.IsSubwooferCapable(i)) + d.HasSecondEqBlock(i);
        sum += unsigned(d.GetChannelName(i).size());
        rules.Require(d.GetChannelName(i).size() <= 30, "length of channel name " + std::to_string(i));
    }
    for (int kind = 0; kind < 5; ++kind)
        sum += unsigned(d.GetDeviceFamily(kind, "PELTA.VQ1"));
    sum += d.GetHighpassStage3Address() + d.GetLowpassStage3Address();
    return sum;
}

// One scratch file per process, removed when the process ends.
struct ScratchFile {
    std::string path = "/tmp/description-fuzz-" + std::to_string(getpid()) + ".ZEL";
    ~ScratchFile() { std::remove(path.c_str()); }
};

} // namespace

namespace descriptionfuzz {

std::vector<std::string> BrokenRules(const uint8_t* data, size_t size)
{
    using settingmodel::DeviceDescription;
    fuzzcheck::BrokenRules rules;

    // In memory, over the initial description.
    rules.SetContext("over the initial description: ");
    DeviceDescription fresh;
    const auto before = fresh.Fields();
    const auto outcome = fresh.LoadFromBytes(data, size);
    if (!outcome.Loaded())
        rules.Require(fresh.Fields() == before, "a refused file changed the description");
    rules.Require(outcome.bytesUsed <= settingmodel::kDescriptionFileSize, "bytes used");
    CheckInvariants(fresh, rules);
    volatile unsigned sink = TouchAccessors(fresh, rules);

    // The fields written back read as the same fields.
    const auto image = settingmodel::EncodeDescriptionFile(fresh.Fields());
    rules.Require(settingmodel::DecodeDescriptionFile(image) == fresh.Fields(), "round trip");
    rules.SetContext("over a loaded description: ");

    // Over a description already loaded: a short file mixes with it.
    DeviceDescription twice;
    twice.LoadFromBytes(image.data(), image.size());
    twice.ApplySettingFileCrossoverResolution(size > 0 ? data[0] % 6 : 0);
    twice.LoadFromBytes(data, size);
    CheckInvariants(twice, rules);
    sink = sink + TouchAccessors(twice, rules);
    rules.SetContext("");

    // As a file, the way identification reads it.
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        DeviceDescription fromFile;
        const auto fileOutcome = fromFile.Load(path);
        rules.Require(fileOutcome.result == outcome.result, "file and memory disagree");
        rules.Require(fromFile.Fields() == fresh.Fields(), "file and memory give different fields");
    }

    // The first bytes as a firmware id: the file name stays a bare name.
    const std::string name = settingmodel::DescriptionFileName(
        std::string_view(reinterpret_cast<const char*>(data), size < 8 ? size : 8));
    rules.Require(name.empty() || (name.size() == 6 && name.find('/') == std::string::npos &&
                                   name.find('\0') == std::string::npos),
                  "file name");
    (void)sink;
    return rules.List();
}

} // namespace descriptionfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::AbortIfAnyBroken(descriptionfuzz::BrokenRules(data, size), "description fuzzer");
    return 0;
}
