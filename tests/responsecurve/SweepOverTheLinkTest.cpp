// The hidden sweep in the whole DSP tool: Tonedesk's sweep window sends through
// the transfer ring, and the in-process processor holds the swept sections on
// band 0 of channels 0 to 3.
#include "support/tonedesk/ProgramBench.h"
#include "support/tonedesk/SettingSendTraces.h"

#include "settingmodel/DspWord.h"
#include "settingmodel/FilterMaths.h"
#include "settingmodel/FrequencyGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SweepOverTheLinkTest : public testsupport::ProgramBench {
protected:
    SweepOverTheLinkTest() : ProgramBench("tonedesk-sweep") {}
};

TEST_F(SweepOverTheLinkTest, TheProcessorReceivesTheFirstStepsSectionsOnBand0)
{
    for (const char* model : {"KV20", "CORVA"}) {
        SCOPED_TRACE(model);
        Start(model);
        ConnectAndHandOver();
        WaitUntilTheRingIsEmpty();
        panels::TForm6& sweep = program->SweepWindow();
        sweep.ToggleSweep();
        Advance(150);
        WaitUntilTheRingIsEmpty();

        int swept = 0;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("channel " + std::to_string(k));
            const settingmodel::DspAddress at = program->Model().GetEqBandAddress(0, k);
            if (!at.Exists())
                continue;
            settingmodel::BiquadCoefficients c;
            settingmodel::CalcPeakingEq(settingmodel::FrequencyGrid()[std::size_t(209 + 10 * k)], 20, 2.0, c);
            std::vector<uint8_t> expected(settingmodel::kBiquadBytes);
            settingmodel::PackBiquad(c, expected.data());
            EXPECT_EQ(Processor().Memories().ReadDsp(at.block, at.WordAddress(), expected.size()), expected);
            ++swept;
        }
        EXPECT_GE(swept, 2) << "the model has band 0 on at least two of channels 0 to 3";
        sweep.ToggleSweep();
        // The stop sends band 0 again: the processor is looked at once the worker is done.
        WaitUntilTheRingIsEmpty();
        EXPECT_EQ(Processor().ViolationCount(), 0u);
    }
}

// Stopped, the processor holds band 0 of channels 0 to 3 as the model and the screen have
// it, not the last swept section.
TEST_F(SweepOverTheLinkTest, AfterTheStopTheProcessorHoldsBand0AsTheModelHasIt)
{
    for (const char* model : {"KV20", "CORVA"}) {
        SCOPED_TRACE(model);
        Start(model);
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
        settingmodel::SettingModel& m = program->Model();
        m.SetEqBandGain(0, 1, -4);
        panels::TForm6& sweep = program->SweepWindow();
        sweep.ToggleSweep();
        Advance(600);
        sweep.ToggleSweep();
        WaitUntilTheRingIsEmpty();
        const auto band0 = testsupport::WritesOfChange(m, [](settingmodel::SettingModel& copy) {
            for (int k = 0; k < 4; ++k)
                copy.SetEqBandGain(0, k, copy.GetEqBandGain(0, k));
        });
        EXPECT_GE(band0.size(), 2u) << "the model has band 0 on at least two of channels 0 to 3";
        for (const auto& write : band0)
            EXPECT_EQ(Processor().Memories().ReadDsp(write.chip, write.address, write.bytes.size()), write.bytes)
                << "the processor still holds a swept section instead of " << write.ToString();
        EXPECT_EQ(Processor().ViolationCount(), 0u);
    }
}

} // namespace
