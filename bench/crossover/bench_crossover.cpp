// The work one crossover slider movement causes: the linked setter stores the
// frequency on the selected and linked channels, designs each channel's
// high-pass (three biquads and the first-order stage), encodes the words,
// queues four writes per channel and refills the selected channel's
// 1100-point display curve. The main panel calls it on every mouse move.
#include "../../tests/ring/RingFakes.h"
#include "devicelink/core/TransferQueue.h"
#include "devicelink/core/TransferQueueDspSink.h"
#include "platform/win/Clock.h"
#include "settingmodel/testing/CountingDspSink.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/SettingModel.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace settingmodel;

namespace {

const DeviceDescription& SampleDescription()
{
    static const DeviceDescription description = [] {
        DeviceDescription d;
        if (!d.Load(std::filesystem::path(VELTRONA_SOURCE_DIR) / "data" / "B6.ZEL").Loaded())
            throw std::runtime_error("B6.ZEL does not load");
        return d;
    }();
    return description;
}

// Selected channel 0 and linked channels 1 … n − 1, a crossover of the given
// type and slope; the frequency index moves by one step per iteration, as a
// drag does.
void SetUpDrag(SettingModel& model, int linkedChannels, int type, int slope)
{
    model.ResetSettingModel();
    model.SetSelectedChannel(0);
    model.SetLinkMask((1u << linkedChannels) - 1);
    model.SetCrossoverParamLinked(kHighpassTypeParam, type);
    model.SetCrossoverParamLinked(kHighpassSlopeParam, slope);
}

void BM_CrossoverMove(benchmark::State& state)
{
    CountingDspSink sink;
    SettingModel model(SampleDescription(), sink);
    SetUpDrag(model, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    sink.entries = sink.bytes = 0;
    int index = 60;
    for (auto _ : state) {
        model.SetCrossoverParamLinked(kHighpassFrequencyParam, index);
        index = index == 180 ? 60 : index + 1;
        benchmark::DoNotOptimize(model.HighpassCurve().data());
    }
    state.counters["entries"] = benchmark::Counter(double(sink.entries), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = benchmark::Counter(double(sink.bytes), benchmark::Counter::kAvgIterations);
}
// linked channels, type, slope
BENCHMARK(BM_CrossoverMove)
    ->Args({1, kButterworth, -5})
    ->Args({2, kButterworth, -5})
    ->Args({2, kBessel, -7})
    ->Args({2, kLinkwitz, -3})
    ->Args({8, kButterworth, -5})
    ->Unit(benchmark::kMicrosecond);

// The same movement for an unselected channel: design, words and queueing
// without the curve.
void BM_CrossoverMoveWithoutCurve(benchmark::State& state)
{
    CountingDspSink sink;
    SettingModel model(SampleDescription(), sink);
    SetUpDrag(model, 1, kButterworth, -5); // channel 0 selected; channel 3 is designed below
    int index = 60;
    for (auto _ : state) {
        model.SendHighpass(3, kButterworth, index, -5, 6, 10, 0, 0);
        index = index == 180 ? 60 : index + 1;
    }
}
BENCHMARK(BM_CrossoverMoveWithoutCurve)->Unit(benchmark::kMicrosecond);

// Two linked channels into the real transfer ring (superseding scan
// included), which the worker drains between movements (not timed). The worker
// runs on a virtual clock: on the real one its pass on an empty ring sleeps
// until something is queued, and nothing would be.
void BM_CrossoverMoveIntoTheRing(benchmark::State& state)
{
    ringtest::RecordingRequests requests;
    requests.offline = true; // the worker drops what it takes
    ringtest::RecordingDisplay display;
    win::VirtualClock clock;
    devicelink::TransferQueue queue(requests, display, clock);
    devicelink::TransferQueueDspSink sink(queue);
    SettingModel model(SampleDescription(), sink);
    SetUpDrag(model, 2, kButterworth, -5);
    int index = 60;
    for (auto _ : state) {
        model.SetCrossoverParamLinked(kHighpassFrequencyParam, index);
        index = index == 180 ? 60 : index + 1;
        state.PauseTiming();
        while (queue.RunTransferPass() == devicelink::TransferPass::EntryTaken) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrossoverMoveIntoTheRing)->Unit(benchmark::kMicrosecond);

} // namespace
