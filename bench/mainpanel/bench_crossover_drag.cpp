// One crossover drag move on the main panel, end to end on the GUI thread: the move
// routed to the kit, the value from the cursor, the high-pass of two linked channels
// designed and queued into the transfer ring, the readouts and the curve timer
// restarted. The whole DSP tool runs connected to the in-process processor, whose
// worker drains the ring meanwhile (outside the timed part when the ring fills).
#include "support/tonedesk/ProgramBench.h"

#include "platform/vcl/testing/GuiTest.h"

#include <benchmark/benchmark.h>

namespace {

class ConnectedProgram : public testsupport::ProgramBench {
public:
    ConnectedProgram() : ProgramBench("bench-mainpanel") {}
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

void BM_CrossoverDragMove(benchmark::State& state)
{
    ConnectedProgram bench;
    if (!bench.Connect()) {
        state.SkipWithError("the program did not connect to the simulated processor");
        return;
    }
    panels::TForm2& panel = bench.Program().MainPanel();
    panel.Show();
    // Channel 0 selected and channel 1 linked to it.
    panel.SelectChannel(panel.FirstChannelButton);
    panel.Kit.SetButtonState(panel.FirstLinkButton + 1, 1);
    panel.LinkButtonAction(panel.FirstLinkButton + 1);
    bench.Drain();

    const panels::stSliderDef& slider = panel.Kit.Slider(panel.Crossovers.HighPassFreqSlider);
    auto& track = static_cast<QWidget&>(*slider.Track);
    const int travel = slider.TrackWidth - slider.KnobWidth;
    vcl::testing::Press(track, {0, slider.TrackHeight / 2});
    int x = 0;
    long moves = 0;
    for (auto _ : state) {
        x = (x + 7) % (travel + 1);
        vcl::testing::Move(track, {x, slider.TrackHeight / 2}, Qt::LeftButton);
        if (++moves % 256 == 0) {
            state.PauseTiming();
            bench.Drain();
            state.ResumeTiming();
        }
    }
    vcl::testing::Release(track, {x, slider.TrackHeight / 2});
    if (!panel.Timer3.Enabled())
        state.SkipWithError("the drag did not restart the curve timer");
    if (bench.Program().Model().GetHighpassFrequency(1) != panel.Kit.GetSliderValue(panel.Crossovers.HighPassFreqSlider))
        state.SkipWithError("the linked channel did not follow the drag");
    bench.Drain();
}
BENCHMARK(BM_CrossoverDragMove)->Unit(benchmark::kMicrosecond);

} // namespace
