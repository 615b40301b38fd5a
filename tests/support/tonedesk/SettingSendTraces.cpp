/*
 * Runs setting models against a recording sink in place of a processor and compares the writes by
 * the words they leave behind. The tracing functions either build a TracingModel with its own
 * hooks and device configuration, or copy a caller's fields into a fresh model, so the caller's
 * model is only read. WordsLeft reduces a trace to the final four bytes of each chip and address.
 * Both assertions work on that reduction, so traces that send in another order, or write a word
 * repeatedly, still agree when they end in the same state.
 */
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
        // The hooks are set before this reset, so whatever it calls through them is already wired.
        model.ResetSettingModel();
        // Drops what the setup above sent, so a trace begins with the first write the caller
        // causes.
        sink.writes.clear();
    }

    // A setting file may override the description's crossover resolution: a copy of it.
    settingmodel::DeviceDescription scratch;
    settingmodel::RecordingDspSink sink;
    settingmodel::DeviceConfiguration configuration;
    // Declared last: scratch and sink, which its constructor takes, and configuration, which its
    // hooks are given, are then built before it and destroyed after it.
    settingmodel::SettingModel model;
};

using WordKey = std::pair<uint8_t, uint16_t>;

// The last bytes written to each word, in the order the trace reaches them.
std::map<WordKey, std::vector<uint8_t>> WordsLeft(const std::vector<settingmodel::RecordedDspWrite>& trace)
{
    // Being a map, it is sorted by chip and then address, so failure reports list words in that
    // order and not in the order of sending.
    std::map<WordKey, std::vector<uint8_t>> words;
    for (const auto& write : trace) {
        // Only whole words count: a write of 10 bytes gives the words at offsets 0 and 4, and its
        // last 2 bytes are left out.
        for (std::size_t offset = 0; offset + 4 <= write.bytes.size(); offset += 4) {
            // Addresses count words, not bytes: offset 8 of a write at 0x0100 belongs to word
            // 0x0102. The cast wraps past 0xFFFF to 0.
            const auto word = std::make_pair(write.chip, uint16_t(write.address + offset / 4));
            words[word].assign(write.bytes.begin() + std::ptrdiff_t(offset),
                               write.bytes.begin() + std::ptrdiff_t(offset + 4));
        }
    }
    return words;
}

// Describes one differing word on a line of its own. An empty vector on either side stands for a
// word that side never wrote and is printed as "(not written)".
std::string WordLine(const WordKey& word, const std::vector<uint8_t>& held, const std::vector<uint8_t>& expected)
{
    const auto hex = [](const std::vector<uint8_t>& bytes) {
        if (bytes.size() < 4)
            return std::string("(not written)");
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2], bytes[3]);
        return std::string(text);
    };
    char head[40];
    std::snprintf(head, sizeof head, "\n  chip %u word 0x%04X: ", unsigned(word.first), unsigned(word.second));
    return head + std::string("holds ") + hex(held) + ", expected " + hex(expected);
}

} // namespace

// No reset runs here: the copied fields are the state to be sent. The hooks work on a copy of the
// configuration, since the caller's is const.
std::vector<settingmodel::RecordedDspWrite> WholeSettingTrace(const settingmodel::SettingModel& model,
                                                              const settingmodel::DeviceConfiguration& configuration)
{
    settingmodel::RecordingDspSink sink;
    settingmodel::SettingModel copy(model.Description(), sink);
    copy.SetFirmwareFileName(model.FirmwareFileName());
    copy.MutableFields() = model.Fields();
    settingmodel::DeviceConfiguration configurationCopy = configuration;
    settingmodel::SettingModelHooks hooks;
    settingmodel::AddDeviceConfigurationHooks(hooks, configurationCopy);
    copy.SetHooks(std::move(hooks));
    copy.SendAllSettings();
    return sink.writes;
}

ReloadedSetting ReloadSettingFile(const settingmodel::SettingModel& model,
                                  const settingmodel::DeviceConfiguration& configuration,
                                  const std::filesystem::path& settingFile)
{
    TracingModel tracing(model.Description(), model.FirmwareFileName());
    // Replaces the defaults left by the constructor's reset before the file is read, so what the
    // file does not hold comes from the caller's model.
    tracing.model.MutableFields() = model.Fields();
    tracing.configuration = configuration;
    const settingmodel::SettingFileTarget target{tracing.model, tracing.scratch, tracing.configuration, {}};
    const settingmodel::SettingFileLoadOutcome outcome = settingmodel::LoadSettingFile(target, settingFile);
    ReloadedSetting reloaded;
    reloaded.loaded = outcome.Loaded();
    reloaded.problem = outcome.problem;
    // On failure only the problem is filled in; savedAgain and trace stay empty.
    if (!reloaded.loaded)
        return reloaded;
    // Encoded before the send, so the bytes show the state as the load left it.
    reloaded.savedAgain = settingmodel::EncodeSetting(target);
    tracing.model.SendAllSettings();
    // The sink was last cleared in the constructor, so anything the load itself sent would come
    // ahead of the whole-setting send.
    reloaded.trace = tracing.sink.writes;
    return reloaded;
}

::testing::AssertionResult LeaveTheSameWords(const std::vector<settingmodel::RecordedDspWrite>& expected,
                                             const std::vector<settingmodel::RecordedDspWrite>& actual)
{
    const auto want = WordsLeft(expected);
    const auto got = WordsLeft(actual);
    int wrong = 0;
    std::string report;
    const auto note = [&](const WordKey& word, const std::vector<uint8_t>& held, const std::vector<uint8_t>& bytes) {
        // Each difference is counted but only the first ten are described: with 300 differing
        // words the message says 300 and lists 10.
        if (++wrong <= 10)
            report += WordLine(word, held, bytes);
    };
    // Covers the words of the expected trace, including those the actual one lacks, which appear
    // with nothing held.
    for (const auto& [word, bytes] : want) {
        const auto it = got.find(word);
        const std::vector<uint8_t> held = it == got.end() ? std::vector<uint8_t>{} : it->second;
        if (held != bytes)
            note(word, held, bytes);
    }
    // Adds the words only the actual trace writes. Words in both were compared above, so none is
    // counted twice: with A and B expected and B and C written, A falls to the first loop and C to
    // this one.
    for (const auto& [word, bytes] : got)
        if (!want.contains(word))
            note(word, bytes, {});
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " words differ" << report;
}

// The change has to act on the model it is handed; writes it causes on another model do not reach
// this sink.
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
    // Unlike the reset in the constructor, this one comes after the sink was cleared, so whatever
    // it sends stays in the trace.
    tracing.model.ResetSettingModel();
    tracing.model.SendAllSettings();
    return tracing.sink.writes;
}

std::vector<settingmodel::RecordedDspWrite> SettingFileTrace(const settingmodel::DeviceDescription& description,
                                                             const std::string& firmwareFileName,
                                                             const std::filesystem::path& settingFile)
{
    TracingModel tracing(description, firmwareFileName);
    // Comes before the load, so the lowered gains are those of the default setting and not of the
    // file.
    tracing.model.SendAllGainsOffset(10);
    const settingmodel::SettingFileTarget target{tracing.model, tracing.scratch, tracing.configuration, {}};
    // Marks the test as failed without ending it: the send below still runs, with whatever the
    // model holds by then.
    if (!settingmodel::LoadSettingFile(target, settingFile).Loaded())
        ADD_FAILURE() << settingFile << " is no setting file";
    tracing.model.SendAllSettings();
    return tracing.sink.writes;
}

::testing::AssertionResult HoldsWhatTheTraceLeaves(const sim::ProcessorMemories& processor,
                                                  const std::vector<settingmodel::RecordedDspWrite>& trace)
{
    const auto words = WordsLeft(trace);
    int wrong = 0;
    std::string report;
    for (const auto& [word, bytes] : words) {
        const std::vector<uint8_t> held = processor.ReadDsp(word.first, word.second, 4);
        // The counter moves only when the bytes differ, because the comparison comes first in the
        // condition.
        if (held != bytes && ++wrong <= 10)
            report += WordLine(word, held, bytes);
    }
    // An empty trace has no mismatches and would otherwise pass without having checked anything.
    if (words.empty())
        return ::testing::AssertionFailure() << "the trace writes nothing";
    if (wrong == 0)
        return ::testing::AssertionSuccess() << words.size() << " words as the trace leaves them";
    return ::testing::AssertionFailure() << wrong << " of " << words.size()
                                         << " words differ from what the trace leaves" << report;
}

} // namespace testsupport
