/*
 * Checks how VCL colours, key codes and input states are matched with Qt's. Colours are turned
 * into QColor and, for plain RGB values, back again; keys, modifiers and mouse buttons are only
 * turned from Qt into VCL. Plain colours and keys run through tables of cases, and a failing row
 * prints its input in hex. The functions are called directly, without a fixture or an application
 * object.
 */
#include "platform/vcl/Input.h"
#include "platform/vcl/Types.h"

#include <gtest/gtest.h>

namespace {

TEST(Colour, BgrValuesBecomeRgb)
{
    struct Case {
        vcl::TColor colour;
        int r, g, b;
    };
    // A TColor holds blue, green and red from the high byte down: 0xEFC292 is blue 0xEF (239),
    // green 0xC2 (194) and red 0x92 (146).
    const Case cases[] = {
        {0x000000, 0, 0, 0},
        {0xFFFFFF, 255, 255, 255},
        {0x0000FF, 255, 0, 0},   // clRed: red is the low byte
        {0xFF0000, 0, 0, 255},   // clBlue
        {0x0033FF, 255, 51, 0},  // the panels' readout orange
        {0xEFC292, 146, 194, 239},
        {0x00FF00, 0, 255, 0},
    };
    for (const Case& c : cases) {
        const QColor q = vcl::ToQColor(c.colour);
        EXPECT_EQ(q.red(), c.r) << std::hex << c.colour;
        EXPECT_EQ(q.green(), c.g) << std::hex << c.colour;
        EXPECT_EQ(q.blue(), c.b) << std::hex << c.colour;
        EXPECT_EQ(q.alpha(), 255);
        // The way back alone would not notice red and blue swapped in both directions, so the
        // channels are checked one by one as well.
        EXPECT_EQ(vcl::FromQColor(q), c.colour);
    }
}

} // namespace

namespace {

TEST(Colour, SystemColoursAreTheClassicScheme)
{
    EXPECT_EQ(vcl::ToQColor(vcl::clMenu), QColor(240, 240, 240));
    EXPECT_EQ(vcl::ToQColor(vcl::clBtnFace), QColor(240, 240, 240));
    EXPECT_EQ(vcl::ToQColor(vcl::clWindow), QColor(255, 255, 255));
    EXPECT_EQ(vcl::ToQColor(vcl::clWindowText), QColor(0, 0, 0));
}

TEST(VirtualKey, QtKeysMapToTheCodesTheKeyHandlersCompare)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        vcl::WORD vk;
    };
    // Letters and digits have their ASCII code, with or without Shift. The keypad modifier tells
    // 5, plus and minus from the keys of the main block but leaves the arrows alone. Plus and
    // equal share VK_OEM_PLUS, as they sit on one key of a US keyboard, and an unknown key gives
    // 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_K, Qt::ShiftModifier, 'K'},
        {Qt::Key_Z, Qt::NoModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},
        {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_5, Qt::KeypadModifier, vcl::VK_NUMPAD0 + 5},
        {Qt::Key_Left, Qt::NoModifier, vcl::VK_LEFT},
        {Qt::Key_Up, Qt::NoModifier, vcl::VK_UP},
        {Qt::Key_Right, Qt::NoModifier, vcl::VK_RIGHT},
        {Qt::Key_Down, Qt::NoModifier, vcl::VK_DOWN},
        {Qt::Key_Left, Qt::KeypadModifier, vcl::VK_LEFT},
        {Qt::Key_Shift, Qt::ShiftModifier, vcl::VK_SHIFT},
        {Qt::Key_Control, Qt::ControlModifier, vcl::VK_CONTROL},
        {Qt::Key_Alt, Qt::AltModifier, vcl::VK_MENU},
        {Qt::Key_Return, Qt::NoModifier, vcl::VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, vcl::VK_RETURN},
        {Qt::Key_Escape, Qt::NoModifier, vcl::VK_ESCAPE},
        {Qt::Key_Plus, Qt::ShiftModifier, vcl::VK_OEM_PLUS},
        {Qt::Key_Equal, Qt::NoModifier, vcl::VK_OEM_PLUS},
        {Qt::Key_Minus, Qt::NoModifier, vcl::VK_OEM_MINUS},
        {Qt::Key_Plus, Qt::KeypadModifier, vcl::VK_ADD},
        {Qt::Key_Minus, Qt::KeypadModifier, vcl::VK_SUBTRACT},
        {Qt::Key_F1, Qt::NoModifier, vcl::VK_F1},
        {Qt::Key_F12, Qt::NoModifier, vcl::VK_F1 + 11},
        {Qt::Key_Space, Qt::NoModifier, vcl::VK_SPACE},
        {Qt::Key_Delete, Qt::NoModifier, vcl::VK_DELETE},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::VirtualKeyFromQt(c.qtKey, c.modifiers), c.vk) << "Qt key 0x" << std::hex << c.qtKey;
}

TEST(ShiftState, ModifiersAndButtonsBecomeTheVclSet)
{
    using namespace vcl;
    EXPECT_EQ(ShiftStateFromQt(Qt::NoModifier), TShiftState());
    EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier), TShiftState(ssShift | ssCtrl));
    EXPECT_EQ(ShiftStateFromQt(Qt::AltModifier, Qt::LeftButton | Qt::RightButton),
              TShiftState(ssAlt | ssLeft | ssRight));
    EXPECT_EQ(ShiftStateFromQt(Qt::NoModifier, Qt::LeftButton, true), TShiftState(ssLeft | ssDouble));
    EXPECT_TRUE(ShiftStateFromQt(Qt::NoModifier, Qt::MiddleButton).Contains(ssMiddle));
    EXPECT_EQ(MouseButtonFromQt(Qt::LeftButton), mbLeft);
    EXPECT_EQ(MouseButtonFromQt(Qt::RightButton), mbRight);
    // A button with no VCL counterpart gives an empty optional, so a caller has to check before
    // using the value.
    EXPECT_FALSE(MouseButtonFromQt(Qt::BackButton).has_value());
}

} // namespace
