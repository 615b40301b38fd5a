// The whole-setting send on sample descriptions of the three families: the
// exact sequence of writes is kept as a golden trace under golden/, and the
// order of its parameters is checked against the order the processor
// expects, built here from that order alone.
//
// To regenerate the traces after an intended change:
//   VELTRONA_UPDATE_GOLDEN=1 build/tests/model/model_test --gtest_filter='WholeSettingGolden*'
// then review the diff (git diff tests/model/golden) before committing it.
#include "ModelTestSupport.h"

#include "settingmodel/DeviceConfigurationHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace modeltest {
namespace {

struct GoldenCase {
    const char* sampleId;
    const char* firmwareFileName;
};

const GoldenCase kGoldenCases[] = {
    {"I6", "CORVA.VQ1"}, // family 0, optical inputs
    {"B6", "ORVL.VQ1"},  // family 1, channels 5-7 with one equaliser block (even bands)
    {"G6", "KV22.VQ1"},  // family 2, channel 4 with one block
    {"A6", "KV20.VQ1"},  // family 0, generation 0, parametric filters, one block on channel 5
};

// A setting that differs from the reset one in every group, the same for
// every model (entries a model lacks are simply not sent).
void ApplyScenario(SettingModel& m)
{
    const int inputs = std::max(1, int(m.Description().GetInputCount()));
    for (int c = 0; c < kTableChannels; ++c) {
        m.SetRoutingSource(4 * c, c % inputs + 1, false);
        m.MutableFields().gain[std::size_t(c)] = -c;
        m.MutableFields().delay[std::size_t(c)] = 10 * c;
    }
    m.SetRoutingSource(4 * 1 + 1, 2, false);
    m.MutableFields().delay[8] = 33;
    m.MutableFields().phase[1] = 1;
    m.MutableFields().phase[4] = 3; // channel 4 is the subwoofer: all-pass step 3
    m.MutableFields().mute[2] = 1;

    SettingFields& f = m.MutableFields();
    f.highpass.type[0] = 1, f.highpass.slope[0] = -2, f.highpass.frequency[0] = 100;
    f.lowpass.type[0] = 3, f.lowpass.slope[0] = -5, f.lowpass.frequency[0] = 200;
    f.highpass.type[3] = 2, f.highpass.slope[3] = -3, f.highpass.frequency[3] = 60;
    f.lowpass.type[4] = 4, f.lowpass.slope[4] = -2, f.lowpass.frequency[4] = 80; // Hz flag: 80 Hz
    f.highpass.type[5] = 5, f.highpass.q[5] = 7, f.highpass.frequency[5] = 90;
    f.lowpass.bypass[1] = 1, f.lowpass.type[1] = 1, f.lowpass.slope[1] = -4;
    f.parametric.gain[1] = -6, f.parametric.frequency[1] = 120, f.parametric.q[1] = 20;
    f.eqGain[std::size_t(EqElement(10, 0))] = 3;
    f.eqGain[std::size_t(EqElement(16, 6))] = -4;
    f.eqQ[std::size_t(EqElement(16, 6))] = 20;
    m.SetMasterVolumeSource(1);
    m.SetSubwooferVolumeControl(1);
}

// Device-configuration values other than the defaults, the same for every model.
void ApplyConfigurationScenario(DeviceConfiguration& c)
{
    c.SetPowerSaveTime(90);
    c.SetReleaseTime(3);
    c.SetAuxGain(8);
    c.SetDetectionSensitivity(10);
    c.SetRearAttenuation(20);
    c.SetControl2(1);
    c.SetModeSwitch(1);
    c.SetRemoteControl(1);
    c.SetRemoteControlB(1);
    c.SetImpedance(1);
    c.SetAuxMode(1);
    c.SetDetectionMode(1);
}

// A sample's model with its device configuration hooked in (the whole send
// ends with it), reset, then both scenarios.
struct WholeSettingFixture {
    ModelFixture fx;
    DeviceConfiguration configuration;

    explicit WholeSettingFixture(const GoldenCase& gc) : fx(gc.sampleId, gc.firmwareFileName)
    {
        SettingModelHooks hooks;
        AddDeviceConfigurationHooks(hooks, configuration);
        fx.model->SetHooks(hooks);
        fx.model->ResetSettingModel();
        ApplyScenario(*fx.model);
        ApplyConfigurationScenario(configuration);
    }
};

std::string TraceText(const ModelFixture& fx, const GoldenCase& gc)
{
    const AddressBook book = fx.Book();
    std::ostringstream text;
    text << "# SendAllSettings on " << gc.sampleId << ".ZEL (" << gc.firmwareFileName
         << "): ResetSettingModel, then the scenarios of WholeSettingGoldenTest.cpp.\n"
         << "# kind flags chip address bytes parameter: words (hex, most significant byte first)\n";
    for (const auto& w : fx.sink.writes) {
        char head[64];
        std::snprintf(head, sizeof head, "write 0x%02X %u 0x%04X %3zu ", unsigned(w.flags), unsigned(w.chip),
                      unsigned(w.address), w.bytes.size());
        text << head << book.Name(w.chip, w.address) << ":";
        for (DspWord word : Words(w))
            text << ' ' << HexWord(word);
        text << '\n';
    }
    return text.str();
}

std::filesystem::path GoldenPath(const GoldenCase& gc)
{
    return std::filesystem::path(VELTRONA_SOURCE_DIR) / "tests/model/golden" / (std::string(gc.sampleId) + ".trace");
}

// The parameters of the whole-setting send, in the order the processor
// expects them, from the description alone: equaliser, routing, mutes,
// phases, delays, crossovers and parametric filters, gains, master volume,
// subwoofer volume, device configuration.
std::vector<std::string> ExpectedOrder(const DeviceDescription& d, const SettingModel& m,
                                       const DeviceConfiguration& configuration)
{
    const DescriptionFields& f = d.Fields();
    const int loop = m.LoopChannelCount();
    std::vector<std::string> names;
    auto add = [&](const DspAddress& at, const std::string& name) {
        if (at.Exists())
            names.push_back(name);
    };
    auto idx = [](const std::string& base, int i) { return base + "[" + std::to_string(i) + "]"; };
    const int family = f.deviceFamily;
    for (int c = 0; c < loop; ++c) {
        const DspAddress block1 = f.eqBlock[std::size_t(2 * c)];
        const DspAddress block2 = f.eqBlock[std::size_t(2 * c + 1)];
        const std::string b1 = "eqBlock[" + std::to_string(2 * c) + "]";
        const std::string b2 = "eqBlock[" + std::to_string(2 * c + 1) + "]";
        if ((family == 1 || family == 2) && !block2.Exists() && !m.IsSubwooferChannel(c)) {
            for (int b = 0; b < 30; b += 2)
                add(block1, b1 + ".band " + std::to_string(b < 15 ? b : b - 15));
        } else {
            add(block1, b1 + ".band 0");
            add(block1, b1 + ".band 10");
            add(block2, b2 + ".band 0");
            add(block2, b2 + ".band 10");
        }
    }
    for (int c = 0; c < loop; ++c) {
        for (int s = 0; s < 4; ++s)
            add(f.routingSelector[std::size_t(4 * c + s)], idx("routing", 4 * c + s));
        add(f.mixerGain[std::size_t(c)], idx("mixerGain", c));
    }
    for (int c = 0; c < loop; ++c)
        add(f.mute[std::size_t(c)], idx("mute", c));
    for (int c = 0; c < loop; ++c) {
        if (m.IsSubwooferChannel(c)) {
            add(f.phaseAllPass[std::size_t(c)], idx("phaseAllPass", c));
            add(f.polarity[std::size_t(c)], idx("polarity", c));
        } else {
            add(f.polarity[std::size_t(c)], idx("polarity", c));
            add(f.phaseAllPass[std::size_t(c)], idx("phaseAllPass", c));
        }
    }
    for (int c = 0; c < loop; ++c)
        add(f.delay[std::size_t(c)], idx("delay", c));
    add(f.delay[8], "delay[8]");
    for (int c = 0; c < loop; ++c) {
        for (int k = 0; k < 3; ++k)
            add(f.highpassBiquad[std::size_t(k)][std::size_t(c)], idx("hpBiquad" + std::to_string(k + 1), c));
        add(f.highpassFirstOrder[std::size_t(c)], idx("hp1st", c));
        for (int k = 0; k < 3; ++k)
            add(f.lowpassBiquad[std::size_t(k)][std::size_t(c)], idx("lpBiquad" + std::to_string(k + 1), c));
        add(f.lowpassFirstOrder[std::size_t(c)], idx("lp1st", c));
        add(f.parametric[std::size_t(c)], idx("parametric", c));
    }
    for (int c = 0; c < loop; ++c)
        add(f.gain[std::size_t(c)], idx("gain", c));
    if (f.masterVolumeSwitch.Exists()) {
        names.push_back("masterVolumeSwitch");
        names.push_back("masterVolumeSwitch+1");
        names.push_back("masterVolumeSwitch+2");
    }
    for (int c = 0; c < loop; ++c) {
        if (f.subwooferVolumeSwitch[std::size_t(c)].Exists()) {
            names.push_back(idx("subwooferVolumeSwitch", c));
            names.push_back(idx("subwooferVolumeSwitch", c) + "+1");
        }
    }
    // The device configuration: power save, the two knobs (each preceded on
    // families 1 and 2 by the control assignment, when one applies), the mode
    // switch, release time, sensitivity, the on/off words of the last channels,
    // then by family the rest.
    auto config = [&](int e) { add(f.deviceConfiguration[std::size_t(e)], idx("deviceConfiguration", e)); };
    config(0);
    config(1);
    if (family != 0) {
        const int c1 = configuration.GetControl1(), c2 = configuration.GetControl2();
        const bool assignment = c1 == 0 || c2 == 2 || c2 == 1 || c1 == 2;
        if (assignment)
            config(17);
        config(7);
        if (assignment)
            config(17);
        config(8);
    } else {
        config(7);
        config(3);
        config(4);
    }
    config(9);
    config(13);
    config(12);
    if (family != 0) {
        config(15);
        config(16);
        if (family == 2) {
            config(3);
            config(4);
        }
        for (int e : {2, 6, 5, 14, 10})
            config(e);
        if (f.deviceConfiguration[10].Exists())
            names.push_back("deviceConfiguration[10]+1");
        config(11);
    } else {
        config(17);
        config(14);
    }
    return names;
}

TEST(WholeSettingGolden, OrderFollowsTheProcessorsOrder)
{
    for (const GoldenCase& gc : kGoldenCases) {
        SCOPED_TRACE(gc.sampleId);
        WholeSettingFixture whole(gc);
        ModelFixture& fx = whole.fx;
        fx.model->SendAllSettings();
        EXPECT_EQ(fx.WrittenNames(), ExpectedOrder(fx.description, *fx.model, whole.configuration));
    }
}

TEST(WholeSettingGolden, TraceEqualsTheReviewedGoldenFile)
{
    const bool update = std::getenv("VELTRONA_UPDATE_GOLDEN") != nullptr;
    for (const GoldenCase& gc : kGoldenCases) {
        SCOPED_TRACE(gc.sampleId);
        WholeSettingFixture whole(gc);
        ModelFixture& fx = whole.fx;
        fx.model->SendAllSettings();
        const std::string trace = TraceText(fx, gc);
        const auto path = GoldenPath(gc);
        if (update) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << trace;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden trace " << path << " (see the top of this file to make one)";
        const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (trace == golden)
            continue;
        // Point at the first differing line.
        std::istringstream a(trace), b(golden);
        std::string la, lb;
        int line = 0;
        while (true) {
            const bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
            ++line;
            if (!ga && !gb)
                break;
            if (la != lb || ga != gb) {
                ADD_FAILURE() << path.filename() << " line " << line << "\n  sent:   " << la << "\n  golden: " << lb;
                break;
            }
        }
    }
}

TEST(WholeSettingGolden, DeviceConfigurationHookComesLast)
{
    ModelFixture fx("B6", "ORVL.VQ1");
    std::size_t writesBeforeHook = 0;
    SettingModelHooks hooks;
    hooks.sendDeviceConfiguration = [&](SettingModel&) { writesBeforeHook = fx.sink.writes.size(); };
    fx.model->SetHooks(hooks);
    fx.model->SendAllSettings();
    EXPECT_GT(writesBeforeHook, 0u);
    EXPECT_EQ(writesBeforeHook, fx.sink.writes.size());
}

} // namespace
} // namespace modeltest
