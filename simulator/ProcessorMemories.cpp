#include "simulator/ProcessorMemories.h"

#include <fstream>
#include <iterator>

namespace sim {

namespace {

std::vector<uint8_t> ReadWrapped(const std::vector<uint8_t>& memory, size_t offset, size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = memory[(offset + i) % memory.size()];
    return bytes;
}

void WriteWrapped(std::vector<uint8_t>& memory, size_t offset, std::span<const uint8_t> bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        memory[(offset + i) % memory.size()] = bytes[i];
}

std::string LoadFile(const std::filesystem::path& path, std::vector<uint8_t>& memory)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    if (std::filesystem::file_size(path, error) != memory.size())
        return path.string() + ": expected " + std::to_string(memory.size()) + " bytes";
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(memory.data()), std::streamsize(memory.size()));
    return in ? std::string{} : path.string() + ": cannot be read";
}

std::string SaveFile(const std::filesystem::path& path, const std::vector<uint8_t>& memory)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(memory.data()), std::streamsize(memory.size()));
    out.close();
    return out ? std::string{} : path.string() + ": cannot be written";
}

} // namespace

const char* EepromName(Eeprom which)
{
    switch (which) {
    case Eeprom::Program1: return "eeprom1";
    case Eeprom::Program2: return "eeprom2";
    case Eeprom::Controller: return "controller";
    }
    return "?";
}

ProcessorMemories::ProcessorMemories()
{
    for (auto& eeprom : eeproms_)
        eeprom.assign(kEepromSize, 0xFF);
}

std::vector<uint8_t> ProcessorMemories::ReadEeprom(Eeprom which, uint16_t address, size_t count) const
{
    return ReadWrapped(eeproms_[size_t(which)], address, count);
}

void ProcessorMemories::WriteEeprom(Eeprom which, uint16_t address, std::span<const uint8_t> bytes)
{
    WriteWrapped(eeproms_[size_t(which)], address, bytes);
}

void ProcessorMemories::FillEeprom(Eeprom which, uint8_t value)
{
    eeproms_[size_t(which)].assign(kEepromSize, value);
}

std::vector<uint8_t> ProcessorMemories::ReadDsp(uint8_t chip, uint16_t wordAddress, size_t count) const
{
    auto found = dsp_.find(chip);
    if (found == dsp_.end())
        return std::vector<uint8_t>(count, 0);
    return ReadWrapped(found->second, size_t(wordAddress) * 4, count);
}

void ProcessorMemories::WriteDsp(uint8_t chip, uint16_t wordAddress, std::span<const uint8_t> bytes)
{
    auto& memory = dsp_[chip];
    if (memory.empty())
        memory.assign(kDspBytesPerChip, 0);
    WriteWrapped(memory, size_t(wordAddress) * 4, bytes);
}

std::vector<uint8_t> ProcessorMemories::DspChips() const
{
    std::vector<uint8_t> chips;
    for (const auto& [chip, memory] : dsp_)
        chips.push_back(chip);
    return chips;
}

std::string ProcessorMemories::Load(const std::filesystem::path& folder)
{
    for (size_t i = 0; i < eeproms_.size(); ++i) {
        std::string error = LoadFile(folder / (std::string(EepromName(Eeprom(i))) + ".bin"), eeproms_[i]);
        if (!error.empty())
            return error;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 8 || name.rfind("dsp", 0) != 0 || name.substr(name.size() - 4) != ".bin")
            continue;
        const std::string number = name.substr(3, name.size() - 7);
        if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int chip = std::stoi(number);
        if (chip > 255)
            continue;
        auto& memory = dsp_[uint8_t(chip)];
        memory.assign(kDspBytesPerChip, 0);
        std::string failure = LoadFile(entry.path(), memory);
        if (!failure.empty())
            return failure;
    }
    return {};
}

std::string ProcessorMemories::Save(const std::filesystem::path& folder) const
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (size_t i = 0; i < eeproms_.size(); ++i) {
        std::string failure = SaveFile(folder / (std::string(EepromName(Eeprom(i))) + ".bin"), eeproms_[i]);
        if (!failure.empty())
            return failure;
    }
    for (const auto& [chip, memory] : dsp_) {
        std::string failure = SaveFile(folder / ("dsp" + std::to_string(chip) + ".bin"), memory);
        if (!failure.empty())
            return failure;
    }
    return {};
}

} // namespace sim
