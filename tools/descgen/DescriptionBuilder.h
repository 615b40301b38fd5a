#pragma once
// Turns a row of the sample table into the fields of a description file.
#include "settingmodel/DescriptionFields.h"
#include "tools/descgen/SampleModels.h"

#include <string>
#include <vector>

namespace descgen {

// One parameter's word range in the address map.
struct WordRange {
    std::string parameter; // e.g. "gain[3]"
    uint8_t block;         // memory block (chip)
    uint32_t address;      // first word
    uint32_t words;        // words the senders write from there
};

struct BuiltDescription {
    settingmodel::DescriptionFields fields;
    std::vector<WordRange> ranges; // every non-zero entry of the address map
};

// Address rule: one counter for the whole model, so every parameter's words
// are distinct from every other's (also across the chips of a bank, which
// share one EEPROM area in store mode). A channel's filters, equaliser and
// phase go to the even chip of its bank, everything else to the odd one; with
// two banks, channels 4-7 use bank 1 (chips 2 and 3).
BuiltDescription BuildDescription(const SampleModel& model);

// Words of each device-configuration entry on this model's layout (0 where unused).
std::array<uint32_t, settingmodel::kDeviceConfigurationEntries> DeviceConfigurationWidths(const SampleModel& model);

} // namespace descgen
