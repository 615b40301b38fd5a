// (d) of the invariant: the processor's master-volume and subwoofer-volume switches
// against what the volume toggles, the options window and the remote-control knobs
// show, read from the processor's DSP memory.
#include "AgreementBench.h"

#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/DspWord.h"

#include <algorithm>
#include <array>
#include <string>

namespace agreement {

namespace {

// The position of a switch of n words that the processor holds: the one word at 1.0
// while the others are 0; -1 for any other pattern.
int SwitchPosition(const sim::ProcessorMemories& memories, const settingmodel::DspAddress& at, int words)
{
    std::array<uint8_t, 4> open{}, closed{};
    settingmodel::PutWordBE(settingmodel::MuteWord(false), open.data());
    settingmodel::PutWordBE(settingmodel::MuteWord(true), closed.data());
    int position = -1;
    for (int k = 0; k < words; ++k) {
        const std::vector<uint8_t> word = memories.ReadDsp(at.block, uint16_t(at.WordAddress() + k), 4);
        if (std::equal(word.begin(), word.end(), open.begin())) {
            if (position >= 0)
                return -1;
            position = k;
        } else if (!std::equal(word.begin(), word.end(), closed.begin())) {
            return -1;
        }
    }
    return position;
}

} // namespace

::testing::AssertionResult AgreementBench::VolumeSwitchesFollowTheToggles()
{
    Settle();
    settingmodel::SettingModel& model = Model();
    const settingmodel::DeviceConfiguration& config = program->Configuration();
    const settingmodel::DeviceConfigurationContext context = settingmodel::ConfigurationContextOf(model);
    // What the toggles, the options window and the knobs show.
    uint8_t master = settingmodel::IsMasterVolumeRemote(context, config, model.GetMasterVolumeSource());
    uint8_t subwoofer = settingmodel::IsSubwooferVolumeRemote(context, config, model.GetSubwooferVolumeControl());
    std::string wrong;
    if (HasConfigPanel() && front_ == &Config()) {
        // The toggles in front are what the user reads.
        // The master toggle tells "Master Volume" from the rest only.
        if (Config().Kit.GetButtonState(Config().MasterVolumeToggle()) != 0)
            master = 1;
        else if (master == 1)
            master = 0;
        subwoofer = uint8_t(Config().Kit.GetButtonState(Config().SubwooferVolumeToggle()));
    }
    const sim::ProcessorMemories& memories = Processor().Memories();
    const settingmodel::DeviceDescription& d = model.Description();

    // The master-volume switch: "Master Volume" is its first position, none the second,
    // the tracked analog signal the third.
    if (const settingmodel::DspAddress at = d.GetMasterVolumeSwitchAddress(); at.Exists() && master <= 2) {
        constexpr int kPositionOfSource[3] = {1, 0, 2};
        const int held = SwitchPosition(memories, at, 3);
        if (held != kPositionOfSource[master])
            wrong += "\n  the master volume is shown as source " + std::to_string(master) +
                     ", the processor's master-volume switch is at position " + std::to_string(held);
    }
    // Each subwoofer channel's pair: (0, 1.0) "from the remote" while the subwoofer volume
    // is shown as remote; every other channel's pair (1.0, 0).
    for (int c = 0; c < model.LoopChannelCount(); ++c) {
        const settingmodel::DspAddress at = d.GetSubwooferVolumeSwitchAddress(c);
        if (!at.Exists())
            continue;
        const int expected = subwoofer != 0 && model.IsSubwooferChannel(c) ? 1 : 0;
        const int held = SwitchPosition(memories, at, 2);
        if (held != expected)
            wrong += "\n  the subwoofer volume is shown as " + std::string(subwoofer ? "remote" : "not remote") +
                     ", channel " + std::to_string(c) + "'s subwoofer-volume switch is at position " +
                     std::to_string(held);
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

} // namespace agreement
