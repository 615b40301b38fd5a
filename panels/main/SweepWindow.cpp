/*
 * Sweeps a peaking filter up and down the frequency grid on band 0 of four channels, one move per
 * timer tick. Construction sets up the timer and builds the grid, which each step then reads. A
 * tick moves the positions, computes a section from the shared gain and Q, packs it and queues it
 * to the sink. The model is asked for addresses but is not given the swept values, so stopping has
 * it send its own band 0 again.
 */
#include "panels/main/SweepWindow.h"

#include "settingmodel/BiquadCoefficients.h"
#include "settingmodel/DspWord.h"
#include "settingmodel/FilterMaths.h"
#include "settingmodel/FrequencyGrid.h"

#include <algorithm>

namespace panels {

namespace {
constexpr unsigned kSweepIntervalMs = 150;
// The positions turn between these grid points (about 135 Hz and 6.3 kHz).
constexpr int kTurnDownAt = 650;
constexpr int kTurnUpAt = 200;
constexpr int kGridStep = 9;
constexpr int32_t kStartGainDb = 20;
constexpr double kStartQ = 2.0;
} // namespace

TForm6::TForm6(settingmodel::SettingModel& model, settingmodel::DspSink& sink)
    : vcl::TForm(QStringLiteral("Form6")), model_(model), sink_(sink)
{
    SetBorderStyle(vcl::bsNone);
    Timer1.SetEnabled(false);
    Timer1.SetInterval(kSweepIntervalMs);
    Timer1.SetOnTimer(vcl::Bind(this, &TForm6::Timer1Timer));
    FormCreate(this);
}

void TForm6::FormCreate(vcl::TObject*)
{
    settingmodel::BuildFrequencyGrid();
}

void TForm6::Timer1Timer(vcl::TObject*)
{
    StepSweep();
}

void TForm6::SetSweepGain(int v)
{
    gainDb_ = 36 - 6 * std::min(v, 12);
}

void TForm6::SetSweepQ(int v)
{
    q_ = v * 0.1;
}

void TForm6::ToggleSweep()
{
    if (Timer1.Enabled()) {
        Timer1.SetEnabled(false);
        // The processor gets band 0 back as the model and the screen have it.
        for (int k = 0; k < int(positions_.size()); ++k)
            model_.SendEqBand(0, k);
        return;
    }
    // Gain and Q start over from their defaults, but positions_ and steps_ are left alone, so a
    // restarted sweep goes on from where it stopped.
    Timer1.SetEnabled(true);
    gainDb_ = kStartGainDb;
    q_ = kStartQ;
}

void TForm6::StepSweep()
{
    const settingmodel::CurvePoints& grid = settingmodel::FrequencyGrid();
    for (int k = 0; k < int(positions_.size()); ++k) {
        int& position = positions_[std::size_t(k)];
        int& step = steps_[std::size_t(k)];
        // The turn is tested before the move, so a position can overshoot: channel 1 climbs from
        // 210 to 651, then falls to 192 before it turns.
        if (position >= kTurnDownAt)
            step = -kGridStep;
        if (position <= kTurnUpAt)
            step = kGridStep;
        position += step;

        // A channel without band 0 (address 0) gets nothing.
        const settingmodel::DspAddress at = model_.GetEqBandAddress(0, k);
        if (!at.Exists())
            continue;
        settingmodel::BiquadCoefficients section;
        settingmodel::CalcPeakingEq(grid[std::size_t(position)], gainDb_, q_, section);
        std::array<uint8_t, settingmodel::kBiquadBytes> words{};
        settingmodel::PackBiquad(section, words.data());
        sink_.QueueDspWrite(at.block, at.WordAddress(), words.data(), words.size(), 0);
    }
}

} // namespace panels
