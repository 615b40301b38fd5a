#pragma once
// The hidden sweep window (TForm6): never shown. Creating it builds the response
// curve's frequency grid; its timer drives the hidden sweep, which moves a strong
// peaking section up and down the spectrum on band 0 of channels 0 to 3.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"
#include "settingmodel/DspSink.h"
#include "settingmodel/SettingModel.h"

#include <array>
#include <cstdint>

namespace panels {

class TForm6 final : public vcl::TForm {
public:
    // The model gives band 0's addresses; the sections go to the sink.
    TForm6(settingmodel::SettingModel& model, settingmodel::DspSink& sink);

    // One step every 150 ms while the sweep runs; off at start.
    vcl::TTimer Timer1;

    void FormCreate(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);

    // From the fine-equaliser gain slider's value: 36 − 6 · min(v, 12) dB.
    void SetSweepGain(int v);
    // From the fine-equaliser Q slider's value: v · 0.1.
    void SetSweepQ(int v);
    // Stops a running sweep, or starts one at +20 dB and Q 2.0. Stopping sends
    // band 0 of channels 0 to 3 again as the model holds it.
    void ToggleSweep();
    // Moves each of channels 0 to 3 one step along the grid and sends it the
    // section at its new place.
    void StepSweep();

    int32_t SweepGainDb() const { return gainDb_; }
    double SweepQ() const { return q_; }
    // Grid positions of channels 0 to 3 and their steps.
    const std::array<int, 4>& SweepPositions() const { return positions_; }
    const std::array<int, 4>& SweepSteps() const { return steps_; }

private:
    settingmodel::SettingModel& model_;
    settingmodel::DspSink& sink_;
    int32_t gainDb_ = 20;
    double q_ = 2.0;
    std::array<int, 4> positions_{200, 210, 220, 230};
    std::array<int, 4> steps_{9, 9, 9, 9};
};

} // namespace panels
