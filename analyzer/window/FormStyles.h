/*
 * Holds Qt style sheets as text constants that widgets can be given. Strings with a selector such
 * as QPushButton reach only widgets of that type, while bare declarations also apply to the
 * children of the widget they are set on. A sheet set on a child wins over one from its parent.
 */
#pragma once

// The style sheets of the analyzer's window: a dark, hardware-like front panel in
// orange and grey.
namespace sonoview::styles {

// QWidget matches subclasses too, so on a parent this colours everything inside it that has no
// sheet of its own for these properties.
inline constexpr const char* kCentral =
    "QWidget { background-color: rgb(18, 12, 12); color: rgb(228, 121, 35); }";
// y runs from 1 to 0, so the gradient rises from faint red to orange. The background's alpha of 0
// lets whatever lies behind the bar show through.
inline constexpr const char* kLiveBar =
    "QProgressBar { border: 1px solid gray; border-radius: 0px;"
    " background-color: rgba(255, 255, 255, 0); padding: 0px; }"
    "QProgressBar::chunk:vertical { background-color: qlineargradient(spread:pad,"
    " x1:0, y1:1, x2:0, y2:0, stop:0 rgba(255, 0, 0, 30), stop:1 rgb(228, 121, 35)); }";
inline constexpr const char* kReferenceBar =
    "QProgressBar { border: 0px; border-radius: 0px; padding: 0px; }"
    "QProgressBar::chunk:vertical { background-color: qlineargradient(spread:pad,"
    " x1:0, y1:1, x2:0, y2:0, stop:0 rgba(100, 100, 100, 255), stop:1 rgb(150, 150, 150)); }";
// The last two percent fade to nothing, which softens the leading edge.
inline constexpr const char* kMeter =
    "QProgressBar::chunk:horizontal { background-color: qlineargradient(spread:pad,"
    " x1:0, y1:0, x2:1, y2:0, stop:0 rgba(102, 102, 102, 255),"
    " stop:0.55 rgba(235, 235, 235, 255), stop:0.98 rgba(50, 50, 0, 255),"
    " stop:1 rgba(0, 0, 0, 0)); }";
// The groove is inset by 4px on both sides, and the handle's margin of -4px lets it reach out over
// those insets again.
inline constexpr const char* kSlider =
    "QSlider::groove:vertical { background: rgb(228, 121, 35); position: absolute;"
    " left: 4px; right: 4px; }"
    "QSlider::handle:vertical { height: 10px; background: grey; margin: 0 -4px; }";
inline constexpr const char* kGridLine = "background-color: rgba(204, 204, 204, 22);";
// The selector keeps this grey from being applied to child widgets of other types.
inline constexpr const char* kBarPanel = "QGroupBox { border: 0px; background-color: rgb(48, 48, 48); }";
// Hovering changes only the background, by 10 per channel; the text colour and radius still come
// from the first rule.
inline constexpr const char* kButton =
    "QPushButton { color: rgb(255, 255, 255); background-color: rgb(82, 78, 77);"
    " border-radius: 5px; }"
    "QPushButton:hover { background-color: rgb(92, 88, 87); }";
inline constexpr const char* kPanel =
    "background-color: rgb(82, 78, 77); color: rgb(255, 255, 255); border-radius: 5px;";
// Sets no text colour, unlike kPanel, so a colour from a parent's sheet stays in force.
inline constexpr const char* kVersionPanel =
    "background-color: rgb(82, 78, 77); border-radius: 5px;";
inline constexpr const char* kCurveButton = "QPushButton { background-color: rgb(82, 78, 77); }";
inline constexpr const char* kOrangeLine =
    "color: rgb(255, 170, 0); border-color: rgb(255, 170, 0); background-color: rgb(255, 170, 0);";
inline constexpr const char* kBlackPanel = "QGroupBox { border: 0px; background-color: rgb(0, 0, 0); }";
// Invisible buttons over the logo: no fill and no frame, hovered or not.
inline constexpr const char* kTransparent = "background-color: rgba(255, 255, 255, 0); border: none;";
inline constexpr const char* kWhiteText = "color: rgb(255, 255, 255);";
inline constexpr const char* kBlackBorder = "border-color: rgb(0, 0, 0);";
inline constexpr const char* kMeterOverlayStart = "background-color: rgba(255, 255, 0, 120);";
inline constexpr const char* kHiddenBox = "background-color: rgb(204, 204, 204);";
inline constexpr const char* kWhiteBackground = "background-color: rgb(255, 255, 255);";
inline constexpr const char* kDeviceCombo = "background-color: rgb(82, 78, 77);";

}  // namespace sonoview::styles
