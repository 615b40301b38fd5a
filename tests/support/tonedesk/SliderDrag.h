#pragma once
// What the drag benchmarks share: the whole DSP tool connected to the in-process
// processor, and a drag along one slider's track whose moves are timed, with the ring
// drained outside the timed part whenever it may have filled.
#include "panels/kit/PanelWidgetKit.h"
#include "platform/vcl/testing/GuiTest.h"
#include "support/tonedesk/ProgramBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace testsupport {

class ConnectedProgram : public ProgramBench {
public:
    explicit ConnectedProgram(const std::string& folderPrefix) : ProgramBench(folderPrefix) {}
    void TestBody() override {}

    bool Connect(const std::string& model)
    {
        Start(model);
        ConnectAndHandOver();
        return program->Session().HandedOver();
    }
    tonedesk::Program& Program() { return *program; }
    void Drain() { WaitUntilTheRingIsEmpty(); }
};

// Presses the slider's knob at the start of its track and moves it along, 7 pixels a
// timed move, wrapping at the end of the travel; releases it after the last move.
inline void DragAlongTheTrack(benchmark::State& state, ConnectedProgram& bench, const panels::stSliderDef& slider)
{
    auto& track = static_cast<QWidget&>(*slider.Track);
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
}

} // namespace testsupport
