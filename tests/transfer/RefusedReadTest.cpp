// The read-back runs while the transfer worker may hold the port: a read that
// finds it taken is refused and sent again, within the bound. The port is held
// by a second thread; the link's pauses run on a clock that stops at a gate
// until that thread has let the port go, so the outcome does not depend on how
// the two threads happen to be scheduled.
#include "TransferBench.h"
#include "devicelink/flows/RepeatedEepromRead.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace devicelink;
using namespace transfertest;

namespace {

// Virtual time for the link whose pauses stop at `gate` until it is opened.
class GatedClock final : public win::Clock {
public:
    explicit GatedClock(win::VirtualClock& time) : time_(time) {}
    void Sleep(uint32_t ms) override
    {
        if (time_.NowMicros() + uint64_t(ms) * 1000 >= gate.load()) {
            reached = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!opened && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        time_.Sleep(ms);
    }
    uint64_t NowMicros() const override { return time_.NowMicros(); }

    std::atomic<uint64_t> gate{UINT64_MAX};
    std::atomic<bool> reached{false};
    std::atomic<bool> opened{false};

private:
    win::VirtualClock& time_;
};

TEST(RefusedRead, AReadRefusedWhileThePortIsHeldIsSentAgainWithinTheBound)
{
    const struct {
        const char* name;
        uint64_t holdMicros; // the port is let go once the link's time has come this far
        bool readBack;
    } cases[] = {
        {"held for 50 ms", 50'000, true},
        {"held beyond the bound", uint64_t(kEepromReadRepeatWindowMs + 500) * 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TemporaryFolder dir{"refused-read"};
        win::VirtualClock time;
        GatedClock clock(time);
        sim::InProcessBackend backend{time, testsupport::ProcessorAtFastRate()};
        d2xx::ScopedPortBackend installed{backend};
        DeviceLink link{clock};
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.SetFastBaudrate();
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        Bytes setting(2954, 0x21);
        setting[0] = 0x68;
        sim::WriteSettingImage(backend.Model().Memories(), setting);
        LinkTransferRequests requests{link};
        RecordingDisplay display;
        TransferQueue queue{requests, display, clock};
        StoredSettingImage image{link, queue, display, dir.Path()};
        image.SetLoadSetting([](const std::filesystem::path&) { return true; });

        clock.gate = clock.NowMicros() + c.holdMicros;
        std::atomic<bool> held{false}, done{false};
        std::thread worker([&] {
            DeviceLink::PortHold hold = link.HoldPort();
            held = true;
            while (!clock.reached && !done)
                std::this_thread::yield();
            hold.Release();
            clock.opened = true;
        });
        while (!held)
            std::this_thread::yield();
        EXPECT_EQ(image.ReadStoredSetting(), c.readBack);
        done = true;
        worker.join();
        if (c.readBack) {
            EXPECT_EQ(testsupport::ReadFileBytes(dir / "in.tmp"), setting);
            EXPECT_TRUE(display.messages.empty());
        } else {
            EXPECT_EQ(display.messages, std::vector<std::string>{"Info: No data for displaying DSP setting found !"});
        }
    }
}

} // namespace
