// The hidden sweep in the whole DSP tool: Tonedesk's sweep window sends through
// the transfer ring, and the in-process processor holds the swept sections on
// band 0 of channels 0 to 3.
#include "support/tonedesk/ProgramBench.h"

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
        EXPECT_EQ(Processor().ViolationCount(), 0u);
    }
}

} // namespace
