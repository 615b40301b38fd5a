// The FT_* layer: dispatch to the installed back-end, handles, failures.
#include "platform/d2xx/testing/RecordingPortBackend.h"

#include <gtest/gtest.h>

namespace {

// Calls the FT_* functions against a recording back-end that stands in for the adapter, and checks
// their status codes, output values and call log. ScopedPortBackend installs the back-end for the
// length of a scope, so it must be declared after the back-end it refers to and is destroyed
// before it. FT_Open then yields the handle that the later calls need, and FT_Close ends its life.
// The null-handle test needs no back-end of its own.
TEST(D2xx, NullHandleIsInvalidForEveryCall)
{
    uint32_t value = 0;
    uint8_t byte = 0;
    EXPECT_EQ(FT_Close(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_ResetDevice(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetBaudRate(nullptr, 19200), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetDataCharacteristics(nullptr, 8, 0, 0), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetFlowControl(nullptr, 0, 0, 0), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetChars(nullptr, 0, 0, 0, 0), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetEventNotification(nullptr, 0, nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetDtr(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_ClrDtr(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetRts(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_ClrRts(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_SetTimeouts(nullptr, 1, 1), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Purge(nullptr, 3), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_GetModemStatus(nullptr, &value), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_GetStatus(nullptr, &value, &value, &value), FT_INVALID_HANDLE);
    // Preset to a value no call would give, so the zero below proves that a failed write or read
    // resets the byte count itself.
    value = 77;
    EXPECT_EQ(FT_Write(nullptr, &byte, 1, &value), FT_INVALID_HANDLE);
    EXPECT_EQ(value, 0u);
    value = 77;
    EXPECT_EQ(FT_Read(nullptr, &byte, 1, &value), FT_INVALID_HANDLE);
    EXPECT_EQ(value, 0u);
}

TEST(D2xx, OpenDispatchesToTheInstalledBackEndAndCloseDeletesTheDevice)
{
    d2xx::RecordingPortBackend backend;
    {
        d2xx::ScopedPortBackend installed(backend);
        EXPECT_EQ(&d2xx::CurrentPortBackend(), &backend);
        FT_HANDLE handle = nullptr;
        ASSERT_EQ(FT_Open(1, &handle), FT_OK);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(backend.OpenDevices(), 1);
        EXPECT_EQ(FT_SetBaudRate(handle, 250000), FT_OK);
        EXPECT_EQ(backend.BaudRate(), 250000u);
        EXPECT_EQ(FT_Close(handle), FT_OK);
        EXPECT_EQ(backend.OpenDevices(), 0);
        // The list must match exactly, so it also shows that the test's own queries, such as
        // BaudRate and OpenDevices, are not recorded as calls.
        EXPECT_EQ(backend.CallNames(), (std::vector<std::string>{"FT_Open", "FT_SetBaudRate", "FT_Close"}));
    }
    EXPECT_NE(&d2xx::CurrentPortBackend(), &backend) << "the scope restores the previous back-end";
}

TEST(D2xx, MissingDeviceGivesNoHandle)
{
    d2xx::RecordingPortBackend backend;
    d2xx::ScopedPortBackend installed(backend);
    backend.SetDevicePresent(0, false);
    // Starts as a non-null dummy that is never used, to show that a failed open overwrites the
    // caller's handle with null.
    FT_HANDLE handle = reinterpret_cast<FT_HANDLE>(0x1);
    EXPECT_EQ(FT_Open(0, &handle), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(FT_Open(-1, &handle), FT_DEVICE_NOT_FOUND);
    // Device 0 is still absent here, yet the answer is the parameter error: the null output
    // pointer takes precedence over the missing device.
    EXPECT_EQ(FT_Open(0, nullptr), FT_INVALID_PARAMETER);
}

TEST(D2xx, RecordingBackEndFailsTheChosenCall)
{
    d2xx::RecordingPortBackend backend;
    d2xx::ScopedPortBackend installed(backend);
    // The last argument picks which call fails, counted from one: the second purge gives the
    // error, and the first and third succeed.
    backend.FailCall("FT_Purge", FT_IO_ERROR, 2);
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);
    EXPECT_EQ(FT_Purge(handle, 3), FT_OK);
    EXPECT_EQ(FT_Purge(handle, 3), FT_IO_ERROR);
    EXPECT_EQ(FT_Purge(handle, 3), FT_OK);
    FT_Close(handle);
}

TEST(D2xx, ScriptedBytesArriveAtTheirTime)
{
    win::VirtualClock clock;
    d2xx::RecordingPortBackend backend(&clock);
    d2xx::ScopedPortBackend installed(backend);
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);
    backend.Deliver({1, 2}, 0);
    // The delay is in microseconds while the clock sleeps in milliseconds, so this byte arrives
    // with Sleep(5). Until then the receive count is 2, not 3.
    backend.Deliver({3}, 5000);
    uint32_t rx = 0, tx = 0, events = 0;
    FT_GetStatus(handle, &rx, &tx, &events);
    EXPECT_EQ(rx, 2u);
    // A purge drops what has arrived, not what is still on its way.
    FT_Purge(handle, FT_PURGE_RX);
    clock.Sleep(5);
    FT_GetStatus(handle, &rx, &tx, &events);
    EXPECT_EQ(rx, 1u);
    uint8_t byte = 0;
    uint32_t read = 0;
    EXPECT_EQ(FT_Read(handle, &byte, 4, &read), FT_OK);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(byte, 3);
    FT_Close(handle);
}

} // namespace
