// Store through procsim on a pseudo-terminal, in real time, with Tonedesk as it ships
// (tonedesk-autotest --autotest-store through the script behind `make run`): after
// the hand-over the setting is stored once under lost writes, every
// "Communication Problems !" question answered No. A Store whose writes all arrived
// leaves out.tmp and its sum in procsim's EEPROM; one whose writes failed shows the
// Error box, ends with a non-zero status and leaves no sum over the partial image.
#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/ProcessorMemories.h"
#include "support/FileContents.h"
#include "support/ProcsimStoreRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

struct StoreRow {
    const char* name;
    std::vector<std::string> faults;
    bool complete;
};

TEST(ProcsimStoreFailureTable, AFailedStoreSaysSoAndWritesNoSum)
{
    const StoreRow rows[] = {
        {"image writes lost for good", {"lose-request:op=5:addr=0xF180-0xF1FF:count=all"}, false},
        {"the sum lost for good", {"lose-request:op=5:addr=0xFC8A-0xFC8D:count=all"}, false},
        {"a late answer, then an image write lost once", {"delay=80ms:op=5:at=0xF100", "lose-request:op=5:at=0xF180"},
         true},
    };
    for (const StoreRow& row : rows) {
        SCOPED_TRACE(row.name);
        const testsupport::TemporaryFolder folder("procsim-store");
        const fs::path& run = folder.Path();
        const testsupport::ProcsimStoreRun store = testsupport::RunStoreOnProcsim(run, row.faults);
        const std::string& output = store.output;
        ASSERT_TRUE(store.exited) << output;
        ASSERT_NE(output.find("autotest: Store"), std::string::npos) << output;
        const std::string errorBox = std::string("autotest: box 'Error': ") + std::string(devicelink::kStoreIncompleteText);
        EXPECT_EQ(output.find(errorBox) != std::string::npos, !row.complete) << output;
        EXPECT_EQ(store.exitStatus, row.complete ? 0 : 1) << output;

        sim::ProcessorMemories processor;
        ASSERT_EQ(processor.Load(run / "memories"), "");
        const Bytes image = testsupport::ReadFileBytes(run / "out.tmp");
        ASSERT_EQ(image.size(), devicelink::kCurrentFormImageLength);
        const uint32_t sum = devicelink::SettingImageSum(image.data(), image.size());
        const Bytes sumBytes = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
        const uint16_t sumAddress = uint16_t(devicelink::kSettingImageAddress + image.size());
        const Bytes stored = processor.ReadEeprom(sim::Eeprom::Program1, sumAddress, 4);
        if (row.complete) {
            EXPECT_EQ(processor.ReadEeprom(sim::Eeprom::Program1, devicelink::kSettingImageAddress, image.size()),
                      image);
            EXPECT_EQ(stored, sumBytes);
        } else {
            // A fresh processor's EEPROM reads 0xFF; no sum came.
            EXPECT_EQ(stored, Bytes(4, 0xFF)) << "a sum was written over the partial image";
        }
    }
}

} // namespace
