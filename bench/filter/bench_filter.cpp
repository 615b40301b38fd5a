// Cost of what a crossover slider movement does per channel: design the four
// stages of one crossover and encode them into the words that are sent, and
// the 1100-point display curve of the selected channel.
#include "settingmodel/CrossoverDesign.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/DspWord.h"
#include "settingmodel/FilterMaths.h"
#include "settingmodel/FrequencyGrid.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

using namespace settingmodel;

namespace {

// A fifth-order Butterworth high-pass: one first-order stage and two biquads
// (Q 0.62 and 1.62), the third biquad stage switched off with Q 0.
constexpr std::array<double, 3> kStageQ = {0.62, 1.62, 0.0};

void BM_CrossoverDesignAndEncode(benchmark::State& state)
{
    double frequencyHz = 80.0;
    std::array<std::uint8_t, 3 * kBiquadBytes + kFirstOrderBytes> words;
    for (auto _ : state) {
        std::uint8_t* out = words.data();
        BiquadCoefficients c;
        for (double q : kStageQ) {
            CalcHighPass2(frequencyHz, 0.0, q, c);
            out = PackBiquad(c, out);
        }
        CalcHighPass1(frequencyHz, 0.0, c);
        PackFirstOrder(c, out);
        benchmark::DoNotOptimize(words);
        // A dragged slider: a new frequency each time.
        frequencyHz = frequencyHz < 20000.0 ? frequencyHz * 1.0116 : 20.0;
    }
    state.counters["bytes"] = double(words.size());
}
BENCHMARK(BM_CrossoverDesignAndEncode);

void BM_CrossoverDisplayCurve(benchmark::State& state)
{
    // The same crossover as the model designs it, drawn on the curve's grid.
    const CrossoverSections sections = DesignCrossoverSections(CrossoverSide::Highpass, kButterworth, -5, 10, 80.0);
    const CurvePoints& grid = FrequencyGrid();
    CurvePoints curve;
    for (auto _ : state) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            curve[i] = 5.0 * CrossoverSectionsDb(CrossoverSide::Highpass, sections, grid[i]);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_CrossoverDisplayCurve)->Unit(benchmark::kMicrosecond);

} // namespace
