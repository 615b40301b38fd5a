#pragma once
// Where the main panel's widgets, tracks and placed pictures lie. The panel builder
// creates its widgets at these places and the pictures draw their grooves, readout
// windows and sockets under the same rectangles.
#include "panels/PanelBox.h"
#include "panels/SharedPanelLayout.h"

namespace panels::main_layout {

constexpr int kMaxChannels = 8;
constexpr int kMinChannels = 5;

// Channel and link buttons, channel c at one pitch to the right of channel c − 1.
constexpr int kChannelPitch = 109;
constexpr PanelBox ChannelButton(int c) { return {147 + kChannelPitch * c, 110, 104, 28}; }
constexpr PanelBox LinkButton(int c) { return {231 + kChannelPitch * c, 91, 20, 14}; }
constexpr PanelBox kConfigureButton{5, 98, 131, 46};

// The blank plate over the sockets of channels a device does not have: placed at
// the left of the first missing channel, always reaching the right edge of the strip.
constexpr PanelSize kChannelMaskSize{334, 77};
constexpr PanelBox ChannelMask(int count)
{
    switch (count) {
    case 5: return {688, 71, 334, 77};
    case 6: return {799, 71, 222, 77};
    case 7: return {910, 71, 111, 77};
    default: return {910, 71, 0, 0};
    }
}

// Crossover: four rows (frequency, type, slope, Q) for the high pass and the low pass.
constexpr int kCrossoverRows = 4;
constexpr int kCrossoverRowTops[kCrossoverRows] = {199, 231, 263, 295};
constexpr int kCrossoverReadoutTops[kCrossoverRows] = {201, 233, 265, 297};
constexpr PanelSize kCrossoverTrackSize{145, 22};
constexpr PanelBox HighPassTrack(int row) { return {102, kCrossoverRowTops[row], 145, 22}; }
constexpr PanelBox LowPassTrack(int row) { return {442, kCrossoverRowTops[row], 145, 22}; }
constexpr PanelPoint HighPassReadout(int row) { return {265, kCrossoverReadoutTops[row]}; }
constexpr PanelPoint LowPassReadout(int row) { return {604, kCrossoverReadoutTops[row]}; }
// The slope row, and the maxima its slider takes by filter type and model.
constexpr int kSlopeRow = 2;
constexpr int kSlopeMaxima[] = {2, 3, 5, 7};
// A frequency slider on the crossover scale runs from 0 to resolution × 60 steps.
constexpr int CrossoverScaleMax(int resolution) { return resolution * 60; }
constexpr PanelBox kHighPassBypassButton{263, 165, 71, 25};
constexpr PanelBox kLowPassBypassButton{603, 165, 71, 25};

// Phase and delay.
constexpr PanelBox kPhaseTrack{692, 199, 201, 22};
constexpr PanelBox kDelayTrack{692, 231, 201, 22};
constexpr PanelPoint kPhaseReadout{929, 202};
constexpr PanelPoint kCentimetreReadout{934, 238};
constexpr PanelPoint kInchReadout{934, 264};
constexpr PanelPoint kMillisecondReadout{934, 290};
constexpr PanelBox kDistanceButton{691, 293, 98, 24};
constexpr PanelBox kDelayButton{796, 293, 98, 24};
constexpr PanelBox kOverviewButton{943, 162, 71, 25};

// Equaliser bypass, mute, master volume and the level bar.
constexpr PanelBox kEqBypassButton{842, 337, 71, 25};
constexpr PanelBox kMuteButton{842, 367, 71, 23};
constexpr PanelBox kMasterVolumeTrack{950, 378, 22, 167};
constexpr int kMasterVolumeMin = 0;
constexpr int kMasterVolumeMax = 30;
constexpr PanelPoint kMasterVolumeReadout{954, 359};
constexpr PanelBox kLevelBar{935, 378, 10, 165};

// Parametric or fine-equaliser section: gain, frequency and Q.
constexpr int kFineSliders = 3;
constexpr PanelBox FineTrack(int k)
{
    constexpr int lefts[kFineSliders] = {883, 933, 980};
    return {lefts[k], 622, 22, 115};
}
constexpr PanelPoint FineReadout(int k)
{
    constexpr int lefts[kFineSliders] = {885, 927, 983};
    return {lefts[k], 600};
}
constexpr PanelBox kFineEqButton{874, 567, 128, 26};
constexpr PanelPoint kParametricCaption{892, 572};

// Thirty equaliser bands; a band's value 0 to 21 is +6 dB down to −15 dB.
constexpr int kEqBands = 30;
constexpr PanelBox EqBandTrack(int b) { return {38 + 27 * b, 584, 22, 151}; }
constexpr int kEqBandMin = 0;
constexpr int kEqBandMax = 21;
constexpr int kEqBandTopDb = 6;

// The dark windows behind the readout labels: a label's text starts 4 columns inside.
constexpr PanelBox ReadoutWindow(PanelPoint label, int width) { return {label.x - 4, label.y - 2, width, 19}; }
constexpr int kCrossoverReadoutWidth = 77;
constexpr PanelBox HighPassReadoutWindow(int row) { return ReadoutWindow(HighPassReadout(row), kCrossoverReadoutWidth); }
constexpr PanelBox LowPassReadoutWindow(int row) { return ReadoutWindow(LowPassReadout(row), kCrossoverReadoutWidth); }
constexpr PanelBox kPhaseReadoutWindow = ReadoutWindow(kPhaseReadout, 64);
constexpr PanelBox kCentimetreReadoutWindow = ReadoutWindow(kCentimetreReadout, 58);
constexpr PanelBox kInchReadoutWindow = ReadoutWindow(kInchReadout, 58);
constexpr PanelBox kMillisecondReadoutWindow = ReadoutWindow(kMillisecondReadout, 58);
constexpr PanelBox kMasterVolumeReadoutWindow = ReadoutWindow(kMasterVolumeReadout, 40);
constexpr PanelBox FineReadoutWindow(int k)
{
    constexpr int widths[kFineSliders] = {36, 48, 34};
    return ReadoutWindow(FineReadout(k), widths[k]);
}

// Placed pictures.
constexpr PanelBox kKV20Logo{10, 86, 115, 33};
constexpr PanelBox kBassEq{5, 577, 274, 181};
constexpr PanelBox kHighEq{279, 577, 574, 181};
constexpr PanelBox kParametrik{868, 563, 150, 195};
constexpr PanelBox kEqDisplay{46, 345, 790, 203};
constexpr PanelBox kQFactorPlate{9, 293, 328, 27};
constexpr PanelBox kDegreePlate{901, 198, 116, 24};

// The response curve's paint box: 0 dB at y 64, 5 pixels a dB, x = 81.3 · log2(f / 24.6).
constexpr PanelBox kCurveBox{47, 350, 785, 194};
constexpr int kCurveZeroDbY = 64;
constexpr double kCurvePixelsPerDb = 5.0;
constexpr double kCurvePixelsPerOctave = 81.3;
constexpr double kCurveLeftHz = 24.6;

// Brand logos and the about box.
constexpr PanelPoint kBrandLogo{873, 26};
constexpr PanelSize kBrandLogoPictureSize{146, 39};
constexpr PanelBox kAboutBox{344, 180, 337, 171};
constexpr PanelPoint kVersionLabel{420, 325};

} // namespace panels::main_layout
