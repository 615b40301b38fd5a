#pragma once
// Where the configuration panel's role buttons, routing cells, row pictures and
// masks lie. Rows 0 to 3 are on the background; rows 4 to 7 come with their row
// pictures, shown only when the row's input or output exists.
#include "panels/PanelBox.h"
#include "panels/SharedPanelLayout.h"

namespace panels::config_layout {

constexpr int kRows = 8;
constexpr int kRoutingSlots = 4;

constexpr int kInputButtonTops[kRows] = {198, 265, 330, 397, 461, 527, 592, 658};
constexpr int kOutputButtonTops[kRows] = {198, 265, 330, 397, 462, 527, 593, 658};
constexpr int kRoutingCellTops[kRows] = {199, 264, 330, 397, 462, 527, 593, 658};

constexpr PanelBox InputButton(int k) { return {11, kInputButtonTops[k], 125, 30}; }
constexpr PanelBox OutputButton(int k) { return {851, kOutputButtonTops[k], 124, 30}; }
constexpr PanelBox RoutingCell(int output, int slot) { return {290 + 130 * slot, kRoutingCellTops[output], 125, 30}; }
// The role buttons are 124 and 125 wide; their one picture is drawn 125 wide.
constexpr PanelSize kKeyPictureSize{125, 30};

constexpr PanelBox kConfigDspButton{5, 70, 131, 46};
constexpr PanelBox kMasterVolumeToggle{377, 81, 29, 28};
constexpr PanelBox kSubwooferVolumeToggle{512, 81, 29, 28};
constexpr PanelPoint kDeviceNameLabel{686, 86};
constexpr PanelPoint kDeviceNameTailLabel{894, 86};

// Masks over rows 2 and 3 of the inputs (fewer than 3 inputs) and of the routing and
// outputs (fewer than 4 mixer channels).
constexpr PanelBox kInputRowsMask{6, 305, 177, 140};  // Del2
constexpr PanelBox kOutputRowsMask{242, 305, 800, 140}; // Del1
// With three mixer channels row 2 is there: Del1 covers row 3 alone, from the gap
// between the two rows, showing the lower part of its picture.
constexpr PanelBox kOutputRow3Mask{242, 367, 800, 78};

// Row pictures of rows 4 to 7.
constexpr int kRowPictureTops[4] = {437, 503, 568, 634};
constexpr PanelBox InputRowPicture(int row) { return {6, kRowPictureTops[row - 4], 178, 60}; }
constexpr PanelBox OutputRowPicture(int row) { return {241, kRowPictureTops[row - 4], 776, 60}; }
constexpr PanelBox kOpticalLeft{6, 700, 177, 28};
constexpr PanelBox kOpticalRight{6, 732, 177, 28};

constexpr PanelPoint kBrandLogo{873, 26};
constexpr PanelBox kAboutBox{344, 180, 337, 171};
constexpr PanelPoint kVersionLabel{420, 325};

} // namespace panels::config_layout
