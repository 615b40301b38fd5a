#pragma once
// Writing a file so that it is either wholly replaced or left as it was: the
// bytes go to a new file beside it, are flushed to the disk, and only then is
// the new file renamed over the old one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace settingmodel {

// The system calls the write makes. Tests replace one to fail on purpose (a
// full disk in the middle of the data, a failing flush or rename).
struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t n)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
};
// The real ones.
FileWriteCalls SystemFileWriteCalls();

struct FileWriteOutcome {
    bool written = false;
    std::string problem; // "<path>: <reason>" when not written
};

// Replaces the file at path with the bytes. On any failure the temporary file
// is removed and a file already at path is untouched.
FileWriteOutcome ReplaceFileContents(const std::filesystem::path& path, const uint8_t* data, std::size_t n,
                                     const FileWriteCalls& calls = SystemFileWriteCalls());

} // namespace settingmodel
