#pragma once
// The processor's EEPROMs as the link's EEPROM requests name them. The values
// are the kind numbers the requests are built from (a read's opcode is
// kind × 2 + 4), so they stay as they are.
namespace devicelink {

enum class EepromKind : int {
    Program = 0,       // the first program EEPROM: the stored setting and its image
    Controller = 1,    // the interface controller's own EEPROM (AVREEP)
    SecondProgram = 2, // the second program EEPROM
};

} // namespace devicelink
