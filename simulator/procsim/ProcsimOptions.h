#pragma once
// procsim's command line.
#include "simulator/ProcessorModel.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace procsim {

struct LevelWordOption {
    uint8_t chip = 0;
    uint16_t address = 0;
    int channel = 0;
};

struct Options {
    sim::ProcessorConfig config;
    std::vector<sim::FaultRule> faults;
    std::vector<LevelWordOption> levelWords;
    std::optional<std::filesystem::path> link;
    std::optional<std::filesystem::path> memories;
    std::optional<std::filesystem::path> settingImage;
    std::optional<std::filesystem::path> flashDump;
    bool sampleProgram = false;
    bool logFrames = false;
    bool quiet = false;
    bool console = true; // commands read from standard input
    bool help = false;
};

// Nothing and a message in `error` when the command line is wrong.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string UsageText();

// Shared with the console commands.
std::optional<uint32_t> ParseUnsigned(const std::string& text, uint32_t max);
std::optional<std::vector<uint8_t>> ParseByteList(const std::string& text, char separator);
// Eight hex digits, either case.
std::optional<std::array<uint8_t, 4>> ParseBootloaderKey(const std::string& text);

} // namespace procsim
