#pragma once
// The face of the panels' run-time labels. Every caption and readout label takes the
// hidden DummyLabel's font: the condensed DejaVu cut at 13 pixels. Two button classes
// whose longest captions (a role name with a channel letter) would not fit their dark
// band take the same cut smaller: the main panel's channel buttons and the
// configuration panel's role buttons and routing cells.
namespace panels {

inline constexpr const char* kRunTimeLabelFace = "DejaVu Sans Condensed";
inline constexpr int kRunTimeLabelHeight = -13;
inline constexpr int kChannelCaptionHeight = -11;
inline constexpr int kRoleCaptionHeight = -12;

} // namespace panels
