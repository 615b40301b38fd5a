#pragma once
// The level meter's reading: what one answer of the level read lights on the bar.
#include <cstdint>

namespace panels {

// The bar is 165 lines high; lines above 135 are lit red.
inline constexpr int kLevelBarLines = 165;
inline constexpr int kLevelBarThreshold = 135;

// Byte 1 of the answer read as a signed byte and held to 0 … 127, scaled to the bar's
// 165 lines and lowered by 12 and by the model's level offset; below 0 the bar is dark.
// 127 lights 141 lines with offset 10 and 142 with offset 9.
int LevelBarValue(uint8_t answerByte, int levelOffset);

} // namespace panels
