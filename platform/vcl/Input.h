#pragma once
// Qt input in VCL terms: key codes as virtual-key codes, modifiers and buttons as
// TShiftState, a Qt mouse button as TMouseButton.
#include "platform/vcl/Types.h"

#include <Qt>

#include <optional>

class QKeyEvent;

namespace vcl {

// The virtual-key code of a Qt key: letters and digits give their upper-case ASCII
// code, keypad digits and operators the VK_NUMPADn/VK_ADD... codes (Qt marks them with
// the keypad modifier), '+', '-', ',' and '.' of the main block the VK_OEM codes.
// 0 for keys that have no code here.
WORD VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
WORD VirtualKeyFromEvent(const QKeyEvent& event);

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                             bool doubleClick = false);

// mbLeft/mbRight/mbMiddle, nothing for other buttons (VCL knows only these three).
std::optional<TMouseButton> MouseButtonFromQt(Qt::MouseButton button);

} // namespace vcl
