/*
 * Turns the command line and one environment variable into an Options value, and supplies the
 * number and byte-list parsers that the console commands share. ParseOptions walks the arguments
 * once from left to right, then applies the few settings that must come after the walk. The small
 * parsers report a bad text by returning nothing, and their callers word the message. Files,
 * faults and level words are only recorded here: nothing is opened and no model is touched until
 * the program acts on the finished options.
 */
#include "simulator/procsim/ProcsimOptions.h"

#include <cstdlib>
#include <sstream>

namespace procsim {

// Takes decimal, 0x hexadecimal and, with a leading 0, octal, since base 0 lets stoul judge by the
// prefix: "0x10" gives 16 and "010" gives 8. max is inclusive. Callers cast the result to the
// narrower type they need, so the max they pass must fit that type.
std::optional<uint32_t> ParseUnsigned(const std::string& text, uint32_t max)
{
    if (text.empty())
        return std::nullopt;
    // stoul throws when it finds no digits or the number does not fit an unsigned long; both count
    // as bad text like the rest.
    try {
        size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 0);
        // stoul stops at the first character it cannot use, so "12x" yields 12 with used at 2 of 3
        // and is refused here. It also accepts a minus sign and wraps the value round, hence the
        // test of the first character.
        if (used != text.size() || value > max || text[0] == '-')
            return std::nullopt;
        return uint32_t(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A list that comes back holds at least one byte: empty text or nothing but separators is refused.
// One bad item refuses the whole list, so no caller sees half of it; "1,2,300" gives nothing
// because 300 is over 255.
std::optional<std::vector<uint8_t>> ParseByteList(const std::string& text, char separator)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, separator)) {
        // Runs of blanks count as one separator. With a comma an empty item goes on to
        // ParseUnsigned, which refuses it, so "1,,2" fails.
        if (item.empty() && separator == ' ')
            continue;
        auto value = ParseUnsigned(item, 255);
        if (!value)
            return std::nullopt;
        bytes.push_back(uint8_t(*value));
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

std::optional<std::array<uint8_t, 4>> ParseBootloaderKey(const std::string& text)
{
    std::array<uint8_t, 4> key{};
    // With the length and the digits checked first, stoul below cannot throw and each pair fits a
    // byte.
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    // The first two digits become key[0]: "01020304" gives 1, 2, 3, 4, in the order typed.
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = uint8_t(std::stoul(text.substr(2 * i, 2), nullptr, 16));
    return key;
}

// Serves both --help and the console's help command. The text ends in a newline, which the console
// needs so that its ok stands on a line of its own. An option or command added to the parsers has
// to be added here by hand; only the model names are filled in from sim::KnownModels.
std::string UsageText()
{
    std::string models;
    for (const auto& name : sim::KnownModels())
        models += " " + name;
    return "Usage: procsim [options]\n"
           "\n"
           "A simulated Veltrona processor on a pseudo-terminal, for end-to-end tests and for\n"
           "running the programs without hardware. Point the PC side at the printed path\n"
           "(VELTRONA_DEV0=PATH) or at the link made with --link; the processor speaks the\n"
           "framed link protocol at 19200 baud after power-on and switches rates on\n"
           "SET BAUDRATE. The PC's rate is read from the pseudo-terminal's settings (the\n"
           "rate the PC side set with termios); bytes at a rate that differs from the\n"
           "processor's arrive garbled, as on a real line.\n"
           "\n"
           "Options:\n"
           "  --link PATH            make PATH a symbolic link to the terminal (removed at exit)\n"
           "  --model NAME           identity of a known model:" + models + " (default KV20)\n"
           "  --variant RATE         crystal variant by its fast rate: 230400 or 250000 (default)\n"
           "  --start-rate BAUD      rate after power-on (default 19200)\n"
           "  --name TEXT            device name (16 characters, padded with spaces)\n"
           "  --firmware-id TEXT     firmware id (8 characters; the first two name the .ZEL file)\n"
           "  --bank-bases B0,B1     EEPROM bases of the two banks (default 0xF0,0x79F0)\n"
           "  --states S,S,...       state byte of each identification; the last repeats (default 1)\n"
           "  --fault RULE           a fault, repeatable (see below)\n"
           "  --reply-delay US       processor's reply time in microseconds (default 500)\n"
           "  --page-write-time US   time a program EEPROM write takes for each 128-byte page\n"
           "                         it touches, in microseconds (default 5000)\n"
           "  --level-word C:A[:CH]  DSP chip C, word address A is the level word of channel CH\n"
           "  --memories DIR         load eeprom1.bin, eeprom2.bin, controller.bin, dsp<chip>.bin\n"
           "                         from DIR at start and keep them saved there: every change is\n"
           "                         written at once, so a Store survives even a hard kill\n"
           "  --sample-program       when bank 0 holds no program (after --memories), put the sample\n"
           "                         program there (tools/programgen's KV20.VQ1) as its download would\n"
           "  --setting-image FILE   store this setting file at 0xF100 with its sum, as Store does\n"
           "                         (after --memories and --sample-program)\n"
           "  --bootloader-key HEX   the 4-byte value request 12 must carry to start the\n"
           "                         bootloader, eight hex digits (default: VELTRONA_BOOTLOADER_KEY,\n"
           "                         else the built-in value the programs use as well)\n"
           "  --bootloader-fault F   none, silent (takes commands, never answers) or late\n"
           "                         (answers 150 ms late)\n"
           "  --flash-dump FILE      write the microcontroller's 14 KiB flash to FILE at exit\n"
           "  --lenient              do not count requests outside PC mode as violations\n"
           "  --log                  print every frame as it is received\n"
           "  --quiet                print only the terminal's path\n"
           "  --no-console           read no commands from standard input\n"
           "  --help                 this text\n"
           "\n"
           "Fault rules: ACTION[=VALUE[,VALUE2]][:op=OP,...][:from=N][:count=N|all][:addr=LO-HI][:at=A]\n"
           "  lose-request, lose-answer, delay=T, split=K,T, extra=K, short=K, bad-start,\n"
           "  bad-complement, bad-header, wrong-echo, bad-length, bad-sum, stray=K[,T], noise=K,\n"
           "  refuse-write, stop, power-cycle. Times as 40ms or 500us. addr: requests that touch\n"
           "  LO-HI; at: requests whose first address is A. Example:\n"
           "  --fault lose-answer:op=5:from=3:count=2\n"
           "\n"
           "Commands on standard input (each answered by 'ok' or 'error: ...'). On a terminal\n"
           "they are read only while procsim runs in the foreground: started in the background\n"
           "(&) it serves the link and leaves the terminal to the shell until fg. When standard\n"
           "input ends, procsim goes on serving until SIGINT, SIGTERM or SIGHUP ends it; it\n"
           "then takes in what the PC has sent, saves its memories and removes its --link:\n"
           "  level V [CHANNEL]           level byte of every channel, or of one\n"
           "  level-word CHIP ADDR [CH]   a level word; selector CHIP ADDR COUNT: the channel selector\n"
           "  state S[,S...]              state script of the identification\n"
           "  power-cycle | stop          restart (memories kept) | stop answering until power-cycle\n"
           "  fault RULE | clear-faults   add a fault rule | remove every rule\n"
           "  dump eeprom1|eeprom2|controller ADDR COUNT, dump dsp CHIP WORD COUNT\n"
           "  write eeprom1|eeprom2|controller ADDR B,B,...   write bytes\n"
           "  log | clear-log             print | forget the frame log\n"
           "  stats | violations          rates, PC mode, counts | the protocol violations\n"
           "  save                        save the memories again (--memories)\n"
           "  help | quit\n";
}

// The first mistake ends the parse with its message in error, and nothing of the options read so
// far comes back. A repeated option replaces its earlier value, except --fault and --level-word,
// which add to their lists. --help does not stop the walk, so a mistake after it is still reported
// instead.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error)
{
    Options options;
    // Read before the arguments, so that --bootloader-key overrides it. An unset or empty variable
    // leaves the key of the default config; a malformed one ends the parse even when the option
    // would have replaced it.
    if (const char* key = std::getenv(sim::kBootloaderKeyVariable); key && *key) {
        auto parsed = ParseBootloaderKey(key);
        if (!parsed) {
            error = std::string(sim::kBootloaderKeyVariable) + " is not eight hex digits";
            return std::nullopt;
        }
        options.config.bootloaderKey = *parsed;
    }
    // Held back until the loop ends: --model replaces the whole identity, so with "--name X
    // --model KV20" a name stored at once would be lost.
    std::optional<std::string> name, firmwareId;
    std::optional<std::pair<uint16_t, uint16_t>> bankBases;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Steps i past the value, so that the loop does not take it for an option; call it once
        // per option. The next argument is taken whatever it looks like: "--link --quiet" makes
        // --quiet the path.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto bad = [&](const std::string& text) {
            error = "bad value for " + option + ": " + text;
            return std::nullopt;
        };
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--log") {
            options.logFrames = true;
        } else if (option == "--quiet") {
            options.quiet = true;
        } else if (option == "--no-console") {
            options.console = false;
        } else if (option == "--lenient") {
            options.config.pcModeRequired = false;
        } else if (option == "--sample-program") {
            options.sampleProgram = true;
        } else {
            // Every option from here on needs a value, so it is fetched once for all of them; a
            // new option without one belongs among the branches above.
            const auto text = value();
            if (!text)
                return std::nullopt;
            if (option == "--link") {
                options.link = *text;
            } else if (option == "--memories") {
                options.memories = *text;
            } else if (option == "--setting-image") {
                options.settingImage = *text;
            } else if (option == "--flash-dump") {
                options.flashDump = *text;
            } else if (option == "--bootloader-key") {
                auto key = ParseBootloaderKey(*text);
                if (!key) {
                    // Unlike bad(), this message leaves out the text given, so the key is not
                    // echoed.
                    error = "bad value for --bootloader-key: not eight hex digits";
                    return std::nullopt;
                }
                options.config.bootloaderKey = *key;
            } else if (option == "--bootloader-fault") {
                auto fault = sim::ParseBootloaderFault(*text);
                if (!fault)
                    return bad(*text);
                options.config.bootloaderFault = *fault;
            } else if (option == "--model") {
                auto identity = sim::IdentityForModel(*text);
                if (!identity)
                    return bad(*text);
                options.config.identity = *identity;
            } else if (option == "--variant") {
                auto variant = sim::ParseCrystalVariant(*text);
                if (!variant)
                    return bad(*text);
                options.config.variant = *variant;
            } else if (option == "--start-rate") {
                auto rate = ParseUnsigned(*text, 3000000);
                if (!rate || *rate < 300)
                    return bad(*text);
                options.config.startRate = *rate;
            } else if (option == "--name") {
                name = *text;
            } else if (option == "--firmware-id") {
                firmwareId = *text;
            } else if (option == "--bank-bases") {
                // Without a comma, substr(0, npos) yields the whole text, and the test for npos
                // keeps comma + 1 from wrapping to 0 and parsing the same text again as the second
                // base. "0xF0,0x79F0" gives 240 and 31216; a second comma fails, as ParseUnsigned
                // wants the whole rest to be a number.
                const auto comma = text->find(',');
                auto base0 = ParseUnsigned(text->substr(0, comma), 0xFFFF);
                auto base1 = comma == std::string::npos ? std::nullopt : ParseUnsigned(text->substr(comma + 1), 0xFFFF);
                if (!base0 || !base1)
                    return bad(*text);
                bankBases = {uint16_t(*base0), uint16_t(*base1)};
            } else if (option == "--states") {
                auto states = ParseByteList(*text, ',');
                if (!states)
                    return bad(*text);
                options.config.stateScript = *states;
            } else if (option == "--fault") {
                // The fault parser gets error to write its own message into, so bad() is not used
                // here.
                auto rule = sim::ParseFaultRule(*text, &error);
                if (!rule)
                    return std::nullopt;
                options.faults.push_back(*rule);
            } else if (option == "--reply-delay") {
                auto micros = ParseUnsigned(*text, 10000000);
                if (!micros)
                    return bad(*text);
                options.config.timing.replyMicros = *micros;
            } else if (option == "--page-write-time") {
                auto micros = ParseUnsigned(*text, 10000000);
                if (!micros)
                    return bad(*text);
                options.config.timing.eepromPageWriteMicros = *micros;
            } else if (option == "--level-word") {
                // "2:0x100:5" splits into chip 2, word address 256 and channel 5. With no third
                // field, channel stays empty and means 0; a missing address stays empty as well,
                // and ParseUnsigned refuses it.
                std::istringstream in(*text);
                std::string chip, address, channel;
                std::getline(in, chip, ':');
                std::getline(in, address, ':');
                std::getline(in, channel, ':');
                auto c = ParseUnsigned(chip, 255);
                auto a = ParseUnsigned(address, 0xFFFF);
                auto ch = channel.empty() ? std::optional<uint32_t>(0) : ParseUnsigned(channel, 63);
                if (!c || !a || !ch)
                    return bad(*text);
                options.levelWords.push_back({uint8_t(*c), uint16_t(*a), int(*ch)});
            } else {
                error = "unknown option " + option + " (see --help)";
                return std::nullopt;
            }
        }
    }
    // Name, id and bases after --model, whichever order they came in.
    if (bankBases) {
        options.config.identity.bankBase[0] = bankBases->first;
        options.config.identity.bankBase[1] = bankBases->second;
    }
    if (name)
        options.config.identity.SetDeviceName(*name);
    if (firmwareId)
        options.config.identity.SetFirmwareId(*firmwareId);
    return options;
}

} // namespace procsim
