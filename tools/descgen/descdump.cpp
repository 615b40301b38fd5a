// descdump: loads a description file the way the DSP tool does and prints
// what the accessors report, one "field index value" line each, for review
// and for the independent check in tests/description/check_descriptions.py.
#include "settingmodel/DeviceDescription.h"

#include <cstdio>
#include <string>

namespace {

// Flags come through here too: a bool converts to long and prints as 0 or 1.
void Int(const char* field, int index, long value)
{
    std::printf("%s %d %ld\n", field, index, value);
}

// Prints the address before the block. The casts give printf the unsigned int its formats expect.
void Addr(const char* field, int index, const settingmodel::DspAddress& a)
{
    std::printf("%s %d 0x%08X %u\n", field, index, unsigned(a.address), unsigned(a.block));
}

} // namespace

// Exit codes are 2 for wrong usage, 1 for a file that doesn't load and 0 for a full dump. Errors
// go to stderr, so stdout holds only field lines.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: descdump FILE.ZEL\n");
        return 2;
    }
    settingmodel::DeviceDescription d;
    const auto outcome = d.Load(argv[1]);
    // Stops before any field is printed, so a refused file never yields a dump of the
    // description's initial values.
    if (!outcome.Loaded()) {
        std::fprintf(stderr, "descdump: %s: %s (%s)\n", argv[1], settingmodel::ToString(outcome.result),
                     outcome.problem.c_str());
        return 1;
    }
    Int("ninthDelay", 0, d.HasNinthDelay());
    for (int c = 0; c < 8; ++c)
        Int("variablePhase", c, d.HasVariablePhase(c));
    Int("inputCount", 0, d.GetInputCount());
    Int("channelCount", 0, d.GetChannelCount());
    Int("opticalInputCount", 0, d.GetOpticalInputCount());
    Int("loopChannelCount", 0, d.GetLoopChannelCount());
    Int("configurationFlag", 0, d.HasDeviceConfiguration());
    Int("brandVariant", 0, d.GetBrandVariant());
    // Nine indices here, unlike the eight of the channel loops, because the mask has bits 0-8.
    for (int c = 0; c < 9; ++c)
        Int("subwooferCapable", c, d.IsSubwooferCapable(c));
    // Runs over eight channels whatever the loaded channel count is, so the entries of unused
    // channels show up as well.
    for (int c = 0; c < 8; ++c) {
        Addr("levelMeter", c, d.GetLevelMeterAddress(c));
        Addr("eqBypassSwitch", c, d.GetEqBypassSwitchAddress(c));
        // The stage goes into the field name and the channel into the index. The temporary string
        // lives until the call ends, so its c_str() is still valid inside Addr.
        for (int stage = 0; stage < settingmodel::kFilterStages; ++stage)
            Addr(("filterStage" + std::to_string(stage)).c_str(), c, d.GetFilterStageAddress(stage, c));
        Addr("mute", c, d.GetMuteAddress(c));
        Addr("polarity", c, d.GetPolarityAddress(c));
        Addr("gain", c, d.GetGainAddress(c));
        // Two blocks per channel share one running index: channel 3 prints as 6 and 7.
        Addr("eqBlock", 2 * c, d.GetEqBlockAddress(c, 0));
        Addr("eqBlock", 2 * c + 1, d.GetEqBlockAddress(c, 1));
        // Four selectors per channel are flattened the same way: channel 5, selector 2 prints as
        // 22.
        for (int s = 0; s < 4; ++s)
            Addr("routingSelector", 4 * c + s, d.GetRoutingSelectorAddress(c, s));
        Addr("phaseAllPass", c, d.GetPhaseAllPassAddress(c));
        Addr("subwooferVolumeSwitch", c, d.GetSubwooferVolumeSwitchAddress(c));
        Addr("mixerGain", c, d.GetMixerGainAddress(c));
        // The quotes keep empty names and trailing spaces visible.
        std::printf("channelName %d \"%s\"\n", c, d.GetChannelName(c).c_str());
    }
    for (int i = 0; i < 9; ++i)
        Addr("delay", i, d.GetDelayAddress(i));
    Addr("eqBypassWord", 0, d.GetEqBypassWordAddress());
    // Covers all eleven routing sources, including those the model lacks.
    for (int v = 0; v < 11; ++v)
        Int("routingCode", v, d.GetRoutingCode(v));
    Int("crossoverResolution", 0, d.GetCrossoverResolution());
    Int("deviceGeneration", 0, d.GetDeviceGeneration());
    Int("minEqQ", 0, d.GetMinEqQ());
    Addr("masterVolumeSwitch", 0, d.GetMasterVolumeSwitchAddress());
    Addr("levelMeterSelector", 0, d.GetLevelMeterSelectorAddress());
    for (int n = 0; n < 3; ++n)
        Addr("detectorEnvelope", n, d.GetDetectorEnvelopeAddress(n));
    Int("mixerChannelCount", 0, d.GetMixerChannelCount());
    Int("deviceFamily", 0, d.GetDeviceFamily(settingmodel::kDescriptionFamily, ""));
    for (int e = 0; e < 18; ++e)
        Addr("deviceConfiguration", e, d.GetDeviceConfigurationAddress(e));
    return 0;
}
