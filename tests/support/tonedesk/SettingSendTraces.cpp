#include "support/tonedesk/SettingSendTraces.h"

#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingFileLoad.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/testing/NoOpModelHooks.h"

#include <cstdio>
#include <map>
#include <utility>

namespace testsupport {

namespace {

// A setting model of its own, wired as the program wires its model.
struct TracingModel {
    TracingModel(const settingmodel::DeviceDescription& description, const std::string& firmwareFileName)
        : scratch(description), model(scratch, sink)
    {
        model.SetFirmwareFileName(firmwareFileName);
        settingmodel::SettingModelHooks hooks;
        hooks.resetRoutingAndRoles = [](settingmodel::SettingModel& m) {
            settingmodel::ResetRoutingAndRoles(m, false);
        };
        settingmodel::AddDeviceConfigurationHooks(hooks, configuration);
        hooks.clearStoredSettingLoaded = [] {}; // no stored-setting flag here
        model.SetHooks(std::move(hooks));
        model.ResetSettingModel();
        sink.writes.clear();
    }

    // A setting file may override the description's crossover resolution: a copy of it.
    settingmodel::DeviceDescription scratch;
    settingmodel::RecordingDspSink sink;
    settingmodel::DeviceConfiguration configuration;
    settingmodel::SettingModel model;
};

} // namespace

std::vector<settingmodel::RecordedDspWrite> WritesOfChange(
    const settingmodel::SettingModel& model, const std::function<void(settingmodel::SettingModel&)>& change)
{
    settingmodel::RecordingDspSink sink;
    settingmodel::SettingModel copy(model.Description(), sink);
    copy.SetFirmwareFileName(model.FirmwareFileName());
    copy.MutableFields() = model.Fields();
    // The copy reaches nothing of the program: what its hooks would send is not its change's.
    copy.SetHooks(settingmodel::NoOpModelHooks());
    change(copy);
    return sink.writes;
}

std::vector<settingmodel::RecordedDspWrite> DefaultSettingTrace(const settingmodel::DeviceDescription& description,
                                                                const std::string& firmwareFileName)
{
    TracingModel tracing(description, firmwareFileName);
    tracing.model.SendAllGainsOffset(80);
    tracing.model.ResetSettingModel();
    tracing.model.SendAllSettings();
    return tracing.sink.writes;
}

std::vector<settingmodel::RecordedDspWrite> SettingFileTrace(const settingmodel::DeviceDescription& description,
                                                             const std::string& firmwareFileName,
                                                             const std::filesystem::path& settingFile)
{
    TracingModel tracing(description, firmwareFileName);
    tracing.model.SendAllGainsOffset(10);
    const settingmodel::SettingFileTarget target{tracing.model, tracing.scratch, tracing.configuration, {}};
    if (!settingmodel::LoadSettingFile(target, settingFile).Loaded())
        ADD_FAILURE() << settingFile << " is no setting file";
    tracing.model.SendAllSettings();
    return tracing.sink.writes;
}

::testing::AssertionResult HoldsWhatTheTraceLeaves(const sim::ProcessorMemories& processor,
                                                  const std::vector<settingmodel::RecordedDspWrite>& trace)
{
    // The last bytes written to each word, in the order the trace reaches them.
    std::map<std::pair<uint8_t, uint16_t>, std::vector<uint8_t>> words;
    for (const auto& write : trace) {
        for (std::size_t offset = 0; offset + 4 <= write.bytes.size(); offset += 4) {
            const auto word = std::make_pair(write.chip, uint16_t(write.address + offset / 4));
            words[word].assign(write.bytes.begin() + std::ptrdiff_t(offset),
                               write.bytes.begin() + std::ptrdiff_t(offset + 4));
        }
    }
    int wrong = 0;
    std::string report;
    for (const auto& [word, bytes] : words) {
        const std::vector<uint8_t> held = processor.ReadDsp(word.first, word.second, 4);
        if (held == bytes)
            continue;
        if (++wrong <= 10) {
            char line[96];
            std::snprintf(line, sizeof line,
                          "\n  chip %u word 0x%04X: holds %02X %02X %02X %02X, expected %02X %02X %02X %02X",
                          unsigned(word.first), unsigned(word.second), held[0], held[1], held[2], held[3], bytes[0],
                          bytes[1], bytes[2], bytes[3]);
            report += line;
        }
    }
    if (words.empty())
        return ::testing::AssertionFailure() << "the trace writes nothing";
    if (wrong == 0)
        return ::testing::AssertionSuccess() << words.size() << " words as the trace leaves them";
    return ::testing::AssertionFailure() << wrong << " of " << words.size()
                                         << " words differ from what the trace leaves" << report;
}

} // namespace testsupport
