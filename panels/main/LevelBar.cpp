/*
 * Converts a level byte to whole bar lines, dropping fractions; bytes from 0x80 up count as 0.
 */
#include "panels/main/LevelBar.h"

#include <algorithm>

namespace panels {

int LevelBarValue(uint8_t answerByte, int levelOffset)
{
    const int v = std::clamp(int(int8_t(answerByte)), 0, 127);
    const double level = double(v) * kLevelBarLines / 128.0 - 12.0 - double(levelOffset);
    return level < 0 ? 0 : int(level);
}

} // namespace panels
