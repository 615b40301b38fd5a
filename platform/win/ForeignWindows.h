#pragma once
// Windows of other programs on the X display: the DSP tool brings the analyzer, a
// program of its own, to the front by its window title (FindWindow and
// SetForegroundWindow did this for any process). Needs an X11 display (DISPLAY); on
// other display servers nothing is found.
#include <string>

namespace win {

// Looks among the top-level windows of every program on the X display for one whose
// title (_NET_WM_NAME, else WM_NAME) is exactly this text, letter case not compared
// (as FindWindow), and brings it to the front: restored when minimised, raised and
// activated. False when there is no such window or no X display.
bool BringForeignWindowToForeground(const std::string& title);

} // namespace win
