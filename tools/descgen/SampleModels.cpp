/*
 * Holds the fixed table of sample processors and the masks and routing lists that its rows share.
 * It is all constant data, so there is no state to set up and no order of calls to keep. The
 * descgen program walks the rows through the span returned at the end and passes each one to
 * BuildDescription, whose fields become a file and whose ranges become the printed map. The values
 * within a row have to agree: the routing list with the input counts, the channel masks with the
 * channel count. Changing a shared constant changes every row that names it.
 */
#include "tools/descgen/SampleModels.h"

namespace descgen {
namespace {

// Device-configuration entries by layout (entry numbers as in the description):
//  0 power save, 1 power-save time, 2 impedance / channel mode, 3-4 family 2:
//  on/off words, family 0: Control 2 selectors of channels 6 and 7, 5-6 remote
//  control, 7 Control 1, 8 Control 2 (families 1, 2), 9 mode switch, 10 AUX
//  gain, 11 rear attenuation, 12 detection sensitivity, 13 release time, 14 AUX
//  mode / detection mode, 15-16 on/off words (families 1, 2), 17 control
//  assignment / optical routing.
constexpr uint32_t Entries(std::initializer_list<int> entries)
{
    // Each entry number becomes one bit, so the order of the list doesn't matter and a duplicate
    // has no effect: {0, 2, 5} gives 1, then 5, then 37 (0x25). Numbers must stay within 0 to 31.
    // The masks below are constexpr, so a shift outside that range stops the build instead of
    // giving a wrong mask.
    uint32_t mask = 0;
    for (int e : entries)
        mask |= 1u << e;
    return mask;
}

// Comes to 0x3AE7. Entries 3, 4 and 10 are left out compared with the next mask, so rows using
// this one have no Control 2 selectors for channels 6 and 7 and no AUX gain. Both rows that use it
// have fewer than eight channels.
constexpr uint32_t kSmallAmplifier = Entries({0, 1, 2, 5, 6, 7, 9, 11, 12, 13});
// Comes to 0x3EFF: bits 0-7 and 9-13. Bit 8 stays clear because that entry belongs to families 1
// and 2.
constexpr uint32_t kFamily0Processor = Entries({0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13});
// The previous mask plus entries 14 and 17, giving 0x27EFF. Entry 17 carries the optical routing,
// so this mask belongs with a row that has optical inputs.
constexpr uint32_t kFamily0Optical = Entries({0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 17});
// Entries 0-17 without 3 and 4, giving 0x3FFE7. The on/off words sit in 15 and 16 here.
constexpr uint32_t kFamily1 = Entries({0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
// All of entries 0-17, giving 0x3FFFF.
constexpr uint32_t kFamily2 = Entries({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});

// Routing codes: position of the 1.0 word per source. The selector has
// 2·optical + analog + 1 words; "no source" takes the last position, the
// analog inputs the first ones, then the optical left/right pairs.
constexpr std::array<int, 11> kCodes2In = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
// Index 0 is "no source" and index 1 the first analog input. Four inputs make a selector of 4 + 1
// = 5 words, so "no source" is position 4 and inputs 1-4 take positions 0-3. The zeros from index
// 5 on are only padding for sources this layout lacks. They equal the code of the first input, so
// a zero can't be used to tell whether a source exists; the input counts decide that.
constexpr std::array<int, 11> kCodes4In = {4, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
// Seven words: inputs 1-6 at positions 0-5 and "no source" at 6.
constexpr std::array<int, 11> kCodes6In = {6, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0};
// The selector has 2·1 + 4 + 1 = 7 words, so the numbers match the six-input list although the
// sources differ: 1-4 are analog, 5 and 6 are the left and right of the optical pair. Keep the two
// lists separate, since a change to one layout need not apply to the other.
constexpr std::array<int, 11> kCodes4In1Opt = {6, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0};

// Initializers must follow the member order of SampleModel, and a member left out silently becomes
// zero or empty. File names must be unique, because a second row with the same name would
// overwrite the first one's file. In the channel masks bit 0 is the first channel: 0x30 selects
// channels 4 and 5, and 0xEF gives a second equaliser block to all eight except channel 4. No mask
// here sets a bit at or above channelCount, and each variablePhase mask stays within
// subwooferCapable.
constexpr SampleModel kModels[] = {
    {.fileName = "A6.ZEL", .deviceNames = {"KV20     ", "KV20  123"}, .firmwareId = "A6V1.05 ",
     .firmwareFileName = "KV20.VQ1", .demoListText = "KV20 DSP Demo",
     .family = 0, .generation = 0, .crossoverResolution = 4, .minEqQ = 5, .brandVariant = 1,
     .configurationPanel = false, .ninthDelay = false,
     .channelCount = 6, .loopChannels = 6, .mixerChannels = 6, .inputs = 4, .opticalInputs = 0,
     .routingCode = kCodes4In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Center", "Subwoofer", "", ""},
     .secondEqBlock = 0x1F, .variablePhase = 0x30, .subwooferCapable = 0x30,
     .thirdStages = false, .parametricFilter = true, .meter = MeterMode::PerChannel,
     .eqBypassWord = false, .masterVolumeSwitch = true, .detectorEnvelopes = false,
     .deviceConfiguration = kSmallAmplifier, .banks = 1},

    {.fileName = "B6.ZEL", .deviceNames = {"ORVEL    ", ""}, .firmwareId = "B6V2.11 ",
     .firmwareFileName = "ORVL.VQ1", .demoListText = "ORVEL Demo",
     .family = 1, .generation = 3, .crossoverResolution = 4, .minEqQ = 5, .brandVariant = 2,
     .configurationPanel = true, .ninthDelay = true,
     .channelCount = 8, .loopChannels = 8, .mixerChannels = 3, .inputs = 4, .opticalInputs = 0,
     .routingCode = kCodes4In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Subwoofer", "Line Out 1",
                      "Line Out 2", "Line Out 3"},
     .secondEqBlock = 0x1F, .variablePhase = 0xF0, .subwooferCapable = 0xF0,
     .thirdStages = true, .parametricFilter = false, .meter = MeterMode::SharedWord,
     .eqBypassWord = true, .masterVolumeSwitch = false, .detectorEnvelopes = true,
     .deviceConfiguration = kFamily1, .banks = 1},

    {.fileName = "D6.ZEL", .deviceNames = {"TARN-DSP ", ""}, .firmwareId = "D6V1.40 ",
     .firmwareFileName = "TARN.VQ1", .demoListText = "TARN Demo",
     .family = 1, .generation = 2, .crossoverResolution = 2, .minEqQ = 7, .brandVariant = 2,
     .configurationPanel = true, .ninthDelay = false,
     .channelCount = 8, .loopChannels = 8, .mixerChannels = 3, .inputs = 6, .opticalInputs = 0,
     .routingCode = kCodes6In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Center", "Subwoofer",
                      "Line Out L", "Line Out R"},
     .secondEqBlock = 0xFF, .variablePhase = 0x20, .subwooferCapable = 0xF0,
     .thirdStages = true, .parametricFilter = false, .meter = MeterMode::PerChannel,
     .eqBypassWord = true, .masterVolumeSwitch = false, .detectorEnvelopes = true,
     .deviceConfiguration = kFamily1, .banks = 1},

    {.fileName = "F6.ZEL", .deviceNames = {"LUMIK    ", ""}, .firmwareId = "F6V3.02 ",
     .firmwareFileName = "LUMK.VQ1", .demoListText = "LUMIK Demo",
     .family = 0, .generation = 1, .crossoverResolution = 4, .minEqQ = 5, .brandVariant = 2,
     .configurationPanel = true, .ninthDelay = true,
     .channelCount = 8, .loopChannels = 8, .mixerChannels = 8, .inputs = 6, .opticalInputs = 0,
     .routingCode = kCodes6In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Tweeter Left", "Tweeter Right",
                      "Center", "Subwoofer"},
     .secondEqBlock = 0xFF, .variablePhase = 0xC0, .subwooferCapable = 0xC0,
     .thirdStages = true, .parametricFilter = true, .meter = MeterMode::SharedWord,
     .eqBypassWord = false, .masterVolumeSwitch = true, .detectorEnvelopes = false,
     .deviceConfiguration = kFamily0Processor, .banks = 2},

    {.fileName = "G6.ZEL", .deviceNames = {"KV22     ", ""}, .firmwareId = "G6V1.21 ",
     .firmwareFileName = "KV22.VQ1", .demoListText = "KV22 DSP Demo",
     .family = 2, .generation = 3, .crossoverResolution = 4, .minEqQ = 5, .brandVariant = 2,
     .configurationPanel = true, .ninthDelay = false,
     .channelCount = 8, .loopChannels = 8, .mixerChannels = 4, .inputs = 4, .opticalInputs = 0,
     .routingCode = kCodes4In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Subwoofer", "Line Out 1",
                      "Line Out 2", "Line Out 3"},
     .secondEqBlock = 0xEF, .variablePhase = 0xF0, .subwooferCapable = 0xF0,
     .thirdStages = true, .parametricFilter = false, .meter = MeterMode::SharedWord,
     .eqBypassWord = true, .masterVolumeSwitch = false, .detectorEnvelopes = true,
     .deviceConfiguration = kFamily2, .banks = 1},

    {.fileName = "H6.ZEL", .deviceNames = {"KV62     ", ""}, .firmwareId = "H6V1.02 ",
     .firmwareFileName = "KV62.VQ1", .demoListText = "KV62 DSP Demo",
     .family = 0, .generation = 2, .crossoverResolution = 8, .minEqQ = 5, .brandVariant = 1,
     .configurationPanel = false, .ninthDelay = false,
     .channelCount = 4, .loopChannels = 4, .mixerChannels = 4, .inputs = 2, .opticalInputs = 0,
     .routingCode = kCodes2In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "", "", "", ""},
     .secondEqBlock = 0x0F, .variablePhase = 0x00, .subwooferCapable = 0x0C,
     .thirdStages = false, .parametricFilter = true, .meter = MeterMode::PerChannel,
     .eqBypassWord = false, .masterVolumeSwitch = true, .detectorEnvelopes = false,
     .deviceConfiguration = kSmallAmplifier, .banks = 1},

    {.fileName = "I6.ZEL", .deviceNames = {"CORVA    ", ""}, .firmwareId = "I6V2.60 ",
     .firmwareFileName = "CORVA.VQ1", .demoListText = "Corva DSP Demo",
     .family = 0, .generation = 3, .crossoverResolution = 4, .minEqQ = 5, .brandVariant = 1,
     .configurationPanel = true, .ninthDelay = true,
     .channelCount = 8, .loopChannels = 8, .mixerChannels = 8, .inputs = 4, .opticalInputs = 1,
     .routingCode = kCodes4In1Opt,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Center", "Subwoofer",
                      "Channel G", "Channel H"},
     .secondEqBlock = 0xFF, .variablePhase = 0xE0, .subwooferCapable = 0xE0,
     .thirdStages = true, .parametricFilter = true, .meter = MeterMode::SharedWord,
     .eqBypassWord = true, .masterVolumeSwitch = true, .detectorEnvelopes = false,
     .deviceConfiguration = kFamily0Optical, .banks = 1},

    {.fileName = "J6.ZEL", .deviceNames = {"PELTA-DSP", ""}, .firmwareId = "J6V1.10 ",
     .firmwareFileName = "PELTA.VQ1", .demoListText = "Pelta DSP Demo",
     .family = 1, .generation = 3, .crossoverResolution = 4, .minEqQ = 5, .brandVariant = 3,
     .configurationPanel = true, .ninthDelay = false,
     .channelCount = 6, .loopChannels = 6, .mixerChannels = 6, .inputs = 4, .opticalInputs = 0,
     .routingCode = kCodes4In,
     .channelNames = {"Front Left", "Front Right", "Rear Left", "Rear Right", "Channel E", "Channel F", "", ""},
     .secondEqBlock = 0x3F, .variablePhase = 0x30, .subwooferCapable = 0x30,
     .thirdStages = true, .parametricFilter = false, .meter = MeterMode::SharedWord,
     .eqBypassWord = true, .masterVolumeSwitch = false, .detectorEnvelopes = true,
     .deviceConfiguration = kFamily1, .banks = 1},
};

} // namespace

// The span takes its length from the array, so a new row reaches the callers without a count to
// update. The table has static storage, which keeps the span and the texts in it valid for the
// whole run.
std::span<const SampleModel> SampleModels()
{
    return kModels;
}

} // namespace descgen
