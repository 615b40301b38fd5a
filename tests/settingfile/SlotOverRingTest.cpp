// A memory slot recalled end to end: the lowered gains and then the whole
// setting, device configuration included, go through the transfer ring and
// the real device link into the simulated processor's memory.
#include "../description/DescriptionTestSupport.h"
#include "../model/ModelRingSupport.h"

#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/MemorySlots.h"

#include <gtest/gtest.h>

#include <map>

namespace modeltest {
namespace {

using SlotOverRing = ModelOverRingFixture;

TEST_F(SlotOverRing, ARecalledSlotLandsInTheProcessorWithItsDeviceConfiguration)
{
    DeviceDescription sample;
    ASSERT_TRUE(sample.Load(SampleDescriptionPath("B6")).Loaded());
    testsupport::TemporaryFolder dir;
    const auto path = dir / "golf.vqp";
    {
        // The setting to recall, saved earlier.
        DeviceDescription d;
        ASSERT_TRUE(d.Load(SampleDescriptionPath("B6")).Loaded());
        RecordingDspSink unused;
        SettingModel saved(d, unused);
        saved.ResetSettingModel();
        DeviceConfiguration c;
        c.SetPowerSaveTime(120);
        c.SetAuxGain(10);
        for (int ch = 0; ch < 8; ++ch)
            saved.MutableFields().gain[std::size_t(ch)] = -ch;
        ASSERT_TRUE(SaveSettingFile({saved, d, c, {}}, path).saved);
    }

    Start(sample.Fields());
    DeviceConfiguration configuration;
    SettingModelHooks hooks;
    AddDeviceConfigurationHooks(hooks, configuration);
    model->SetHooks(hooks);
    model->SetFirmwareFileName("ORVL.VQ1");
    model->ResetSettingModel();
    model->MutableFields().gain.fill(3); // what the processor plays now
    model->SendAllGains();
    Drain();
    tee.copy.Clear();

    MemorySlots slots;
    slots.SetSlotFile(0, path.string());
    const SettingFileLoadOutcome outcome = slots.LoadMemorySlot(0, {*model, description, configuration, {}});
    ASSERT_TRUE(outcome.Loaded()) << outcome.problem;
    model->SendAllSettings();
    Drain();

    // First the present gains 10 dB lower, never superseded; the whole setting after them.
    const int loop = model->LoopChannelCount();
    const AddressBook book(description.Fields());
    ASSERT_GT(tee.copy.writes.size(), std::size_t(loop));
    for (int ch = 0; ch < loop; ++ch) {
        const auto& w = tee.copy.writes[std::size_t(ch)];
        EXPECT_EQ(book.Name(w.chip, w.address), "gain[" + std::to_string(ch) + "]");
        EXPECT_EQ(w.flags, kNeverSuperseded);
        EXPECT_EQ(Words(w).at(0), GainWord(-7.0));
    }
    EXPECT_EQ(book.Name(tee.copy.writes.back().chip, tee.copy.writes.back().address), "deviceConfiguration[11]")
        << "the device configuration ends the send";

    // The processor's memory holds the recalled setting.
    auto word = [&](const DspAddress& at, int k = 0) {
        const std::vector<uint8_t> b = Processor_().Memories().ReadDsp(at.block, uint16_t(at.WordAddress() + k), 4);
        return DspWord(b.at(0)) << 24 | DspWord(b.at(1)) << 16 | DspWord(b.at(2)) << 8 | b.at(3);
    };
    const DescriptionFields& f = description.Fields();
    for (int ch = 0; ch < loop; ++ch)
        EXPECT_EQ(word(f.gain[std::size_t(ch)]), GainWord(-ch)) << "gain " << ch;
    EXPECT_EQ(word(f.deviceConfiguration[1]), DspWord(120 * 48000)) << "power-save time";
    EXPECT_EQ(word(f.deviceConfiguration[10]), GainWord(4.0)) << "AUX gain";
    EXPECT_EQ(word(f.deviceConfiguration[10], 1), GainWord(4.0)) << "AUX gain, second word";
    EXPECT_EQ(Processor_().ViolationCount(), 0u);
}

} // namespace
} // namespace modeltest
