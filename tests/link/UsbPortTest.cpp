// Opening and configuring the bridge: the D2XX calls, their order and arguments.
#include "devicelink/core/UsbPort.h"
#include "platform/d2xx/testing/RecordingPortBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using devicelink::kDtrDsrFlowControl;
using devicelink::kRtsCtsFlowControl;
using devicelink::kXonXoffFlowControl;
using devicelink::PortSettings;
using devicelink::UsbPort;
using d2xx::PortCall;
using d2xx::RecordingPortBackend;

namespace {

// Renders recorded calls as one string, each as name(arg,arg) followed by a space, so a single
// comparison checks the calls, their order and their arguments. The last call gets the space too,
// which is why expected strings end in one: FT_Open with argument 0 gives "FT_Open(0) ". An empty
// list gives "".
std::string Describe(const std::vector<PortCall>& calls)
{
    std::string text;
    for (const PortCall& call : calls) {
        text += call.function + "(";
        for (size_t i = 0; i < call.args.size(); ++i)
        {
            if (i > 0)
                text += ',';
            text += std::to_string(call.args[i]);
        }
        text += ") ";
    }
    return text;
}

class UsbPortTest : public ::testing::Test {
protected:
    RecordingPortBackend backend;
    // Must stay declared after backend: members are built in this order and destroyed in reverse,
    // so the installation ends before the recorder it was given goes away.
    d2xx::ScopedPortBackend installed{backend};
};

TEST_F(UsbPortTest, OpenDeviceConfiguresWithTheDefaultsInOrder)
{
    UsbPort port;
    ASSERT_TRUE(port.OpenDevice("DEV0"));
    EXPECT_EQ(Describe(backend.Calls()),
              "FT_Open(0) FT_ResetDevice() FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) "
              "FT_SetFlowControl(0,0,0) FT_SetChars(0,0,0,0) FT_SetEventNotification(0,0) FT_SetDtr() FT_SetRts() "
              "FT_SetTimeouts(50,300) FT_Purge(3) FT_GetModemStatus() ");
    // The number in the name picks the record as well as the FT_Open argument, so DEV0 fills
    // record 0.
    EXPECT_NE(port.Record(0).handle, nullptr);
    EXPECT_EQ(port.Record(0).settings.cts, 1u);
    EXPECT_EQ(port.Record(0).settings.dsr, 1u);
}

TEST_F(UsbPortTest, ModemLinesAreReadBack)
{
    // With only the DSR bit set the two lines must read differently, which shows that each setting
    // comes from its own bit.
    backend.SetModemStatus(FT_MODEM_STATUS_DSR);
    UsbPort port;
    ASSERT_TRUE(port.OpenDevice("DEV2"));
    EXPECT_EQ(port.Record(2).settings.cts, 0u);
    EXPECT_EQ(port.Record(2).settings.dsr, 1u);
    EXPECT_EQ(backend.CallsOf("FT_Open")[0].args[0], 2);
}

struct OpenFailure {
    const char* what;
    const char* name;
    const char* failingCall;     // nullptr: none
    int openCalls;               // FT_Open reached?
};

// Every failure is false with no handle left open.
TEST_F(UsbPortTest, OpenDeviceFailuresLeaveNothingOpen)
{
    // The first seven rows have a usable name and fail inside a driver call, so FT_Open is reached
    // once. The last four are turned down on the name alone, before FT_Open.
    const std::vector<OpenFailure> cases = {
        {"no device attached", "DEV0", "FT_Open", 1},
        {"FT_ResetDevice fails", "DEV0", "FT_ResetDevice", 1},
        {"FT_SetBaudRate fails", "DEV0", "FT_SetBaudRate", 1},
        {"FT_SetDataCharacteristics fails", "DEV0", "FT_SetDataCharacteristics", 1},
        {"FT_SetFlowControl fails", "DEV0", "FT_SetFlowControl", 1},
        {"FT_SetChars fails", "DEV0", "FT_SetChars", 1},
        {"FT_GetModemStatus fails", "DEV0", "FT_GetModemStatus", 1},
        {"index above 3", "DEV4", nullptr, 0},
        {"no number", "DEV", nullptr, 0},
        {"not a number", "DEVx", nullptr, 0},
        {"negative", "DEV-1", nullptr, 0},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each row keeps injected failures and call counts from carrying
        // over. The port is declared after it and so is destroyed first, while this recorder is
        // still installed.
        RecordingPortBackend local;
        d2xx::ScopedPortBackend scoped(local);
        if (c.failingCall)
            local.FailCall(c.failingCall, FT_IO_ERROR);
        UsbPort port;
        EXPECT_FALSE(port.OpenDevice(c.name));
        EXPECT_EQ(local.OpenDevices(), 0);
        EXPECT_EQ(local.CountOf("FT_Open"), size_t(c.openCalls));
        for (int i = 0; i < UsbPort::kDeviceCount; ++i)
            EXPECT_EQ(port.Record(i).handle, nullptr);
        // A failed FT_Open leaves no handle to close, and a rejected name has no failing call at
        // all. In the remaining rows the last call must be the FT_Close that gives the handle
        // back.
        if (c.failingCall && std::string(c.failingCall) != "FT_Open") {
            EXPECT_EQ(local.CallNames().back(), "FT_Close");
        }
    }
}

TEST_F(UsbPortTest, ResetFailureStopsConfigurationAtOnce)
{
    backend.FailCall("FT_ResetDevice", FT_IO_ERROR);
    UsbPort port;
    EXPECT_FALSE(port.OpenDevice("DEV0"));
    // No FT_SetBaudRate appears between the reset and the close: the first failing reset ends the
    // configuration.
    EXPECT_EQ(Describe(backend.Calls()), "FT_Open(0) FT_ResetDevice() FT_Close() ");
}

TEST_F(UsbPortTest, LaterCallsAreNotLookedAt)
{
    // All five fail together and the open still succeeds, unlike the calls in the failure table
    // above, whose results decide the outcome.
    for (const char* call : {"FT_SetEventNotification", "FT_SetDtr", "FT_SetRts", "FT_SetTimeouts", "FT_Purge"})
        backend.FailCall(call, FT_IO_ERROR);
    UsbPort port;
    EXPECT_TRUE(port.OpenDevice("DEV0"));
}

struct ConfigureCase {
    const char* what;
    PortSettings settings;
    const char* calls;
};

// Starts from the default settings and applies one change, so a table row names only the fields
// that differ from them.
PortSettings With(auto change)
{
    PortSettings settings;
    change(settings);
    return settings;
}

TEST_F(UsbPortTest, ConfigurePortPassesTheSettings)
{
    // Each row lists just the three calls that depend on the changed fields. In the parity row
    // 0x102 is cut to its low byte, so 2 is passed, and word length code 0 gives 7 data bits where
    // the default gives 8.
    const std::vector<ConfigureCase> cases = {
        {"baud index 14 gives 19200", With([](PortSettings& s) { s.baudIndex = 14; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(0,0,0)"},
        {"baud index 11", With([](PortSettings& s) { s.baudIndex = 11; }),
         "FT_SetBaudRate(230400) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(0,0,0)"},
        {"baud index 0", With([](PortSettings& s) { s.baudIndex = 0; }),
         "FT_SetBaudRate(300) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(0,0,0)"},
        {"XON/XOFF passes its characters", With([](PortSettings& s) { s.flowControl = kXonXoffFlowControl; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(1024,17,19)"},
        {"RTS/CTS passes both characters as 0", With([](PortSettings& s) { s.flowControl = kRtsCtsFlowControl; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(256,0,0)"},
        {"DTR/DSR", With([](PortSettings& s) { s.flowControl = kDtrDsrFlowControl; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(512,0,0)"},
        {"flow control 9 is none", With([](PortSettings& s) { s.flowControl = 9; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(0,0,0)"},
        {"7 data bits, two stop bits, parity low byte",
         With([](PortSettings& s) { s.wordLengthCode = 0; s.stopBits = 1; s.parity = 0x102; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(7,1,2) FT_SetFlowControl(0,0,0)"},
        {"stop-bits field 2 means one", With([](PortSettings& s) { s.stopBits = 2; }),
         "FT_SetBaudRate(19200) FT_SetDataCharacteristics(8,0,0) FT_SetFlowControl(0,0,0)"},
    };
    for (const ConfigureCase& c : cases) {
        FT_HANDLE handle = nullptr;
        ASSERT_EQ(FT_Open(0, &handle), FT_OK);
        // Drops the FT_Open just made, so that index 0 below is the first call of ConfigurePort
        // itself.
        backend.ClearCalls();
        EXPECT_TRUE(devicelink::ConfigurePort(handle, c.settings));
        std::vector<PortCall> calls = backend.Calls();
        // Call 0 is FT_ResetDevice and is skipped; calls 1 to 3 set the rate, the data format and
        // the flow control. The added space matches the one Describe puts after the last call.
        EXPECT_EQ(Describe({calls.begin() + 1, calls.begin() + 4}), std::string(c.calls) + " ") << c.what;
        FT_Close(handle);
    }
}

TEST_F(UsbPortTest, CharactersLinesAndTimeoutsFromTheSettings)
{
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);
    backend.ClearCalls();
    PortSettings settings;
    settings.eventChar = 0x7E;
    // An enable value of 5 reaches FT_SetChars as 1. The error character's own enable is left at
    // its default, so 33 is passed with 0.
    settings.eventCharEnable = 5;
    settings.errorChar = 0x21;
    // Zero for these lines selects FT_ClrRts and FT_ClrDtr in place of the FT_Set calls seen with
    // the defaults.
    settings.rts = 0;
    settings.dtr = 0;
    settings.readTimeoutMs = 2;
    settings.writeTimeoutMs = 9;
    settings.eventMask = 1;
    EXPECT_TRUE(devicelink::ConfigurePort(handle, settings));
    std::vector<PortCall> calls = backend.Calls();
    // Skips the reset and the three calls the table above covers, and compares everything from
    // FT_SetChars to the end.
    EXPECT_EQ(Describe({calls.begin() + 4, calls.end()}),
              "FT_SetChars(126,1,33,0) FT_SetEventNotification(1,0) FT_ClrDtr() FT_ClrRts() FT_SetTimeouts(2,9) "
              "FT_Purge(3) ");
    FT_Close(handle);
}

TEST_F(UsbPortTest, WriteAndReadGoToTheActiveDevice)
{
    UsbPort port;
    ASSERT_TRUE(port.OpenDevice("DEV1"));
    const uint8_t bytes[] = {1, 2, 3};
    // Device 0 is active and not open: nothing goes anywhere.
    EXPECT_EQ(port.PortWrite(bytes, 3), 0u);
    // Opening DEV1 did not make it the active device; writes reach it only after this call.
    port.SetActivePort(1);
    EXPECT_EQ(port.PortWrite(bytes, 3), 3u);
    // Four bytes wait but three are asked for, so the read takes 9, 8, 7 and leaves the 6.
    backend.Deliver({9, 8, 7, 6});
    uint8_t buffer[8] = {};
    EXPECT_EQ(port.PortRead(buffer, 3), 3u);
    EXPECT_EQ(buffer[2], 7);
    // The 6 is still waiting, so the 0 below comes from the failed call and not from an empty
    // line.
    backend.FailCall("FT_Read", FT_IO_ERROR);
    EXPECT_EQ(port.PortRead(buffer, 1), 0u);

    // After closing, the active device has a null handle and a write reports 0 bytes, just as for
    // a device that was never opened.
    port.CloseActive();
    EXPECT_EQ(port.ActiveHandle(), nullptr);
    EXPECT_EQ(backend.OpenDevices(), 0);
    EXPECT_EQ(port.PortWrite(bytes, 3), 0u);
}

TEST_F(UsbPortTest, ReopeningADeviceClosesTheEarlierHandle)
{
    UsbPort port;
    ASSERT_TRUE(port.OpenDevice("DEV0"));
    ASSERT_TRUE(port.OpenDevice("DEV0"));
    // Two opens of the same device leave one open handle, not two.
    EXPECT_EQ(backend.OpenDevices(), 1);
}

TEST(BaudTable, IndexToRate)
{
    // The rates rise up to index 13; index 14 breaks the order and gives 19200, the same rate as
    // index 7.
    const uint32_t expected[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600, 19200};
    for (uint32_t index = 0; index < 15; ++index)
        EXPECT_EQ(devicelink::BaudRateForIndex(index), expected[index]) << index;
    // The largest 32-bit index lies far beyond the table and falls back to 19200.
    EXPECT_EQ(devicelink::BaudRateForIndex(0xFFFFFFFF), 19200u);
}

} // namespace
