#pragma once
// The models offered in the demo mode when no processor is connected, in the
// order of the connect window's list.
#include "settingmodel/DescriptionLookup.h"

#include <array>
#include <optional>
#include <string_view>

namespace settingmodel {

struct DemoModel {
    std::string_view listText;         // the list item, e.g. "KV62 DSP Demo"
    std::string_view firmwareId;       // names the description file ("H6" → "H6.ZEL")
    int rangeLimit;                    // the slider top the model gets
    std::string_view firmwareFileName; // e.g. "KV62.VQ1"
};

inline constexpr std::array<DemoModel, 8> kDemoModels{{
    {"KV20 DSP Demo", "A6", 499, "KV20.VQ1"},
    {"ORVEL Demo", "B6", 749, "ORVL.VQ1"},
    {"TARN Demo", "D6", 749, "TARN.VQ1"},
    {"LUMIK Demo", "F6", 749, "LUMK.VQ1"},
    {"KV22 DSP Demo", "G6", 499, "KV22.VQ1"},
    {"KV62 DSP Demo", "H6", 449, "KV62.VQ1"},
    {"Corva DSP Demo", "I6", 749, "CORVA.VQ1"},
    {"Pelta DSP Demo", "J6", 749, "PELTA.VQ1"},
}};

// The list index of a demo model by its list text; nullopt for any other text
// (typed into the list box).
std::optional<int> FindDemoModel(std::string_view listText);

// Loads the description of the demo model at that list index, from the
// directory given (the working directory when omitted). nullopt when the index
// names no model: then nothing is loaded. A model without a file keeps the
// description in force (NotFound).
std::optional<DescriptionLookupOutcome> LoadDemoModelDescription(DeviceDescription& description, int index,
                                                                 const std::filesystem::path& directory);
std::optional<DescriptionLookupOutcome> LoadDemoModelDescription(DeviceDescription& description, int index);

} // namespace settingmodel
