// The adapter's latency timer read back from the driver's file, and the line
// the user is given when it is not 1 ms.
#include "platform/d2xx/LatencyTimer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory in which it can imitate the driver's file and the device
// links, then removes it. The three tests follow the order of use: find the timer's file for a
// device path, read its value, and word the advice for the user. The tests only compare the real
// paths under /sys as text and do not open them.
class LatencyTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("latency-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(LatencyTimer, FileContentsAreReadAsTheDriverWritesThem)
{
    struct Case {
        const char* contents;
        std::optional<uint8_t> expected;
    };
    // The value must fit in eight bits, so 255 is read and 256 gives nothing. Zero is a valid
    // reading, distinct from no value, and the newline may be missing.
    const Case cases[] = {{"16\n", 16}, {"1\n", 1}, {"0", 0}, {"255\n", 255}, {"256\n", std::nullopt},
                          {"", std::nullopt}, {"fast\n", std::nullopt}};
    for (const Case& c : cases) {
        const fs::path file = dir / "latency_timer";
        // The temporary stream closes at the end of this statement, so the text is on file before
        // it is read; opening it again truncates what the previous case wrote.
        std::ofstream(file) << c.contents;
        EXPECT_EQ(d2xx::ReadLatencyTimer(file.string()), c.expected) << "file holding \"" << c.contents << "\"";
    }
    EXPECT_EQ(d2xx::ReadLatencyTimer((dir / "missing").string()), std::nullopt) << "no driver file";
}

TEST_F(LatencyTimer, FileIsFoundThroughTheDeviceLink)
{
    // /dev/serial/by-id entries are links to the tty; the timer belongs to the tty.
    std::ofstream(dir / "ttyUSB7") << "";
    fs::create_symlink(dir / "ttyUSB7", dir / "usb-FTDI_FT232R_USB_UART_A1-if00-port0");
    EXPECT_EQ(d2xx::LatencyTimerFile((dir / "usb-FTDI_FT232R_USB_UART_A1-if00-port0").string()),
              "/sys/bus/usb-serial/devices/ttyUSB7/latency_timer");
    EXPECT_EQ(d2xx::LatencyTimerFile("/dev/ttyUSB3"), "/sys/bus/usb-serial/devices/ttyUSB3/latency_timer")
        << "a path that does not exist keeps its own name";
}

TEST_F(LatencyTimer, AdviceNamesTheTimerAndTheCommandThatSetsIt)
{
    const std::string advice = d2xx::LatencyTimerAdvice("/sys/bus/usb-serial/devices/ttyUSB0/latency_timer", 16);
    EXPECT_NE(advice.find("16 ms"), std::string::npos) << advice;
    EXPECT_NE(advice.find("echo 1 | sudo tee /sys/bus/usb-serial/devices/ttyUSB0/latency_timer"), std::string::npos)
        << advice;
}

} // namespace
