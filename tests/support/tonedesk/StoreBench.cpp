/*
 * Drives Store through the main panel and reads the outcome from the simulated processor's EEPROM
 * and from the output file. ConnectAndStoreOnce comes first, as it starts and connects the program
 * and picks the first parameter address out of the recorded EEPROM writes; the setting can then be
 * changed and stored again.
 */
#include "support/tonedesk/StoreBench.h"

#include "devicelink/flows/StoredSettingImage.h"
#include "platform/vcl/Application.h"
#include "support/FileContents.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace testsupport {

namespace {
constexpr uint8_t kWriteEeprom = 5;
}

void StoreBench::ConnectAndStoreOnce()
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    program->MainPanel().StoreSettingToDevice();
    WaitUntilTheTransferIsOver();
    for (const sim::FrameRecord& frame : Processor().FramesWithOpcode(kWriteEeprom)) {
        // The address is sent high byte first: 0x12 and 0x34 give 0x1234.
        const uint16_t address = uint16_t(frame.bytes[5] << 8 | frame.bytes[6]);
        // Writes from kSettingImageAddress upwards are passed over; the first one below it is
        // kept. Zero means none was found, which the assertion below relies on.
        if (address < devicelink::kSettingImageAddress) {
            firstParameter_ = address;
            break;
        }
    }
    ASSERT_NE(firstParameter_, 0) << "Store wrote no parameter word";
}

void StoreBench::ChangeTheSetting()
{
    program->Model().SetDelay(55, 1);
    program->Model().SetChannelGainLinked(-7);
    WaitUntilTheTransferIsOver();
}

void StoreBench::StoreAndWaitUntilOver()
{
    program->MainPanel().StoreSettingToDevice();
    devicelink::TransferQueue& transfer = program->Session().Transfer();
    // All of these must hold in the same poll, since an empty ring alone does not rule out a
    // pending transfer or a busy EEPROM flag.
    const auto over = [&] {
        const devicelink::DeviceLink& link = program->Session().Link();
        return transfer.FillLevel() == 0 && !link.IsBusy(devicelink::BusyFlag::EepromWrite) &&
               !link.IsBusy(devicelink::BusyFlag::EepromRead) && !transfer.TransferPending() &&
               !program->ConnectWindow().ProgressBar1->Visible();
    };
    // The worker's questions come through the GUI thread's messages.
    EXPECT_TRUE(WaitUntil(over, [] { vcl::Application().ProcessMessages(); }, std::chrono::seconds(60)))
        << "the Store did not end";
    Advance(50);
}

StoreBench::Bytes StoreBench::Eeprom(uint16_t address, size_t n)
{
    return Processor().Memories().ReadEeprom(sim::Eeprom::Program1, address, n);
}

StoreBench::Bytes StoreBench::OutTmp() const
{
    return ReadFileBytes(dir / devicelink::kOutTmpName);
}

StoreBench::Bytes StoreBench::SumBytes(const Bytes& image)
{
    const uint32_t sum = devicelink::SettingImageSum(image.data(), image.size());
    // High byte first: a sum of 0x00012345 becomes 00 01 23 45.
    return {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
}

} // namespace testsupport
