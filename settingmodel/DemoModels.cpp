/*
 * Maps a demo model's list text to its index, and an index to the description file loaded for it.
 * Both loaders go through DemoModelAt, so an index outside kDemoModels, negative ones included,
 * returns nullopt before the description is touched.
 */
#include "settingmodel/DemoModels.h"

namespace settingmodel {
namespace {

const DemoModel* DemoModelAt(int index)
{
    if (index < 0 || std::size_t(index) >= kDemoModels.size())
        return nullptr;
    return &kDemoModels[std::size_t(index)];
}

} // namespace

std::optional<int> FindDemoModel(std::string_view listText)
{
    // The match is exact, including case and spaces: "KV62 DSP Demo" gives 5, "kv62 dsp demo"
    // gives nullopt.
    for (std::size_t i = 0; i < kDemoModels.size(); ++i)
        if (kDemoModels[i].listText == listText)
            return int(i);
    return std::nullopt;
}

std::optional<DescriptionLookupOutcome> LoadDemoModelDescription(DeviceDescription& description, int index,
                                                                 const std::filesystem::path& directory)
{
    const DemoModel* model = DemoModelAt(index);
    if (!model)
        return std::nullopt;
    return LoadDescriptionForFirmware(description, model->firmwareId, directory);
}

std::optional<DescriptionLookupOutcome> LoadDemoModelDescription(DeviceDescription& description, int index)
{
    const DemoModel* model = DemoModelAt(index);
    if (!model)
        return std::nullopt;
    return LoadDescriptionForFirmware(description, model->firmwareId);
}

} // namespace settingmodel
