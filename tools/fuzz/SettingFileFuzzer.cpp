// libFuzzer target for the setting-file reader: any bytes, in memory and as a
// file, loaded over a reset model of two very different descriptions, as a
// memory slot's file, and then sent whole. The reader must never read or write
// out of bounds; a refused file changes nothing and sends nothing; an accepted
// one leaves a setting that saves and loads again to the same bytes. Built by
// tools/fuzz-settingfile; the replay test runs the same checks over the
// fixtures and the kept inputs.
#include "tools/fuzz/SettingFileFuzzer.h"

#include "settingmodel/DescriptionFile.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/testing/RecordingDspSink.h"
#include "settingmodel/SettingFileLoad.h"
#include "tools/fuzz/BrokenRules.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using namespace settingmodel;

// The initial description, and a full one: family 2, generation 3, nine
// channels, every routing selector and configuration entry, N = 3.
DescriptionFields DescriptionVariant(int variant)
{
    DescriptionFields f = InitialDescriptionFields();
    if (variant == 0)
        return f;
    f.deviceFamily = 2;
    f.deviceGeneration = 3;
    f.channelCount = 9;
    f.loopChannelCount = 8;
    f.mixerChannelCount = 8;
    f.configurationFlag = 1;
    f.crossoverResolution = 3;
    uint32_t next = 0x100;
    for (auto& at : f.routingSelector)
        at = {next++, 0, {}};
    for (auto& at : f.deviceConfiguration)
        at = {next++, 1, {}};
    for (auto& at : f.gain)
        at = {next++, 0, {}};
    return f;
}

// Everything a load may change, as comparable bytes.
std::vector<uint8_t> State(const SettingModel& m, const DeviceConfiguration& c, const DeviceDescription& d)
{
    std::vector<uint8_t> state = EncodeSettingFile(m.Fields(), c, d.GetCrossoverResolution());
    const SettingFields& f = m.Fields();
    state.insert(state.end(), f.subwoofer.begin(), f.subwoofer.end());
    state.insert(state.end(), f.eqPreviousIndex.begin(), f.eqPreviousIndex.end());
    for (const ChannelInts* hz : {&f.highpass.hz, &f.lowpass.hz, &f.parametric.hz})
        for (int32_t v : *hz)
            state.push_back(uint8_t(v));
    state.push_back(c.GetConfigByte7());
    return state;
}

struct Setting {
    DeviceDescription description;
    RecordingDspSink sink;
    SettingModel model{description, sink};
    DeviceConfiguration configuration;

    explicit Setting(int variant)
    {
        const DescriptionImage image = EncodeDescriptionFile(DescriptionVariant(variant));
        // The harness's own description, not the input: a failure here is a broken fuzzer.
        if (!description.LoadFromBytes(image.data(), image.size()).Loaded())
            throw std::logic_error("setting file fuzzer: the test description does not load");
        model.SetFirmwareFileName(variant == 0 ? "CORVA.VQ1" : "PELTA.VQ1");
        SettingModelHooks hooks;
        AddDeviceConfigurationHooks(hooks, configuration);
        // No device link and no configuration panel here: nothing to clear, and the
        // reset's default routing and roles are the model's own.
        hooks.clearStoredSettingLoaded = [] {};
        hooks.resetRoutingAndRoles = [](SettingModel&) {};
        if (!hooks.UnwiredHooks().empty())
            throw std::logic_error("setting file fuzzer: a hook of the model is not wired");
        model.SetHooks(hooks);
        model.ResetSettingModel();
    }
    SettingFileTarget Target() { return {model, description, configuration, {}}; }
};

// One scratch file per process, removed when the process ends.
struct ScratchFile {
    std::string path = "/tmp/settingfile-fuzz-" + std::to_string(getpid()) + ".vqp";
    ~ScratchFile() { std::remove(path.c_str()); }
};

void WriteScratch(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        throw std::runtime_error("setting file fuzzer: cannot write " + path);
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The checks for one description variant.
void CheckOver(int variant, const uint8_t* data, size_t size, const std::string& scratchPath,
               fuzzcheck::BrokenRules& rules)
{
    Setting s(variant);
    const std::vector<uint8_t> before = State(s.model, s.configuration, s.description);
    const SettingFileLoadOutcome outcome = LoadSettingFileBytes(s.Target(), data, size);
    rules.Require(s.sink.writes.empty(), "a load sent something");
    if (!outcome.Loaded()) {
        rules.Require(State(s.model, s.configuration, s.description) == before, "a refused file changed the setting");
        rules.Require(!outcome.problem.empty(), "a refusal without a reason");
    } else {
        rules.Require(size >= (outcome.form == SettingFileForm::Current ? kSettingFileSize : kOlderSettingFileSize),
                      "a short file was loaded");
        const SettingFields& f = s.model.Fields();
        rules.Require(f.linkMask == 1u << unsigned(f.selectedChannel),
                      "the link mask holds more than the selected channel after a load");
        rules.Require(f.eqFrequencySteps > 0, "equaliser steps not positive after a load");
        rules.Require(f.eqQ[0] != 0, "equaliser Q of band 0 left 0 (its default not applied)");
        const int32_t n = s.description.GetCrossoverResolution();
        rules.Require(n == s.description.GetDescriptionCrossoverResolution() || (n >= 1 && n <= 4),
                      "crossover N neither the description's nor 1 to 4");
        // Sent whole: every write inside one request.
        s.model.SendAllSettings();
        for (const auto& w : s.sink.writes)
            rules.Require(!w.bytes.empty() && w.bytes.size() <= 255 && w.bytes.size() % 4 == 0 && w.address != 0,
                          "a write no request can carry");
        // Saved and loaded again: the same stored bytes. One case differs
        // on purpose: an older file whose roles pass the older form's
        // marker test (word 17 0xBA99) but not the current form's (0x4567
        // in word 16 or 17) is converted when its current-form copy is
        // loaded; from then on the roles carry both markers.
        std::vector<uint8_t> saved = EncodeSetting(s.Target());
        const bool convertedLater = outcome.form == SettingFileForm::Older &&
                                    f.inputRoles[kInputRoleMarkerBWord] != kInputRoleMarkerA &&
                                    f.inputRoles[kInputRoleMarkerAWord] != kInputRoleMarkerA;
        Setting again(variant);
        if (rules.Require(LoadSettingFileBytes(again.Target(), saved.data(), saved.size()).Loaded(),
                          "its own saved bytes refused on the reload")) {
            if (convertedLater) {
                rules.Require(again.model.Fields().inputRoles[kInputRoleMarkerAWord] == kInputRoleMarkerA,
                              "roles not converted on the reload");
                saved = EncodeSetting(again.Target());
                Setting third(variant);
                if (rules.Require(LoadSettingFileBytes(third.Target(), saved.data(), saved.size()).Loaded(),
                                  "its own saved bytes refused on the second reload"))
                    rules.Require(EncodeSetting(third.Target()) == saved,
                                  "save, load, save differ after the conversion");
            } else {
                rules.Require(EncodeSetting(again.Target()) == saved, "save, load, save differ");
            }
        }
    }

    // The same bytes as a file, and as a memory slot's file.
    Setting fromFile(variant);
    const SettingFileLoadOutcome fileOutcome = LoadSettingFile(fromFile.Target(), scratchPath);
    rules.Require(fileOutcome.result == outcome.result, "file and memory disagree");
    Setting slot(variant);
    MemorySlots slots;
    slots.SetSlotFile(1, scratchPath);
    const std::vector<uint8_t> slotBefore = State(slot.model, slot.configuration, slot.description);
    const SettingFileLoadOutcome slotOutcome = slots.LoadMemorySlot(1, slot.Target());
    rules.Require(slotOutcome.result == outcome.result, "slot and memory disagree");
    if (!slotOutcome.Loaded()) {
        rules.Require(slot.sink.writes.empty(), "a refused slot file lowered the gains");
        rules.Require(State(slot.model, slot.configuration, slot.description) == slotBefore,
                      "a refused slot changed the setting");
    } else {
        rules.Require(!slot.sink.writes.empty() && slot.sink.writes.front().flags == kNeverSuperseded,
                      "an accepted slot file did not lower the gains first");
    }
}

} // namespace

namespace settingfilefuzz {

std::vector<std::string> BrokenRules(const uint8_t* data, size_t size)
{
    static const ScratchFile scratch;
    WriteScratch(scratch.path, data, size);
    fuzzcheck::BrokenRules rules;
    for (int variant = 0; variant < 2; ++variant) {
        rules.SetContext(variant == 0 ? "over the initial description: " : "over the full description: ");
        CheckOver(variant, data, size, scratch.path, rules);
    }
    return rules.List();
}

} // namespace settingfilefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::AbortIfAnyBroken(settingfilefuzz::BrokenRules(data, size), "setting file fuzzer");
    return 0;
}
