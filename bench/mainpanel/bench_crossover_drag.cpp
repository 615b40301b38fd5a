// One crossover drag move on the main panel, end to end on the GUI thread: the move
// routed to the kit, the value from the cursor, the high-pass of two linked channels
// designed and queued into the transfer ring, the readouts and the curve timer
// restarted. The whole DSP tool runs connected to the in-process processor, whose
// worker drains the ring meanwhile (outside the timed part when the ring fills).
#include "support/tonedesk/SliderDrag.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CrossoverDragMove(benchmark::State& state)
{
    testsupport::ConnectedProgram bench("bench-mainpanel");
    if (!bench.Connect("ORVEL")) {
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

    testsupport::DragAlongTheTrack(state, bench, panel.Kit.Slider(panel.Crossovers.HighPassFreqSlider));
    if (!panel.Timer3.Enabled())
        state.SkipWithError("the drag did not restart the curve timer");
    if (bench.Program().Model().GetHighpassFrequency(1) != panel.Kit.GetSliderValue(panel.Crossovers.HighPassFreqSlider))
        state.SkipWithError("the linked channel did not follow the drag");
    bench.Drain();
}
BENCHMARK(BM_CrossoverDragMove)->Unit(benchmark::kMicrosecond);

} // namespace
