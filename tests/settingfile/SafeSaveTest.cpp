// Saving never leaves half a file in place of a good one: a write that fails
// in the middle (a full disk), a failing flush or rename, a file size limit
// and a target that cannot be replaced all keep the earlier file as it was,
// leave no temporary file behind and say why.
#include "SettingFileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace filetest {
namespace {

// Names in a folder other than the ones given.
std::vector<std::string> OtherFiles(const std::filesystem::path& folder, std::vector<std::string> expected)
{
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    return others;
}

struct SafeSave : ::testing::Test {
    TemporaryFolder dir;
    FileFixture fx{"B6", "ORVL.VQ1"};
    std::filesystem::path path = dir / "car.vqp";
    std::vector<uint8_t> good;

    void SetUp() override
    {
        // A good file from an earlier save, then a changed setting to save over it.
        ASSERT_TRUE(SaveSettingFile(fx.Target(), path).saved);
        good = ReadFileBytes(path);
        fx.model->MutableFields().gain[0] = -12;
        fx.configuration.SetAuxGain(0);
    }
    void ExpectGoodFileKept(const SettingFileSaveOutcome& outcome, const char* what)
    {
        EXPECT_FALSE(outcome.saved) << what;
        EXPECT_NE(outcome.problem.find(path.string()), std::string::npos) << what << ": " << outcome.problem;
        EXPECT_EQ(ReadFileBytes(path), good) << what;
        EXPECT_EQ(OtherFiles(dir.Path(), {"car.vqp"}), std::vector<std::string>{}) << what;
    }
};

TEST_F(SafeSave, AWriteOrFlushOrRenameThatFailsKeepsTheEarlierFile)
{
    struct Case {
        const char* what;
        std::function<void(FileWriteCalls&)> spoil;
    };
    const Case cases[] = {
        {"disk full after 1000 bytes",
         [](FileWriteCalls& c) {
             c.write = [written = std::size_t(0)](int fd, const void* data, std::size_t n) mutable -> ssize_t {
                 if (written >= 1000) {
                     errno = ENOSPC;
                     return -1;
                 }
                 const std::size_t take = std::min(n, 1000 - written);
                 written += take;
                 return ::write(fd, data, take);
             };
         }},
        {"write makes no progress", [](FileWriteCalls& c) { c.write = [](int, const void*, std::size_t) -> ssize_t { return 0; }; }},
        {"I/O error on the first write",
         [](FileWriteCalls& c) {
             c.write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = EIO;
                 return -1;
             };
         }},
        {"flush to the disk fails",
         [](FileWriteCalls& c) {
             c.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
        {"rename fails",
         [](FileWriteCalls& c) {
             c.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         }},
    };
    for (const Case& c : cases) {
        FileWriteCalls calls = SystemFileWriteCalls();
        c.spoil(calls);
        ExpectGoodFileKept(SaveSettingFile(fx.Target(), path, calls), c.what);
    }
}

TEST_F(SafeSave, AWriteInterruptedBySignalsStillWritesEverything)
{
    FileWriteCalls calls = SystemFileWriteCalls();
    // Every other call is interrupted and the others write 7 bytes at most.
    calls.write = [n = 0](int fd, const void* data, std::size_t size) mutable -> ssize_t {
        if (n++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    ASSERT_TRUE(SaveSettingFile(fx.Target(), path, calls).saved);
    EXPECT_EQ(ReadFileBytes(path), EncodeSetting(fx.Target()));
    EXPECT_EQ(OtherFiles(dir.Path(), {"car.vqp"}), std::vector<std::string>{});
}

// A real failure in the middle of the data: the file size limit makes the
// kernel refuse the write past 1000 bytes, as a full disk would.
TEST_F(SafeSave, TheFileSizeLimitReachedMidwayKeepsTheEarlierFile)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const SettingFileSaveOutcome outcome = SaveSettingFile(fx.Target(), path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ExpectGoodFileKept(outcome, "file size limit 1000");
    EXPECT_NE(outcome.problem.find("cannot write"), std::string::npos) << outcome.problem;
}

TEST_F(SafeSave, PlacesThatCannotTakeTheFileAreReported)
{
    // A folder where the file should be: rename cannot replace it.
    std::filesystem::create_directory(dir / "folder.vqp");
    const SettingFileSaveOutcome intoFolder = SaveSettingFile(fx.Target(), dir / "folder.vqp");
    EXPECT_FALSE(intoFolder.saved);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.vqp"));
    // A folder that does not exist.
    const SettingFileSaveOutcome missing = SaveSettingFile(fx.Target(), dir / "no" / "such.vqp");
    EXPECT_FALSE(missing.saved);
    EXPECT_NE(missing.problem.find("such.vqp"), std::string::npos) << missing.problem;
    // No file name at all.
    EXPECT_FALSE(SaveSettingFile(fx.Target(), dir.Path() / "").saved);
    EXPECT_FALSE(SaveSettingFile(fx.Target(), "").saved);
    EXPECT_EQ(ReadFileBytes(path), good);
    EXPECT_EQ(OtherFiles(dir.Path(), {"car.vqp", "folder.vqp"}), std::vector<std::string>{});
}

TEST_F(SafeSave, ASuccessfulSaveReplacesTheFileWhole)
{
    const SettingFileSaveOutcome outcome = SaveSettingFile(fx.Target(), path);
    ASSERT_TRUE(outcome.saved) << outcome.problem;
    EXPECT_EQ(ReadFileBytes(path), EncodeSetting(fx.Target()));
    EXPECT_NE(ReadFileBytes(path), good);
    EXPECT_EQ(OtherFiles(dir.Path(), {"car.vqp"}), std::vector<std::string>{});
    // A bare name goes to the working directory.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const bool saved = SaveSettingFile(fx.Target(), "out.tmp").saved;
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFileBytes(dir / "out.tmp"), EncodeSetting(fx.Target()));
}

} // namespace
} // namespace filetest
