// The termios back-end on a pseudo-terminal: the PC side opens the slave by its
// device index, the test plays the processor on the master.
#include "LinkTestKit.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/UsbPort.h"
#include "platform/d2xx/TermiosLine.h"
#include "platform/d2xx/TermiosPortBackend.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using linktest::Bytes;

namespace {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        slavePath_ = ptsname(master_);
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    int Master() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

    void Send(const Bytes& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // What the PC side wrote, waiting up to a second for count bytes.
    Bytes Receive(size_t count)
    {
        Bytes received;
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd waitFor{master_, POLLIN, 0};
            if (poll(&waitFor, 1, 10) <= 0)
                continue;
            uint8_t buffer[512];
            ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - received.size()));
            if (n > 0)
                received.insert(received.end(), buffer, buffer + n);
        }
        return received;
    }

private:
    int master_ = -1;
    std::string slavePath_;
};

// Points device index 0 at the pseudo-terminal for one test.
class DeviceZeroAt {
public:
    explicit DeviceZeroAt(const std::string& path) { setenv("VELTRONA_DEV0", path.c_str(), 1); }
    ~DeviceZeroAt() { unsetenv("VELTRONA_DEV0"); }
};

uint32_t WaitForReceiveCount(FT_HANDLE handle, uint32_t count)
{
    uint32_t rx = 0, tx = 0, events = 0;
    testsupport::WaitUntil(
        [&] {
            FT_GetStatus(handle, &rx, &tx, &events);
            return rx >= count;
        },
        nullptr, 1s);
    return rx;
}

TEST(TermiosPort, DeviceIndexMapsToTheEnvironmentOrTtyUsb)
{
    setenv("VELTRONA_DEV3", "/tmp/some-port", 1);
    EXPECT_EQ(d2xx::TermiosPortBackend::DevicePath(3), "/tmp/some-port");
    unsetenv("VELTRONA_DEV3");
    if (access("/dev/serial/by-id", F_OK) != 0) {
        EXPECT_EQ(d2xx::TermiosPortBackend::DevicePath(3), "/dev/ttyUSB3");
    }
}

TEST(TermiosPort, MissingDeviceOrNonTerminalDoesNotOpen)
{
    setenv("VELTRONA_DEV1", "/nonexistent/port", 1);
    FT_HANDLE handle = nullptr;
    EXPECT_EQ(FT_Open(1, &handle), FT_DEVICE_NOT_FOUND);
    setenv("VELTRONA_DEV1", "/dev/null", 1);
    EXPECT_EQ(FT_Open(1, &handle), FT_DEVICE_NOT_FOUND);
    unsetenv("VELTRONA_DEV1");
    EXPECT_EQ(handle, nullptr);
}

TEST(TermiosPort, RawBytesRatesStatusAndPurgeOnAPseudoTerminal)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.SlavePath().empty());
    DeviceZeroAt device(pty.SlavePath());

    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);

    // Any rate, 250000 included, as the master sees it.
    for (uint32_t rate : {19200u, 230400u, 250000u}) {
        ASSERT_EQ(FT_SetBaudRate(handle, rate), FT_OK);
        uint32_t seen = 0;
        ASSERT_TRUE(d2xx::termios_line::GetRate(pty.Master(), &seen));
        EXPECT_EQ(seen, rate);
    }
    EXPECT_EQ(FT_SetDataCharacteristics(handle, 8, 0, 0), FT_OK);
    EXPECT_EQ(FT_SetFlowControl(handle, FT_FLOW_NONE, 0, 0), FT_OK);

    // No modem lines on a pseudo-terminal: CTS and DSR reported present.
    uint32_t modem = 0;
    EXPECT_EQ(FT_GetModemStatus(handle, &modem), FT_OK);
    EXPECT_EQ(modem, FT_MODEM_STATUS_CTS | FT_MODEM_STATUS_DSR);
    EXPECT_EQ(FT_SetDtr(handle), FT_OK);
    EXPECT_EQ(FT_ClrRts(handle), FT_OK);

    // Raw in both directions: line ends and control characters pass unchanged.
    const Bytes control = {0x0A, 0x0D, 0x03, 0x11, 0x13, 0x7F, 0x00, 0x42, 0xFF};
    uint32_t written = 0;
    ASSERT_EQ(FT_SetTimeouts(handle, 20, 100), FT_OK);
    ASSERT_EQ(FT_Write(handle, control.data(), uint32_t(control.size()), &written), FT_OK);
    EXPECT_EQ(written, control.size());
    EXPECT_EQ(pty.Receive(control.size()), control);

    pty.Send(control);
    EXPECT_EQ(WaitForReceiveCount(handle, uint32_t(control.size())), control.size());
    Bytes buffer(16, 0xEE);
    uint32_t read = 0;
    EXPECT_EQ(FT_Read(handle, buffer.data(), uint32_t(control.size()), &read), FT_OK);
    ASSERT_EQ(read, control.size());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + read), control);

    // Purge empties the receive queue.
    pty.Send({1, 2, 3});
    EXPECT_EQ(WaitForReceiveCount(handle, 3), 3u);
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    uint32_t rx = 99, tx = 0, events = 0;
    EXPECT_EQ(FT_GetStatus(handle, &rx, &tx, &events), FT_OK);
    EXPECT_EQ(rx, 0u);

    // What the PC side wrote and the processor has not read yet survives a
    // purge: on a pseudo-terminal nothing has left until the other side reads
    // it. Enough bytes that the other side's buffer cannot take them all at once.
    Bytes unread(12000);
    for (size_t i = 0; i < unread.size(); ++i)
        unread[i] = uint8_t(i * 7);
    ASSERT_EQ(FT_SetTimeouts(handle, 20, 20), FT_OK);
    ASSERT_EQ(FT_Write(handle, unread.data(), uint32_t(unread.size()), &written), FT_OK);
    ASSERT_GT(written, 4096u);
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    const Bytes received = pty.Receive(written);
    ASSERT_EQ(received.size(), written) << "the purge threw away bytes the processor had not read";
    EXPECT_TRUE(std::equal(received.begin(), received.end(), unread.begin()));

    // A read with nothing arriving returns after its time-out with what it has.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FT_Read(handle, buffer.data(), 4, &read), FT_OK);
    EXPECT_EQ(read, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 15ms);

    EXPECT_EQ(FT_Close(handle), FT_OK);
}

// The answer wait sleeps until the whole count is there; a read afterwards still
// returns as soon as its own, smaller count has come.
TEST(TermiosPort, WaitForReceivedWakesForTheWholeCountAndReadsStillTakeLess)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.SlavePath().empty());
    DeviceZeroAt device(pty.SlavePath());
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);
    ASSERT_EQ(FT_SetBaudRate(handle, 230400), FT_OK);

    // Too few by the time-out: what is there, after the time-out.
    pty.Send({1, 2, 3});
    ASSERT_EQ(WaitForReceiveCount(handle, 3), 3u);
    uint32_t rx = 0;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(FT_WaitForReceived(handle, 7, 30000, &rx), FT_OK);
    EXPECT_EQ(rx, 3u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 29ms) << "the wait returned before its time-out";

    // The rest comes later: the wait returns with all of it, long before its time-out.
    std::thread rest([&] {
        std::this_thread::sleep_for(20ms);
        pty.Send({4, 5, 6, 7});
    });
    start = std::chrono::steady_clock::now();
    ASSERT_EQ(FT_WaitForReceived(handle, 7, 5000000, &rx), FT_OK);
    rest.join();
    EXPECT_EQ(rx, 7u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "the whole count did not end the wait";
    Bytes buffer(16, 0xEE);
    uint32_t read = 0;
    ASSERT_EQ(FT_Read(handle, buffer.data(), 7, &read), FT_OK);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + read), (Bytes{1, 2, 3, 4, 5, 6, 7}));

    // A read of three with two there and the third on its way takes all three.
    ASSERT_EQ(FT_SetTimeouts(handle, 2000, 100), FT_OK);
    pty.Send({8, 9});
    ASSERT_EQ(WaitForReceiveCount(handle, 2), 2u);
    std::thread third([&] {
        std::this_thread::sleep_for(5ms);
        pty.Send({10});
    });
    ASSERT_EQ(FT_Read(handle, buffer.data(), 3, &read), FT_OK);
    third.join();
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + read), (Bytes{8, 9, 10}));

    EXPECT_EQ(FT_Close(handle), FT_OK);
}

TEST(TermiosPort, OpenDeviceConfiguresAPseudoTerminal)
{
    PseudoTerminal pty;
    DeviceZeroAt device(pty.SlavePath());
    devicelink::UsbPort port;
    ASSERT_TRUE(port.OpenDevice("DEV0"));
    EXPECT_EQ(port.Record(0).settings.cts, 1u);
    EXPECT_EQ(port.Record(0).settings.dsr, 1u);
    uint32_t seen = 0;
    ASSERT_TRUE(d2xx::termios_line::GetRate(pty.Master(), &seen));
    EXPECT_EQ(seen, 19200u);
    // No bridge stands behind a pseudo-terminal, so there is no latency timer to advise on.
    EXPECT_EQ(port.SlowLatencyAdvice(0), "");
    EXPECT_EQ(port.SlowLatencyAdvice(1), "") << "a device that is not open";
}

// A whole exchange over the pseudo-terminal at 250000 baud on the system clock.
TEST(TermiosPort, EepromReadRoundTripAt250000)
{
    PseudoTerminal pty;
    DeviceZeroAt device(pty.SlavePath());
    devicelink::DeviceLink link(win::DefaultClock());
    testsupport::RecordingLinkLog log;
    link.SetLog(&log);
    ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
    link.SetFastBaudrate();
    uint32_t seen = 0;
    ASSERT_TRUE(d2xx::termios_line::GetRate(pty.Master(), &seen));
    EXPECT_EQ(seen, 250000u);

    std::thread processor([&] {
        for (int requests = 0; requests < 2; ++requests) {
            Bytes header = pty.Receive(2);
            if (header.size() < 2)
                return;
            Bytes rest = pty.Receive(size_t(header[1]) + 4 - 2);
            header.insert(header.end(), rest.begin(), rest.end());
            pty.Send(linktest::ProcessorAnswer(header));
        }
    });
    uint8_t data[128] = {};
    EXPECT_TRUE(link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, data, sizeof data));
    EXPECT_EQ(data[0], 0x00);
    EXPECT_EQ(data[127], 0x7F);
    const Bytes block(100, 0x3C);
    EXPECT_TRUE(link.WriteEeprom(devicelink::EepromKind::Program, 0x0200, block.data(), block.size()));
    processor.join();
    if (HasFailure())
        for (const std::string& line : log.Lines())
            ADD_FAILURE() << line;
}

} // namespace
