#pragma once
// Widgets at the same place on more than one panel: the title-bar buttons (all three
// panels), the command row and the slot buttons (main and configuration panels).
#include "panels/PanelBox.h"

namespace panels::shared_layout {

// Title bar: minimize, the third button (no action) and close.
constexpr PanelBox kMinimizeButton{951, 4, 20, 21};
constexpr PanelBox kThirdTitleButton{975, 4, 21, 21};
constexpr PanelBox kCloseButton{1000, 4, 20, 21};

// Command row.
constexpr PanelBox kResetButton{5, 29, 64, 28};
constexpr PanelBox kSaveButton{75, 29, 64, 28};
constexpr PanelBox kStoreButton{145, 29, 69, 28};

// Memory slots, analyzer and device configuration.
constexpr PanelBox kSlotButtons[2] = {{233, 29, 152, 28}, {391, 29, 152, 28}};
constexpr PanelBox kAnalyzerButton{549, 29, 152, 28};
constexpr PanelBox kDeviceConfigButton{707, 29, 152, 28};

// Brand logo pictures and the control they are shown in.
constexpr PanelSize kBrandLogoControlSize{152, 46};
// The logo plate as the main panel's pictures have it; inside a control that would
// reach past the window's right edge, the plate is drawn at this size.
constexpr PanelSize kBrandLogoPlateSize{146, 39};
constexpr PanelSize kAboutPlateSize{337, 171};
// Where the white version label lands inside the about plate.
constexpr PanelPoint kVersionInAboutPlate{76, 145};

} // namespace panels::shared_layout
