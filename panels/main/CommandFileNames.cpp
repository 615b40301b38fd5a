/*
 * Completes file names by appending an extension to a name that does not yet contain it.
 */
#include "panels/main/CommandFileNames.h"

namespace panels {

namespace {

std::string WithExtension(const std::string& name, const std::string& extension)
{
    if (name.find(extension) != std::string::npos)
        return name;
    return name + extension;
}

} // namespace

std::string WithSettingFileExtension(const std::string& name)
{
    return WithExtension(name, kSettingFileExtension);
}

std::string WithSdCardFileExtension(const std::string& name, int filterIndex)
{
    // Index 2 turns "set" into "set.ks2"; an index other than 1 or 2 leaves the name unchanged.
    switch (filterIndex) {
    case 1: return WithExtension(name, ".ks1");
    case 2: return WithExtension(name, ".ks2");
    default: return name;
    }
}

} // namespace panels
