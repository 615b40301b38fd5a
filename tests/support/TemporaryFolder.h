#pragma once
// A fresh, empty folder of its own under the system's temporary folder, for a
// test or a benchmark that writes files; it is removed with all it holds when
// the object goes, so a failing test leaves nothing behind for the next run.
#include <filesystem>
#include <string>

namespace testsupport {

class TemporaryFolder {
public:
    // `prefix` starts the folder's name, to tell whose folder it is.
    explicit TemporaryFolder(const std::string& prefix = "veltrona");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
