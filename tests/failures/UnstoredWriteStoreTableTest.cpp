// Store against the whole DSP tool and the in-process simulated processor, with one
// write of the image or of its sum acknowledged and not kept (over a blank image
// area, so that the write not kept leaves other bytes than Store wrote). Store reads the image
// back before it writes the sum, and the sum after it: the Error box of a failed
// Store comes once its display has closed, and no sum lies over an image that is not
// the one Store wrote. Without a fault the image and its sum are there and nothing
// is said.
#include "support/tonedesk/StoreBench.h"

#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/FaultPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UnstoredCase {
    const char* name;
    const char* fault; // empty: none
};

const UnstoredCase kCases[] = {
    {"NoFault", ""},
    {"FirstImagePieceNotKept", "refuse-write:op=5:at=0xF100"},
    {"MiddleImagePieceNotKept", "refuse-write:op=5:at=0xF580"},
    {"LastFullImagePieceNotKept", "refuse-write:op=5:at=0xFC00"},
    {"ShortLastImagePieceNotKept", "refuse-write:op=5:at=0xFC80"},
    {"TheSumNotKept", "refuse-write:op=5:at=0xFC8A"},
};

class UnstoredWriteStoreTable : public testsupport::StoreBench, public ::testing::WithParamInterface<UnstoredCase> {
protected:
    UnstoredWriteStoreTable() : StoreBench("unstored-store") {}
};

TEST_P(UnstoredWriteStoreTable, AWriteNotKeptIsAFailedStoreWithNoSumOverIt)
{
    const UnstoredCase& c = GetParam();
    const bool fault = *c.fault != '\0';
    ConnectAndStoreOnce();
    ChangeTheSetting();
    // Every piece of the image is to change what the EEPROM holds: its area is blank
    // (as after a download), the sum of the first Store still behind it.
    backend->WithModel([](sim::ProcessorModel& model) {
        model.Memories().WriteEeprom(sim::Eeprom::Program1, devicelink::kSettingImageAddress,
                                     Bytes(devicelink::kCurrentFormImageLength, 0xFF));
    });
    const Bytes storedBefore = Eeprom(devicelink::kSettingImageAddress, 0x10000 - devicelink::kSettingImageAddress);
    if (fault)
        Processor().Faults().Add(*sim::ParseFaultRule(c.fault));
    if (fault)
        dialogs.ExpectBox(QString::fromLatin1(devicelink::kStoreIncompleteText.data(),
                                              qsizetype(devicelink::kStoreIncompleteText.size())),
                          "Error", vcl::MB_OK, vcl::IDOK);
    StoreAndWaitUntilOver();
    EXPECT_TRUE(dialogs.AllAnswered()) << "the Error box did not come";

    const Bytes image = OutTmp();
    ASSERT_EQ(image.size(), devicelink::kCurrentFormImageLength);
    const uint16_t sumAddress = uint16_t(devicelink::kSettingImageAddress + image.size());
    const size_t sumOffset = sumAddress - devicelink::kSettingImageAddress;
    if (!fault) {
        EXPECT_EQ(Eeprom(devicelink::kSettingImageAddress, image.size()), image);
        EXPECT_EQ(Eeprom(sumAddress, 4), SumBytes(image));
    } else {
        EXPECT_EQ(Eeprom(sumAddress, 4), Bytes(storedBefore.begin() + long(sumOffset),
                                               storedBefore.begin() + long(sumOffset) + 4))
            << "a sum was written over an image Store did not write";
    }
    EXPECT_FALSE(program->Session().Link().IsOfflineMode());
}

INSTANTIATE_TEST_SUITE_P(Store, UnstoredWriteStoreTable, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
