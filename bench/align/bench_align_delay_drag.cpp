// One delay drag move on the align panel, end to end on the GUI thread: the move routed
// to the kit, the value from the cursor, the delay stored and queued into the transfer
// ring, the row's readouts shown. The whole DSP tool runs connected to the in-process
// processor, whose worker drains the ring meanwhile (outside the timed part when the
// ring fills).
#include "support/tonedesk/SliderDrag.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AlignDelayDragMove(benchmark::State& state)
{
    testsupport::ConnectedProgram bench("bench-align");
    if (!bench.Connect("ORVEL")) {
        state.SkipWithError("the program did not connect to the simulated processor");
        return;
    }
    panels::TForm5& panel = bench.Program().AlignPanel();
    panel.Show();
    if (!panel.Built() || panel.RowCount() < 1) {
        state.SkipWithError("the align panel has no delay row");
        return;
    }
    bench.Drain();

    const int row = 0;
    testsupport::DragAlongTheTrack(state, bench, panel.Kit.Slider(panel.Row(row).delaySlider));
    if (bench.Program().Model().GetDelay(row) != panel.Kit.GetSliderValue(panel.Row(row).delaySlider))
        state.SkipWithError("the model's delay did not follow the drag");
    bench.Drain();
}
BENCHMARK(BM_AlignDelayDragMove)->Unit(benchmark::kMicrosecond);

} // namespace
