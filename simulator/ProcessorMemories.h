#pragma once
// The processor's memories: the two program EEPROMs, the control
// microcontroller's EEPROM and the DSP memory of each chip. EEPROM addresses
// are 16-bit and wrap at 65536; DSP memory is addressed by 32-bit word, four
// bytes each, and wraps at 65536 words. Fresh EEPROMs read 0xFF, DSP memory 0.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sim {

enum class Eeprom { Program1, Program2, Controller };

class ProcessorMemories {
public:
    static constexpr size_t kEepromSize = 0x10000;
    static constexpr size_t kDspBytesPerChip = 0x10000 * 4;

    ProcessorMemories();
    ~ProcessorMemories();
    ProcessorMemories(const ProcessorMemories&) = delete;
    ProcessorMemories& operator=(const ProcessorMemories&) = delete;

    std::vector<uint8_t> ReadEeprom(Eeprom which, uint16_t address, size_t count) const;
    void WriteEeprom(Eeprom which, uint16_t address, std::span<const uint8_t> bytes);
    void FillEeprom(Eeprom which, uint8_t value);

    std::vector<uint8_t> ReadDsp(uint8_t chip, uint16_t wordAddress, size_t count) const;
    void WriteDsp(uint8_t chip, uint16_t wordAddress, std::span<const uint8_t> bytes);
    std::vector<uint8_t> DspChips() const;

    // Files named "eeprom1.bin", "eeprom2.bin", "controller.bin" and
    // "dsp<chip>.bin" in a folder. Load reads those that exist and returns an
    // error text for a file of the wrong size ("" when all is well).
    std::string Load(const std::filesystem::path& folder);
    std::string Save(const std::filesystem::path& folder) const;
    // Saves into the folder and from then on writes every change through to
    // those files as it is made, so that what the processor was told survives
    // a hard kill of the program that runs it. A write that fails is reported
    // on standard error once per file and the memory keeps it.
    std::string KeepSaved(const std::filesystem::path& folder);

private:
    class SavedFiles;
    void WriteThrough(const std::string& name, const std::vector<uint8_t>& memory, size_t offset, size_t count);

    std::array<std::vector<uint8_t>, 3> eeproms_;
    std::map<uint8_t, std::vector<uint8_t>> dsp_;
    std::unique_ptr<SavedFiles> saved_;
};

const char* EepromName(Eeprom which);

} // namespace sim
