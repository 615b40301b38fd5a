#pragma once
// One filter section as the processor runs it, at 48000 Hz.

namespace settingmodel {

// The section computes
//   y[n] = b0·x[n] + b1·x[n−1] + b2·x[n−2] + a1·y[n−1] + a2·y[n−2],
// so a1 and a2 are the textbook denominator coefficients with their sign
// flipped. a0 is never sent: it holds 1, the all-pass's unnormalised
// 1 + α, or 0 in the pass-through record.
//
// A first-order section travels in the same record: its designs write only a1,
// b0 and b1 (y[n] = b0·x[n] + b1·x[n−1] + a1·y[n−1]) and leave the rest alone.
//
// A fresh record is the pass-through record (see ResetBiquad).
struct BiquadCoefficients {
    double a0 = 0.0;
    double a1 = -0.0;
    double a2 = -0.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

} // namespace settingmodel
