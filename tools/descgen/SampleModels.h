#pragma once
// The table from which the sample description files under data/ are made:
// one row per model of the identification table and of the demo list.
//
// No description file of a real processor exists here. These are samples made
// for this project: the counts, features and names are plausible for each
// model and together they cover every branch the DSP tool takes on a
// description (family 0/1/2, generations 0-3, one or two equaliser blocks,
// the third crossover stage, a shared or per-channel level meter, optical
// inputs, two EEPROM banks). The addresses are invented: every parameter gets
// its own word range, distinct within the whole model, so that a test can
// tell every write apart.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace descgen {

enum class MeterMode {
    PerChannel,   // one level word per channel
    SharedWord,   // one level word, the channel chosen through a selector of channel-count words
};

struct SampleModel {
    std::string_view fileName;          // "A6.ZEL": the first two characters of the firmware id
    std::array<std::string_view, 2> deviceNames; // name characters 0-8 as the processor reports them ("" when only one)
    std::string_view firmwareId;        // 8 characters a processor of this model reports
    std::string_view firmwareFileName;  // from the identification table
    std::string_view demoListText;      // the demo list's item

    int family;               // 0, 1 or 2
    int generation;           // 0: fixed Q; 1-2: stepped tables; 3: continuous index
    int crossoverResolution;  // N: 6·N crossover steps per octave
    int minEqQ;               // tenths
    int brandVariant;         // 1, 2 or 3 (logo pictures)
    bool configurationPanel;  // roles and routing panel, "Device Configuration"
    bool ninthDelay;

    int channelCount;         // hardware outputs
    int loopChannels;         // channels the tool edits (<= 8)
    int mixerChannels;        // outputs with an input mixer on the configuration panel
    int inputs;               // analog inputs
    int opticalInputs;        // optical stereo inputs (two routing sources each)
    std::array<int, 11> routingCode; // position of the 1.0 word for routing source 0..10

    std::array<std::string_view, 8> channelNames;
    uint8_t secondEqBlock;    // bit c: channel c has bands 15-29 (else 15 bands)
    uint8_t variablePhase;    // bit c: 17 all-pass steps on a subwoofer channel
    uint16_t subwooferCapable;// bit c (0-8): may take a subwoofer output role
    bool thirdStages;         // third high-pass and low-pass biquads (steep slopes)
    bool parametricFilter;
    MeterMode meter;
    bool eqBypassWord;
    bool masterVolumeSwitch;
    bool detectorEnvelopes;
    uint32_t deviceConfiguration; // bit e: device-configuration entry e exists
    int banks;                // EEPROM banks the map spreads over (1 or 2)
};

std::span<const SampleModel> SampleModels();

} // namespace descgen
