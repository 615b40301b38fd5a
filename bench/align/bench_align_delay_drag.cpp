// One delay drag move on the align panel, end to end on the GUI thread: the move routed
// to the kit, the value from the cursor, the delay stored and queued into the transfer
// ring, the row's readouts shown. The whole DSP tool runs connected to the in-process
// processor, whose worker drains the ring meanwhile (outside the timed part when the
// ring fills).
#include "support/tonedesk/ProgramBench.h"

#include "platform/vcl/testing/GuiTest.h"

#include <benchmark/benchmark.h>

namespace {

class ConnectedProgram : public testsupport::ProgramBench {
public:
    ConnectedProgram() : ProgramBench("bench-align") {}
    void TestBody() override {}

    bool Connect()
    {
        Start("ORVEL");
        ConnectAndHandOver();
        return program->Session().HandedOver();
    }
    tonedesk::Program& Program() { return *program; }
    void Drain() { WaitUntilTheRingIsEmpty(); }
};

void BM_AlignDelayDragMove(benchmark::State& state)
{
    ConnectedProgram bench;
    if (!bench.Connect()) {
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
    const panels::stSliderDef& slider = panel.Kit.Slider(panel.Row(row).delaySlider);
    auto& track = static_cast<QWidget&>(*slider.Track);
    // Along the track, whichever way it runs.
    const bool vertical = slider.Vertical != 0;
    const int travel = vertical ? slider.TrackHeight - slider.KnobHeight : slider.TrackWidth - slider.KnobWidth;
    const auto at = [&](int along) {
        return vertical ? QPoint(slider.TrackWidth / 2, along) : QPoint(along, slider.TrackHeight / 2);
    };
    vcl::testing::Press(track, at(0));
    int along = 0;
    long moves = 0;
    for (auto _ : state) {
        along = (along + 7) % (travel + 1);
        vcl::testing::Move(track, at(along), Qt::LeftButton);
        if (++moves % 256 == 0) {
            state.PauseTiming();
            bench.Drain();
            state.ResumeTiming();
        }
    }
    vcl::testing::Release(track, at(along));
    if (bench.Program().Model().GetDelay(row) != panel.Kit.GetSliderValue(panel.Row(row).delaySlider))
        state.SkipWithError("the model's delay did not follow the drag");
    bench.Drain();
}
BENCHMARK(BM_AlignDelayDragMove)->Unit(benchmark::kMicrosecond);

} // namespace
