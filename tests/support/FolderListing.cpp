/*
 * Collects a folder's regular files without descending into subfolders, then sorts them, as
 * directory iteration has no specified order.
 */
#include "support/FolderListing.h"

#include <algorithm>

namespace testsupport {

std::vector<std::filesystem::path> RegularFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    // With an error code the iterator becomes the end iterator instead of throwing.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace testsupport
