#pragma once
// The colours of the panels' dark studio-hardware look, in one place so every
// picture speaks the same language. The fixed caption colours of the panels (red
// 255,51,0, light blue 146,194,239 and white) stay readable on all of them.
#include <QColor>

namespace panels::pictures::palette {

inline const QColor kBase{0x11, 0x14, 0x17};          // anthracite window ground
inline const QColor kSection{0x1b, 0x1f, 0x24};       // recessed sections
inline const QColor kSectionLight{0x2d, 0x33, 0x3b};  // their top-left edge
inline const QColor kSectionShadow{0x07, 0x08, 0x0a}; // their bottom-right edge
inline const QColor kTitle{0x92, 0xc2, 0xef};         // section titles
inline const QColor kScale{0x8c, 0x95, 0x9f};         // scale marks and units
inline const QColor kScaleDim{0x4a, 0x51, 0x59};      // minor ticks, legends of blanks
inline const QColor kReadout{0x0a, 0x0a, 0x0a};       // LED-display windows
inline const QColor kGroove{0x03, 0x04, 0x05};        // slider slots
inline const QColor kGrooveEdge{0x33, 0x39, 0x41};    // the slot's lower lip
inline const QColor kPlateTop{0x3b, 0x40, 0x47};      // button plates
inline const QColor kPlateBottom{0x24, 0x28, 0x2d};
inline const QColor kPlateBevel{0x55, 0x5c, 0x66};
inline const QColor kEngraved{0xd0, 0xd5, 0xdb};      // button labels
inline const QColor kCaptionBand{0x0c, 0x0d, 0x0f};   // band under caption labels
inline const QColor kMetalLight{0xe4, 0xe7, 0xeb};    // knob caps
inline const QColor kMetalDark{0x7c, 0x83, 0x8c};
inline const QColor kKnobOff{0x3a, 0x3d, 0x42};

// Indicator colours of the "on" states.
inline const QColor kLedAmber{0xff, 0xa8, 0x1e};  // bypass
inline const QColor kLedRed{0xff, 0x33, 0x2a};    // mute
inline const QColor kLedGreen{0x3c, 0xe0, 0x6e};  // link, volume toggles
inline const QColor kLedBlue{0x5a, 0xb4, 0xff};   // selected channel, slot, mode
inline const QColor kLedDark{0x2a, 0x2e, 0x33};   // an unlit indicator

} // namespace panels::pictures::palette
