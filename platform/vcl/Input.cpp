/*
 * Translates Qt's keys, modifiers and mouse buttons into the codes that VCL handlers expect. The
 * functions keep no state, so their order of calls doesn't matter. VirtualKeyFromEvent only
 * unpacks an event for VirtualKeyFromQt, which tries the contiguous ranges first and then a table
 * of single keys.
 */
#include "platform/vcl/Input.h"

#include <QKeyEvent>

namespace vcl {

WORD VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt gives the same key code for a digit or operator on the keypad and in the main block; this
    // modifier alone tells them apart.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt::Key_5 gives VK_NUMPAD0 + 5 on the keypad and '5' in the main block.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return WORD(keypad ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return WORD('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return WORD(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab. Both give VK_TAB, and the Shift is found in the
    // modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    // A '*' outside the keypad gives 0, as an unknown key does.
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : WORD(0);
    // Qt names the character typed, a virtual-key code names the key, so '+' and '=' share one
    // code, as do '-' and '_'.
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon: return VK_OEM_1;
    default: return 0;
    }
}

WORD VirtualKeyFromEvent(const QKeyEvent& event)
{
    return VirtualKeyFromQt(event.key(), event.modifiers());
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    // The flags are combined as bits: Ctrl held during a left double click gives ssCtrl | ssLeft |
    // ssDouble.
    unsigned flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= ssShift;
    if (modifiers.testFlag(Qt::AltModifier))
        flags |= ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= ssCtrl;
    if (buttons.testFlag(Qt::LeftButton))
        flags |= ssLeft;
    if (buttons.testFlag(Qt::RightButton))
        flags |= ssRight;
    if (buttons.testFlag(Qt::MiddleButton))
        flags |= ssMiddle;
    if (doubleClick)
        flags |= ssDouble;
    return TShiftState(flags);
}

std::optional<TMouseButton> MouseButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
    }
}

} // namespace vcl
