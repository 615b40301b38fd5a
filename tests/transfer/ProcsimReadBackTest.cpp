// The stored-setting read-back over procsim on a pseudo-terminal, in real time:
// the image procsim preloads from a file comes back byte for byte, and a
// processor that stops answering in the middle ends the read-back with the
// message within its bound instead of holding the program.
#include "TransferBench.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "support/FileContents.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace devicelink;
using namespace transfertest;

namespace {

// procsim started with these options, its terminal linked at `link`; stopped with the test.
class Procsim {
public:
    Procsim(const std::filesystem::path& link, const std::filesystem::path& output, std::vector<std::string> options)
    {
        std::vector<std::string> args = {VELTRONA_BINARY_DIR "/simulator/procsim", "--link", link.string(), "--quiet"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Procsim()
    {
        if (!started_)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    bool Started() const { return started_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
};

bool WaitForLink(const std::filesystem::path& link)
{
    for (int i = 0; i < 500; ++i) {
        std::error_code error;
        if (std::filesystem::exists(link, error))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct PtyCase {
    const char* name;
    std::vector<std::string> faults;
    bool readBack;
};

TEST(ProcsimReadBack, ThePreloadedImageComesBackAndAStoppedProcessorEndsTheRead)
{
    const PtyCase cases[] = {
        {"answering", {}, true},
        {"stops at the seventh read", {"--fault", "stop:op=4:from=7"}, false},
    };
    for (const PtyCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TemporaryFolder dir{"procsim-read-back"};
        Bytes setting(2954);
        for (size_t i = 0; i < setting.size(); ++i)
            setting[i] = uint8_t(i * 13 + 1);
        setting[0] = 0x68;
        std::ofstream(dir / "out.tmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(setting.data()), std::streamsize(setting.size()));

        std::vector<std::string> options = {"--start-rate", "250000", "--setting-image", (dir / "out.tmp").string()};
        options.insert(options.end(), c.faults.begin(), c.faults.end());
        Procsim procsim(dir / "dev0", dir / "procsim.out", options);
        ASSERT_TRUE(procsim.Started());
        ASSERT_TRUE(WaitForLink(dir / "dev0")) << testsupport::ReadFileText(dir / "procsim.out");
        setenv("VELTRONA_DEV0", (dir / "dev0").c_str(), 1);

        win::SystemClock clock;
        DeviceLink link{clock};
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.SetFastBaudrate();
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        link.SyncLink();
        LinkTransferRequests requests{link};
        RecordingDisplay display;
        TransferQueue queue{requests, display, clock};
        StoredSettingImage image{link, queue, display, dir.Path()};
        image.SetLoadSetting([](const std::filesystem::path&) { return true; });

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(image.ReadStoredSetting(), c.readBack);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(15)) << "the read-back was not bounded";
        if (c.readBack) {
            EXPECT_EQ(testsupport::ReadFileBytes(dir / "in.tmp"), setting) << "in.tmp differs from the stored out.tmp";
            EXPECT_TRUE(display.messages.empty());
        } else {
            EXPECT_EQ(display.messages, std::vector<std::string>{"Info: No data for displaying DSP setting found !"});
        }
        unsetenv("VELTRONA_DEV0");
    }
}

} // namespace
