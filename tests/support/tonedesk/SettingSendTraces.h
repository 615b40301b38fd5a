#pragma once
// What the DSP tool sends for a whole setting, recorded from a setting model of the
// test's own over the same description and firmware (with the device configuration
// and routing defaults the program adds), and a check that a processor's DSP memory
// holds what such a trace leaves behind.
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/testing/RecordingDspSink.h"
#include "simulator/ProcessorMemories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace settingmodel {
class DeviceConfiguration;
class SettingModel;
} // namespace settingmodel

namespace testsupport {

// What `change` makes a setting model send when it starts from this model's setting: the
// change runs on a copy over the same description and firmware, the model is not touched.
std::vector<settingmodel::RecordedDspWrite> WritesOfChange(
    const settingmodel::SettingModel& model, const std::function<void(settingmodel::SettingModel&)>& change);

// The default setting (Reset, and the hand-over when the stored setting is not used):
// every gain 80 dB lower, then the default model's whole-setting send.
std::vector<settingmodel::RecordedDspWrite> DefaultSettingTrace(const settingmodel::DeviceDescription& description,
                                                                const std::string& firmwareFileName);

// A memory slot's setting file: every gain 10 dB lower, then the loaded setting's
// whole-setting send.
std::vector<settingmodel::RecordedDspWrite> SettingFileTrace(const settingmodel::DeviceDescription& description,
                                                             const std::string& firmwareFileName,
                                                             const std::filesystem::path& settingFile);

// What a whole-setting send of the model's current state writes, with this device
// configuration: the send runs on a copy, the model is not touched.
std::vector<settingmodel::RecordedDspWrite> WholeSettingTrace(const settingmodel::SettingModel& model,
                                                              const settingmodel::DeviceConfiguration& configuration);

// A setting file read, as the DSP tool reads it, into a copy of this model and its
// device configuration (what a file does not hold, such as the selected channel, stays
// as the model has it): whether it loaded, the file the copy would save again and the
// words its whole-setting send writes.
struct ReloadedSetting {
    bool loaded = false;
    std::string problem;
    std::vector<uint8_t> savedAgain;
    std::vector<settingmodel::RecordedDspWrite> trace;
};
ReloadedSetting ReloadSettingFile(const settingmodel::SettingModel& model,
                                  const settingmodel::DeviceConfiguration& configuration,
                                  const std::filesystem::path& settingFile);

// Both traces leave the same bytes in every word either of them writes.
::testing::AssertionResult LeaveTheSameWords(const std::vector<settingmodel::RecordedDspWrite>& expected,
                                             const std::vector<settingmodel::RecordedDspWrite>& actual);

// Every DSP word that the trace writes holds, in the processor's memory, the bytes
// of the trace's last write to it. Words the trace never writes are not looked at.
::testing::AssertionResult HoldsWhatTheTraceLeaves(const sim::ProcessorMemories& processor,
                                                  const std::vector<settingmodel::RecordedDspWrite>& trace);

} // namespace testsupport
