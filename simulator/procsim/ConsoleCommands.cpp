/*
 * Turns one typed line into calls on the simulated processor and collects the text to show for it.
 * The line is split at white space, the first word picks the branch, and numbers and byte lists go
 * through the same parsers as the command line. A branch checks its arguments before it touches
 * the model, so a command refused for them changes nothing. A failure returns at once with an
 * error line, while a branch that runs to its end falls through to the shared "ok" line. The
 * model's clock is not advanced here: the caller does that before each command.
 */
#include "simulator/procsim/ConsoleCommands.h"

#include "simulator/procsim/ProcsimOptions.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace procsim {

namespace {

// Compares with the names sim::EepromName gives, so the console takes the spelling used there; the
// match is exact, case included.
std::optional<sim::Eeprom> EepromNamed(const std::string& name)
{
    for (auto which : {sim::Eeprom::Program1, sim::Eeprom::Program2, sim::Eeprom::Controller})
        if (name == sim::EepromName(which))
            return which;
    return std::nullopt;
}

// Prints 16 bytes a row, each row headed by its address; step is the number of bytes that share
// one address. The second row starts at i = 16, so a dump from 0x0100 heads it 0104 with step 4
// and 0110 with step 1. Addresses wrap at 16 bits, and no bytes give just a newline.
std::string HexDump(const std::vector<uint8_t>& bytes, uint32_t firstAddress, uint32_t step)
{
    std::string text;
    char cell[16];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) {
            std::snprintf(cell, sizeof cell, "%s%04X:", i ? "\n" : "", unsigned(firstAddress + i / step) & 0xFFFF);
            text += cell;
        }
        std::snprintf(cell, sizeof cell, " %02X", bytes[i]);
        text += cell;
    }
    return text + "\n";
}

std::string Stats(const sim::ProcessorModel& model)
{
    std::ostringstream text;
    text << "rate " << model.Rate() << ", PC rate " << model.PcRate() << ", variant "
         << sim::FastRate(model.Variant()) << ", PC mode " << (model.PcMode() ? "on" : "off") << ", "
         << (model.Answering() ? "answering" : "not answering") << ", next state " << int(model.NextState())
         << "\nframes " << model.FrameLog().size() << ", violations " << model.ViolationCount() << ", discarded bytes "
         << model.DiscardedBytes() << ", garbled bytes " << model.GarbledBytes() << "\n";
    return text.str();
}

} // namespace

// Only power-cycle uses now. Quitting is left to the caller, which reads the flag after it has
// printed the output, so quit too is answered with ok.
CommandResult RunCommand(sim::ProcessorModel& model, const std::string& line, uint64_t now,
                         const std::optional<std::filesystem::path>& memories)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    CommandResult result;
    auto fail = [&](const std::string& why) {
        result.output += "error: " + why + "\n";
        return result;
    };
    // A missing word and a bad one both come back as nothing, so one test in the branch covers
    // both.
    auto number = [&](size_t index, uint32_t max) -> std::optional<uint32_t> {
        return index < words.size() ? ParseUnsigned(words[index], max) : std::nullopt;
    };
    if (words.empty())
        return fail("empty command (try help)");
    const std::string& command = words[0];

    if (command == "help") {
        result.output += UsageText();
    } else if (command == "quit" || command == "exit") {
        result.quit = true;
    } else if (command == "level") {
        auto value = number(1, 255);
        if (!value)
            return fail("level V [CHANNEL]");
        if (words.size() > 2) {
            auto channel = number(2, 63);
            if (!channel)
                return fail("level V [CHANNEL]");
            model.SetLevel(int(*channel), uint8_t(*value));
        } else {
            model.SetAllLevels(uint8_t(*value));
        }
    } else if (command == "level-word" || command == "selector") {
        auto chip = number(1, 255), address = number(2, 0xFFFF);
        // The third number may be left out for level-word, which then gets channel 0, but not for
        // selector: the word count in the next test catches that, since the default 0 would pass.
        auto third = words.size() > 3 ? number(3, 64) : std::optional<uint32_t>(0);
        if (!chip || !address || !third || (command == "selector" && words.size() < 4))
            return fail(command == "selector" ? "selector CHIP ADDR COUNT" : "level-word CHIP ADDR [CHANNEL]");
        if (command == "selector")
            model.SetLevelSelector(uint8_t(*chip), uint16_t(*address), int(*third));
        else
            model.SetLevelWord(uint8_t(*chip), uint16_t(*address), int(*third));
    } else if (command == "state") {
        // Exactly two words: the list must hold no blanks, so "state 1,2" passes and "state 1, 2"
        // is refused.
        auto states = words.size() == 2 ? ParseByteList(words[1], ',') : std::nullopt;
        if (!states)
            return fail("state S[,S...]");
        model.SetStateScript(*states);
    } else if (command == "power-cycle") {
        model.PowerCycle(now);
    } else if (command == "stop") {
        model.StopAnswering();
    } else if (command == "fault") {
        std::string error;
        // With a wrong word count the parser is not called and error stays empty; the usage text
        // stands in for it.
        auto rule = words.size() == 2 ? sim::ParseFaultRule(words[1], &error) : std::nullopt;
        if (!rule)
            return fail(error.empty() ? "fault RULE" : error);
        model.Faults().Add(*rule);
    } else if (command == "clear-faults") {
        model.Faults().Clear();
    } else if (command == "dump") {
        if (words.size() >= 2 && words[1] == "dsp") {
            auto chip = number(2, 255), word = number(3, 0xFFFF), count = number(4, 4096);
            if (!chip || !word || !count)
                return fail("dump dsp CHIP WORD COUNT");
            result.output += HexDump(model.Memories().ReadDsp(uint8_t(*chip), uint16_t(*word), *count), *word, 4);
        } else {
            auto which = words.size() >= 2 ? EepromNamed(words[1]) : std::nullopt;
            // The count goes up to 0x10000, so one command from address 0 can cover the whole
            // 16-bit address range.
            auto address = number(2, 0xFFFF), count = number(3, 0x10000);
            if (!which || !address || !count)
                return fail("dump eeprom1|eeprom2|controller ADDR COUNT, or dump dsp CHIP WORD COUNT");
            result.output += HexDump(model.Memories().ReadEeprom(*which, uint16_t(*address), *count), *address, 1);
        }
    } else if (command == "write") {
        auto which = words.size() >= 2 ? EepromNamed(words[1]) : std::nullopt;
        auto address = number(2, 0xFFFF);
        auto bytes = words.size() == 4 ? ParseByteList(words[3], ',') : std::nullopt;
        if (!which || !address || !bytes)
            return fail("write eeprom1|eeprom2|controller ADDR B,B,...");
        model.Memories().WriteEeprom(*which, uint16_t(*address), *bytes);
    } else if (command == "log") {
        for (const auto& record : model.FrameLog())
            result.output += sim::FormatFrameRecord(record) + "\n";
    } else if (command == "clear-log") {
        model.ClearFrameLog();
    } else if (command == "stats") {
        result.output += Stats(model);
    } else if (command == "violations") {
        for (const auto& violation : model.Violations())
            result.output += violation + "\n";
    } else if (command == "save") {
        if (!memories)
            return fail("no --memories folder");
        const std::string error = model.Memories().Save(*memories);
        if (!error.empty())
            return fail(error);
    } else {
        return fail("unknown command '" + command + "' (try help)");
    }
    result.output += "ok\n";
    return result;
}

} // namespace procsim
