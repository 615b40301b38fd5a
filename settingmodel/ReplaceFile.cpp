/*
 * Replaces a file in one step with the help of a temporary file in the same folder.
 * ReplaceFileContents runs create, write, fsync, close and rename in that order, and each step
 * starts only after the one before has succeeded. Writing, flushing and renaming go through the
 * FileWriteCalls table, while opening, closing and unlinking call the system directly. A failure
 * leaves through a path that removes the temporary file and puts the path and the errno text in
 * the outcome.
 */
#include "settingmodel/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace settingmodel {
namespace {

// error is an errno value the caller has saved, because close and unlink may change errno before
// the text is built.
std::string Problem(const std::filesystem::path& path, const std::string& what, int error)
{
    return path.string() + ": " + what + " (" + std::strerror(error) + ")";
}

// A new, exclusive file beside the target: ".<name>.<pid>-<n>.part".
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary)
{
    // The counter keeps names apart between threads of one process, the pid between processes.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name.append(path.filename().string());
        name.append(".").append(std::to_string(getpid()));
        name.append("-").append(std::to_string(counter++)).append(".part");
        temporary = folder / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name already in use is worth another try; other errors go back to the caller with
        // errno still set.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Flushes the folder, so the rename itself survives a power cut. Best effort:
// the data is already safe on the disk either way.
void SyncFolder(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileWriteCalls SystemFileWriteCalls()
{
    return {[](int fd, const void* data, std::size_t n) { return ::write(fd, data, n); },
            [](int fd) { return ::fsync(fd); },
            [](const char* from, const char* to) { return ::rename(from, to); }};
}

FileWriteOutcome ReplaceFileContents(const std::filesystem::path& path, const uint8_t* data, std::size_t n,
                                     const FileWriteCalls& calls)
{
    FileWriteOutcome outcome;
    if (path.empty() || !path.has_filename()) {
        outcome.problem = path.string() + ": no file name";
        return outcome;
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        outcome.problem = Problem(path, "cannot create a file in its folder", errno);
        return outcome;
    }
    // The arguments are evaluated before the body runs, so passing errno hands over its value from
    // before the close.
    auto fail = [&](const std::string& what, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        outcome.problem = Problem(path, what, error);
        return outcome;
    };
    for (std::size_t done = 0; done < n;) {
        const ssize_t wrote = calls.write(fd, data + done, n - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno and would repeat forever, so it is reported as a
        // full disk.
        if (wrote <= 0)
            return fail("cannot write", wrote < 0 ? errno : ENOSPC);
        done += std::size_t(wrote);
    }
    if (calls.fsync(fd) != 0)
        return fail("cannot write to the disk", errno);
    // fail is not used from here on, because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        outcome.problem = Problem(path, "cannot write to the disk", error);
        return outcome;
    }
    if (calls.rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        outcome.problem = Problem(path, "cannot replace the file", error);
        return outcome;
    }
    SyncFolder(path);
    outcome.written = true;
    return outcome;
}

} // namespace settingmodel
