// Store's read-back on the worker, stepped on the test thread: the image is read
// back (READ EEPROM, 9 bytes more than used) after Store's own writes and before the
// sum; the sum is written only when every byte came back as written, and read back
// itself. A write acknowledged and not kept counts as a failed write of the store,
// so its Error box comes, and no sum lies over the image.
#include "RingFakes.h"
#include "devicelink/core/TransferQueue.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace devicelink;
using namespace ringtest;

namespace {

class StoreReadBack : public ::testing::Test {
protected:
    win::VirtualClock clock;
    RecordingRequests requests;
    RecordingDisplay display;
    TransferQueue queue{requests, display, clock};
    std::vector<uint8_t> image = std::vector<uint8_t>(300);
    const uint8_t sum[4] = {0x00, 0x00, 0x8A, 0x56};

    StoreReadBack() { std::iota(image.begin(), image.end(), uint8_t(1)); }

    // A store of a 300-byte image in pieces of 128, 128 and 44 bytes, then its sum.
    void QueueStore()
    {
        queue.BeginStoreReport();
        queue.BeginStoreMode();
        uint8_t word[4] = {0, 1, 0, 0};
        queue.QueueDspWrite(0, 0x0100, word, 4, 0);
        queue.EndStoreMode();
        queue.QueueEepromWrite(0, 0xF100, image.data(), 128);
        queue.QueueEepromWrite(0, 0xF180, image.data() + 128, 128);
        queue.QueueEepromWrite(0, 0xF200, image.data() + 256, 44);
        queue.QueueStoreSum(0, 0xF22C, sum, 4);
        while (queue.RunTransferPass() == TransferPass::EntryTaken) {
        }
    }
    std::vector<uint8_t> Bytes(size_t from, size_t n) const
    {
        return {image.begin() + long(from), image.begin() + long(from + n)};
    }
};

TEST_F(StoreReadBack, TheImageIsReadBackAfterStoresWritesThenTheSumIsWrittenAndReadBack)
{
    QueueStore();
    EXPECT_EQ(requests.Sent(), (std::vector{
                                   Eeprom(0x4400, {0, 1, 0, 0}),
                                   Eeprom(0xF100, Bytes(0, 128)),
                                   Eeprom(0xF180, Bytes(128, 128)),
                                   Eeprom(0xF200, Bytes(256, 44)),
                                   EepromRead(0xF100, 137),
                                   EepromRead(0xF180, 137),
                                   EepromRead(0xF200, 53),
                                   Eeprom(0xF22C, {0x00, 0x00, 0x8A, 0x56}),
                                   EepromRead(0xF22C, 13),
                               }));
    EXPECT_EQ(queue.FailedEepromWrites(), 0u);
}

class StoreReadBackOfAPiece : public StoreReadBack, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(StoreReadBackOfAPiece, AnImageWriteNotKeptLeavesTheSumOutAndCountsAsFailed)
{
    requests.unkeptWrites = {GetParam()};
    QueueStore();
    EXPECT_EQ(queue.FailedEepromWrites(), 1u);
    for (const SentRequest& sent : requests.Sent())
        EXPECT_FALSE(sent.kind == SentRequest::EepromWrite && sent.address == 0xF22C) << "a sum over the image";
}

INSTANTIATE_TEST_SUITE_P(EachPiece, StoreReadBackOfAPiece, ::testing::Values(uint16_t(0xF100), uint16_t(0xF180), uint16_t(0xF200)));

TEST_F(StoreReadBack, ASumNotKeptCountsAsFailed)
{
    requests.unkeptWrites = {0xF22C};
    QueueStore();
    EXPECT_EQ(queue.FailedEepromWrites(), 1u);
}

TEST_F(StoreReadBack, AfterAFailedWriteNothingIsReadBackAndNoSumIsWritten)
{
    requests.eepromWritesSucceed = false;
    QueueStore();
    for (const SentRequest& sent : requests.Sent()) {
        EXPECT_NE(sent.kind, SentRequest::EepromRead);
        EXPECT_NE(sent.address, 0xF22C);
    }
}

} // namespace
