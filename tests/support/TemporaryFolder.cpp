#include "support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace testsupport {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    // mkdtemp picks a name no other test (of this run or a parallel one) holds.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testsupport
