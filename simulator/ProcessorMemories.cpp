/*
 * Holds the EEPROM and DSP contents as byte vectors and serves reads and writes that wrap at the
 * end of a memory. Whole images can be loaded from and saved to a folder of raw files. After
 * KeepSaved, each write or fill changes the vector first and then passes the same range to
 * SavedFiles, which puts it into the open file. DSP chips come into being on their first write or
 * when a file for them is loaded.
 */
#include "simulator/ProcessorMemories.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <unistd.h>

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
    // A missing file counts as success and leaves the memory as it was.
    if (!std::filesystem::exists(path, error))
        return {};
    // On an error file_size returns the largest possible value, so a file that cannot be measured
    // is also reported as having the wrong size.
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
    // Closing before the test flushes the buffer, so a full disk shows up in the stream state and
    // not after the result was returned.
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

// The open files of KeepSaved, one per memory, by name without ".bin".
class ProcessorMemories::SavedFiles {
public:
    explicit SavedFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~SavedFiles()
    {
        for (const auto& [name, fd] : files_)
            ::close(fd);
    }
    SavedFiles(const SavedFiles&) = delete;
    SavedFiles& operator=(const SavedFiles&) = delete;

    // Opens the file on the first write to a memory and keeps the descriptor until destruction.
    // The offset must lie inside the memory, since the first piece is reckoned from it;
    // WriteThrough sees to that.
    void Write(const std::string& name, const std::vector<uint8_t>& memory, size_t offset, size_t count)
    {
        auto found = files_.find(name);
        if (found == files_.end()) {
            const std::filesystem::path path = folder_ / (name + ".bin");
            // Opened without truncation, so the contents that Save has just written stay in place.
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0)
                return Failed(name, std::strerror(errno));
            found = files_.emplace(name, fd).first;
            // A memory seen for the first time (a DSP chip) is written whole once.
            offset = 0;
            count = memory.size();
        }
        // A write that runs past the end wraps, as in the memory.
        while (count > 0) {
            // The piece ends at the end of the memory at the latest: 10 bytes at offset 65530 of
            // an EEPROM go out as 6 bytes at 65530 and 4 at 0.
            const size_t piece = std::min(count, memory.size() - offset);
            if (::pwrite(found->second, memory.data() + offset, piece, off_t(offset)) != ssize_t(piece))
                return Failed(name, errno ? std::strerror(errno) : "short write");
            count -= piece;
            offset = (offset + piece) % memory.size();
        }
    }

private:
    void Failed(const std::string& name, const char* why)
    {
        // The insertion succeeds once per name, which limits the messages to one per file; later
        // writes are still attempted.
        if (failed_.insert(name).second)
            std::cerr << "procsim: " << (folder_ / (name + ".bin")).string() << ": " << why << std::endl;
    }

    std::filesystem::path folder_;
    std::map<std::string, int> files_;
    std::set<std::string> failed_;
};

ProcessorMemories::ProcessorMemories()
{
    for (auto& eeprom : eeproms_)
        eeprom.assign(kEepromSize, 0xFF);
}

ProcessorMemories::~ProcessorMemories() = default;

void ProcessorMemories::WriteThrough(const std::string& name, const std::vector<uint8_t>& memory, size_t offset,
                                     size_t count)
{
    // Until KeepSaved has succeeded there are no files and the change stays in memory.
    if (saved_ && count > 0)
        saved_->Write(name, memory, offset % memory.size(), count);
}

std::vector<uint8_t> ProcessorMemories::ReadEeprom(Eeprom which, uint16_t address, size_t count) const
{
    return ReadWrapped(eeproms_[size_t(which)], address, count);
}

void ProcessorMemories::WriteEeprom(Eeprom which, uint16_t address, std::span<const uint8_t> bytes)
{
    WriteWrapped(eeproms_[size_t(which)], address, bytes);
    WriteThrough(EepromName(which), eeproms_[size_t(which)], address, bytes.size());
}

void ProcessorMemories::FillEeprom(Eeprom which, uint8_t value)
{
    eeproms_[size_t(which)].assign(kEepromSize, value);
    WriteThrough(EepromName(which), eeproms_[size_t(which)], 0, kEepromSize);
}

std::vector<uint8_t> ProcessorMemories::ReadDsp(uint8_t chip, uint16_t wordAddress, size_t count) const
{
    auto found = dsp_.find(chip);
    // An unknown chip reads as zeros without being created, so a read does not make it appear in
    // DspChips or in a saved folder.
    if (found == dsp_.end())
        return std::vector<uint8_t>(count, 0);
    return ReadWrapped(found->second, size_t(wordAddress) * 4, count);
}

void ProcessorMemories::WriteDsp(uint8_t chip, uint16_t wordAddress, std::span<const uint8_t> bytes)
{
    auto& memory = dsp_[chip];
    // An empty vector marks a chip that the lookup has just created; it gets its full size before
    // WriteWrapped takes the modulo by that size.
    if (memory.empty())
        memory.assign(kDspBytesPerChip, 0);
    WriteWrapped(memory, size_t(wordAddress) * 4, bytes);
    WriteThrough("dsp" + std::to_string(chip), memory, size_t(wordAddress) * 4, bytes.size());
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
        // Eight characters are the shortest valid name, "dsp", one digit and ".bin". Files with
        // other names are skipped without an error.
        if (name.size() < 8 || name.rfind("dsp", 0) != 0 || name.substr(name.size() - 4) != ".bin")
            continue;
        const std::string number = name.substr(3, name.size() - 7);
        // At most three digits get through, so std::stoi below can neither fail nor overflow;
        // "dsp12.bin" gives chip 12.
        if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int chip = std::stoi(number);
        if (chip > 255)
            continue;
        auto& memory = dsp_[uint8_t(chip)];
        // Sized before loading because LoadFile compares the file with the size of the memory.
        // What the chip held before is replaced.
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
    // The error is not looked at here: if the folder cannot be made, the first SaveFile fails and
    // names its path.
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

std::string ProcessorMemories::KeepSaved(const std::filesystem::path& folder)
{
    // The old files are closed first. If saving then fails, write-through stays off and the caller
    // gets the error text.
    saved_.reset();
    if (std::string error = Save(folder); !error.empty())
        return error;
    saved_ = std::make_unique<SavedFiles>(folder);
    return {};
}

} // namespace sim
