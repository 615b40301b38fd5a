/*
 * Copies the .ZEL files of the build's data folder; copy_file throws when the target already
 * exists, so a folder can be filled only once.
 */
#include "support/SampleDescriptions.h"

namespace testsupport {

void CopySampleDescriptions(const std::filesystem::path& buildDirectory, const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(buildDirectory / "data"))
        if (entry.path().extension() == ".ZEL")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
}

} // namespace testsupport
