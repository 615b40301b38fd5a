// The stored-setting read-back over procsim on a pseudo-terminal, in real time:
// the image procsim preloads from a file comes back byte for byte, and a
// processor that stops answering in the middle ends the read-back with the
// message within its bound instead of holding the program.
#include "TransferBench.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "support/FileContents.h"
#include "support/ProcsimProcess.h"

#include <chrono>
#include <fstream>

using namespace devicelink;
using namespace transfertest;

namespace {

// The faults are extra command-line arguments for procsim. The readBack flag is the result
// expected from the read and also selects which checks follow it.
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
        // The step of 13 is odd, so the values repeat only after 256 bytes; a block that is lost
        // or shifted by less than that shows up in the comparison.
        for (size_t i = 0; i < setting.size(); ++i)
            setting[i] = uint8_t(i * 13 + 1);
        setting[0] = 0x68;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before procsim is started with it.
        std::ofstream(dir / "out.tmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(setting.data()), std::streamsize(setting.size()));

        std::vector<std::string> options = {"--start-rate", "250000", "--setting-image", (dir / "out.tmp").string()};
        options.insert(options.end(), c.faults.begin(), c.faults.end());
        // Declared after dir, the process object is destroyed before the folder that holds its
        // device link and its output file.
        testsupport::ProcsimProcess procsim(dir / "dev0", dir / "procsim.out", options);
        ASSERT_TRUE(procsim.Started());
        ASSERT_TRUE(testsupport::WaitForProcsimLink(dir / "dev0")) << testsupport::ReadFileText(dir / "procsim.out");
        // The last argument replaces a value already in the environment, so each pass points at
        // its own device. This has to come before the link is opened.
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

        // The time is taken around the read-back only; starting procsim and opening the link do
        // not count towards the bound.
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
        // The path lies in this pass's temporary folder, which goes away with dir, so the variable
        // must not outlast it.
        unsetenv("VELTRONA_DEV0");
    }
}

} // namespace
