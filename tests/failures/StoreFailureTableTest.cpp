// Store under lost writes, against the whole DSP tool and the in-process simulated
// processor: a Store whose writes all arrived leaves the setting image and its sum
// in the EEPROM and says nothing; one whose writes failed (No to each
// "Communication Problems !" question) says so in an Error box once its display has
// closed, and writes no sum over the partial image.
#include "support/tonedesk/ProgramBench.h"

#include "devicelink/core/TransferQueue.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/FaultPlan.h"
#include "support/FileContents.h"
#include "support/WaitUntil.h"

#include "platform/vcl/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kWriteEeprom = 5;
constexpr uint16_t kImage = 0xF100;
const QString kQuestion = QStringLiteral("Communication Problems ! Would you like to close application?");

struct StoreCase {
    const char* name;
    // Fault rules; "{param}" stands for the EEPROM address of the first parameter word Store writes.
    std::vector<std::string> faults;
    int questions;   // "Communication Problems !" questions, each answered No
    bool complete;   // every write arrived
};

const StoreCase kCases[] = {
    {"ImageWritesLostForGood", {"lose-request:op=5:addr=0xF180-0xF1FF:count=all"}, 3, false},
    {"AParameterWordLostForGood", {"lose-request:op=5:at={param}:count=all"}, 3, false},
    {"TheSumLostForGood", {"lose-request:op=5:addr=0xFC8A-0xFC8D:count=all"}, 3, false},
    {"ImageWriteLostOnce", {"lose-request:op=5:addr=0xF180-0xF1FF:count=1"}, 0, true},
    {"LateAnswerThenALostImageWrite", {"delay=80ms:op=5:at=0xF100", "lose-request:op=5:at=0xF180"}, 0, true},
    {"LateAnswerThenALostParameterWord", {"delay=80ms:op=5:from=2", "lose-request:op=5:at={param}"}, 0, true},
};

class StoreFailureTable : public testsupport::ProgramBench, public ::testing::WithParamInterface<StoreCase> {
protected:
    StoreFailureTable() : ProgramBench("store-failures") {}
    devicelink::TransferQueue& Transfer() { return program->Session().Transfer(); }
    Bytes Eeprom(uint16_t address, size_t n) { return Processor().Memories().ReadEeprom(sim::Eeprom::Program1, address, n); }
    // Until the ring has drained and the display has ended, answering the worker's
    // questions meanwhile (they come through the GUI thread's messages).
    void WaitUntilTheStoreIsOver()
    {
        const auto over = [this] {
            const devicelink::DeviceLink& link = program->Session().Link();
            return Transfer().FillLevel() == 0 && !link.IsBusy(devicelink::BusyFlag::EepromWrite) &&
                   !Transfer().TransferPending() && !program->ConnectWindow().ProgressBar1->Visible();
        };
        EXPECT_TRUE(testsupport::WaitUntil(over, [] { vcl::Application().ProcessMessages(); },
                                           std::chrono::seconds(60)))
            << "the Store did not end";
    }
};

TEST_P(StoreFailureTable, AFailedStoreSaysSoAndWritesNoSum)
{
    const StoreCase& c = GetParam();
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    // A first Store tells where the parameter words go.
    program->MainPanel().StoreSettingToDevice();
    WaitUntilTheTransferIsOver();
    uint16_t firstParameter = 0;
    for (const sim::FrameRecord& frame : Processor().FramesWithOpcode(kWriteEeprom)) {
        const uint16_t address = uint16_t(frame.bytes[5] << 8 | frame.bytes[6]);
        if (address < kImage) {
            firstParameter = address;
            break;
        }
    }
    ASSERT_NE(firstParameter, 0) << "Store wrote no parameter word";
    const Bytes storedBefore = Eeprom(kImage, 0x10000 - kImage);

    program->Model().SetDelay(55, 1);
    program->Model().SetChannelGainLinked(-7);
    WaitUntilTheTransferIsOver();
    for (std::string text : c.faults) {
        if (const size_t at = text.find("{param}"); at != std::string::npos)
            text.replace(at, 7, std::to_string(firstParameter));
        Processor().Faults().Add(*sim::ParseFaultRule(text));
    }
    for (int i = 0; i < c.questions; ++i)
        dialogs.ExpectBox(kQuestion, "Alert", vcl::MB_YESNO, vcl::IDNO);
    if (!c.complete)
        dialogs.ExpectBox(QString::fromLatin1(devicelink::kStoreIncompleteText.data(),
                                              qsizetype(devicelink::kStoreIncompleteText.size())),
                          "Error", vcl::MB_OK, vcl::IDOK);
    program->MainPanel().StoreSettingToDevice();
    WaitUntilTheStoreIsOver();
    Advance(50);
    EXPECT_TRUE(dialogs.AllAnswered()) << "a question or the Error box did not come";

    const Bytes image = testsupport::ReadFileBytes(dir / "out.tmp");
    ASSERT_EQ(image.size(), devicelink::kCurrentFormImageLength);
    const uint32_t sum = devicelink::SettingImageSum(image.data(), image.size());
    const Bytes sumBytes = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
    const uint16_t sumAddress = uint16_t(kImage + image.size());
    if (c.complete) {
        EXPECT_EQ(Eeprom(kImage, image.size()), image) << "the image in the EEPROM differs from out.tmp";
        EXPECT_EQ(Eeprom(sumAddress, 4), sumBytes);
    } else {
        EXPECT_EQ(Eeprom(sumAddress, 4), Bytes(storedBefore.begin() + (sumAddress - kImage),
                                               storedBefore.begin() + (sumAddress - kImage) + 4))
            << "a sum was written over the partial image";
    }
    EXPECT_FALSE(program->Session().Link().IsOfflineMode());
}

INSTANTIATE_TEST_SUITE_P(LostWrites, StoreFailureTable, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
