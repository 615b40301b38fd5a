#pragma once
// The commands procsim takes on standard input, one a line.
#include "simulator/ProcessorModel.h"

#include <filesystem>
#include <optional>
#include <string>

namespace procsim {

struct CommandResult {
    std::string output; // lines, each ending in '\n', the last "ok" or "error: ..."
    bool quit = false;
};

// Carries out one command on the model at time `now`.
CommandResult RunCommand(sim::ProcessorModel& model, const std::string& line, uint64_t now,
                         const std::optional<std::filesystem::path>& memories);

} // namespace procsim
