// procsim on a pseudo-terminal: the processor answers a PC that sets its rate
// with termios, and the console commands inspect and steer it.
#include "ProcsimProcess.h"
#include "PtyPcEnd.h"
#include "support/AcceptedAnswer.h"
#include "support/Occurrences.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using simtest::ProcsimProcess;
using simtest::PtyPcEnd;
using testsupport::IsAcceptedAnswer;
using testsupport::Occurrences;

namespace {

// What procsim has taken off its terminal so far: frames and bytes it discarded or
// found garbled (a frame at a rate it does not run at).
long TakenFromTheLine(ProcsimProcess& procsim)
{
    const std::string stats = procsim.Command("stats");
    long taken = 0;
    for (const char* counter : {"frames ", "discarded bytes ", "garbled bytes "}) {
        const size_t at = stats.find(counter);
        if (at != std::string::npos)
            taken += std::stol(stats.substr(at + std::strlen(counter)));
    }
    return taken;
}

// Probe at 19200, then the PC follows to `pcRate` and switches PC mode on.
void ConnectAt(ProcsimProcess& procsim, PtyPcEnd& pc, uint32_t pcRate)
{
    ASSERT_TRUE(IsAcceptedAnswer(pc.Exchange({0x0A, 3}, 7), 0x0A, 2));
    pc.SetRate(pcRate);
    const long before = TakenFromTheLine(procsim);
    pc.Exchange({9, 1}, 0);
    // PC MODE has no answer: procsim's console tells when it has taken the frame off
    // the terminal (before that, the next exchange's flush could discard it).
    bool taken = false;
    for (int i = 0; i < 1000 && !taken; ++i)
        taken = TakenFromTheLine(procsim) != before;
    ASSERT_TRUE(taken) << "procsim did not take PC MODE: " << procsim.Command("stats");
}

} // namespace

TEST(Procsim, HelpDocumentsOptionsAndCommands)
{
    ProcsimProcess procsim({"--help"});
    const std::string text = procsim.FirstLine() + "\n" + procsim.ReadRest();
    EXPECT_EQ(procsim.Wait(), 0);
    for (const char* needle : {"pseudo-terminal", "--link", "--variant", "--fault", "--memories", "--states",
                               "--page-write-time", "power-cycle", "dump", "quit"})
        EXPECT_NE(text.find(needle), std::string::npos) << needle;
}

TEST(Procsim, RefusesAWrongCommandLine)
{
    for (const char* bad : {"--variant=9600", "--variant", "--model", "--fault", "--page-write-time"}) {
        std::vector<std::string> arguments{bad};
        if (std::string(bad) == "--model")
            arguments.push_back("NOPE");
        if (std::string(bad) == "--fault")
            arguments.push_back("explode");
        if (std::string(bad) == "--page-write-time")
            arguments.push_back("-1");
        ProcsimProcess procsim(arguments);
        EXPECT_NE(procsim.FirstLine().find("procsim: "), std::string::npos) << bad;
        EXPECT_EQ(procsim.Wait(), 2) << bad;
    }
}

TEST(Procsim, AnswersEveryRequestOnThePseudoTerminal)
{
    ProcsimProcess procsim({"--quiet", "--model", "LUMIK", "--bank-bases", "0x100,0x7A00"});
    ASSERT_FALSE(procsim.TerminalPath().empty()) << procsim.FirstLine();
    PtyPcEnd pc(procsim.TerminalPath());
    ASSERT_TRUE(pc.IsOpen());
    ConnectAt(procsim, pc, 250000);

    struct Case {
        std::vector<uint8_t> payload;
        size_t answerLength;
    };
    const Case cases[] = {
        {{8}, 174},
        {{3, 1, 1, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00}, 5},
        {{2, 1, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 8},
        {{5, 0xF1, 0x00, 2, 0x68, 0x02}, 5},
        {{4, 0xF1, 0x00, 2, 0xFF, 0xFF}, 6},
        {{0x11, 0x00, 0xF0, 1, 0x42}, 5},
        {{7, 0x00, 0x04, 1, 0x01}, 5},
        {{6, 0x00, 0x04, 1, 0xFF}, 5},
        {{0x0B, 1}, 2},
        {{0x0D}, 1},
    };
    for (const Case& c : cases) {
        const auto answer = pc.Exchange(c.payload, c.answerLength + 5);
        EXPECT_TRUE(IsAcceptedAnswer(answer, c.payload[0], c.answerLength)) << int(c.payload[0]);
        if (c.payload[0] == 8 && answer.size() == 179) {
            EXPECT_EQ(std::string(answer.begin() + 146, answer.begin() + 155), "LUMIK    ");
            EXPECT_EQ(answer[5], 0x01);
            EXPECT_EQ(answer[6], 0x00);
            EXPECT_EQ(answer[7], 0x7A);
        }
        if (c.payload[0] == 2 && answer.size() == 13) {
            EXPECT_EQ(answer[9], 0x80); // the word written just before
        }
        if (c.payload[0] == 4 && answer.size() == 11) {
            EXPECT_EQ(answer[8], 0x68);
        }
    }
    EXPECT_EQ(procsim.Command("dump eeprom2 0xF0 1"), "00F0: 42\n");
    EXPECT_EQ(procsim.Command("dump controller 4 1"), "0004: 01\n");
    EXPECT_EQ(procsim.Command("dump dsp 1 0x100 4"), "0100: 00 80 00 00\n");
    EXPECT_NE(procsim.Command("stats").find("violations 0"), std::string::npos) << procsim.Command("violations");
    EXPECT_EQ(procsim.Quit(), 0);
}

TEST(Procsim, OnlyTheMatchingFastRateIsAnswered)
{
    struct Case {
        const char* variant;
        uint32_t pcRate;
        bool answered;
    };
    for (const Case& c : {Case{"230400", 250000, false}, Case{"230400", 230400, true}, Case{"250000", 230400, false},
                          Case{"250000", 250000, true}}) {
        ProcsimProcess procsim({"--quiet", "--variant", c.variant});
        PtyPcEnd pc(procsim.TerminalPath());
        ConnectAt(procsim, pc, c.pcRate);
        const auto answer = pc.Exchange({8}, 179, 300);
        EXPECT_EQ(IsAcceptedAnswer(answer, 8, 174), c.answered) << c.variant << " at " << c.pcRate;
    }
}

TEST(Procsim, PageWriteTimeHoldsBackTheWriteAnswer)
{
    // Two bytes across a page boundary touch two pages: the answer waits both page
    // times (procsim can only be later than that, never earlier).
    constexpr int kPageMs = 60;
    ProcsimProcess procsim({"--quiet", "--page-write-time", std::to_string(kPageMs * 1000)});
    PtyPcEnd pc(procsim.TerminalPath());
    ConnectAt(procsim, pc, 250000);
    const auto sent = std::chrono::steady_clock::now();
    const auto answer = pc.Exchange({5, 0xF1, 0x7F, 2, 0x68, 0x02}, 10, 5000);
    const auto waited = std::chrono::steady_clock::now() - sent;
    EXPECT_TRUE(IsAcceptedAnswer(answer, 5, 5));
    EXPECT_GE(waited, std::chrono::milliseconds(2 * kPageMs));
    EXPECT_EQ(procsim.Command("dump eeprom1 0xF17F 2"), "F17F: 68 02\n");
    EXPECT_EQ(procsim.Quit(), 0);
}

TEST(Procsim, CommandsSteerTheProcessor)
{
    ProcsimProcess procsim({"--quiet", "--states", "2,1"});
    PtyPcEnd pc(procsim.TerminalPath());
    ConnectAt(procsim, pc, 250000);

    EXPECT_EQ(pc.Exchange({8}, 179).at(9), 2);
    EXPECT_EQ(procsim.Command("state 3"), "");
    EXPECT_EQ(pc.Exchange({8}, 179).at(9), 3);

    EXPECT_EQ(procsim.Command("level-word 0 0x200"), "");
    EXPECT_EQ(procsim.Command("level 100"), "");
    EXPECT_EQ(pc.Exchange({2, 0, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 13).at(9), 100);

    EXPECT_EQ(procsim.Command("write eeprom1 0xF100 0x68,2,0x24"), "");
    EXPECT_EQ(procsim.Command("dump eeprom1 0xF100 4"), "F100: 68 02 24 FF\n");

    EXPECT_EQ(procsim.Command("fault lose-answer:op=11"), "");
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 7, 100).empty());
    EXPECT_EQ(pc.Exchange({0x0B, 1}, 7).size(), 7u);

    const std::string log = procsim.Command("log");
    EXPECT_NE(log.find("42 03 FC 01 0A 03 0D -> answered"), std::string::npos) << log;
    EXPECT_NE(log.find("lose-answer"), std::string::npos) << log;

    EXPECT_EQ(procsim.Command("power-cycle"), "");
    EXPECT_TRUE(pc.Exchange({0x0B, 1}, 7, 100).empty()); // back at 19200, the PC still at 250000
    EXPECT_NE(procsim.Command("stats").find("rate 19200"), std::string::npos);

    EXPECT_EQ(procsim.Command("frobnicate").rfind("error:", 0), 0u);
    EXPECT_EQ(procsim.Command("dump eeprom9 0 1").rfind("error:", 0), 0u);
    EXPECT_EQ(procsim.Quit(), 0);
}

TEST(Procsim, LinkAndMemoriesOutliveARun)
{
    const testsupport::TemporaryFolder folder("procsim-test");
    const auto link = folder / "port";
    const auto memories = folder / "memories";
    {
        ProcsimProcess procsim({"--quiet", "--link", link.string(), "--memories", memories.string()});
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), procsim.TerminalPath());
        PtyPcEnd pc(link.string());
        ConnectAt(procsim, pc, 250000);
        ASSERT_EQ(pc.Exchange({5, 0x12, 0x34, 2, 0xBE, 0xEF}, 10).size(), 10u);
        EXPECT_EQ(procsim.Quit(), 0);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    }
    EXPECT_EQ(std::filesystem::file_size(memories / "eeprom1.bin"), 65536u);
    ProcsimProcess again({"--quiet", "--memories", memories.string()});
    EXPECT_EQ(again.Command("dump eeprom1 0x1234 2"), "1234: BE EF\n");
    EXPECT_EQ(again.Quit(), 0);
}

TEST(Procsim, WhatItIsToldSurvivesAHardKill)
{
    const testsupport::TemporaryFolder folder("procsim-test");
    const auto link = folder / "port";
    const auto memories = folder / "memories";
    {
        ProcsimProcess procsim({"--quiet", "--link", link.string(), "--memories", memories.string()});
        PtyPcEnd pc(link.string());
        ConnectAt(procsim, pc, 250000);
        // A piece of a Store: the setting image's first bytes at 0xF100, and a DSP word.
        ASSERT_EQ(pc.Exchange({5, 0xF1, 0x00, 3, 0x11, 0x22, 0x33}, 10).size(), 10u);
        ASSERT_EQ(pc.Exchange({3, 0, 1, 0x00, 0x40, 0xA1, 0xB2, 0xC3, 0xD4}, 10).size(), 10u);
        EXPECT_EQ(procsim.Kill(SIGKILL), 128 + SIGKILL);
    }
    ProcsimProcess again({"--quiet", "--memories", memories.string()});
    EXPECT_EQ(again.Command("dump eeprom1 0xF100 3"), "F100: 11 22 33\n");
    EXPECT_EQ(again.Command("dump dsp 0 0x40 4"), "0040: A1 B2 C3 D4\n");
    EXPECT_EQ(again.Quit(), 0);
}

TEST(Procsim, SampleProgramFillsOnlyABankWithoutProgram)
{
    const testsupport::TemporaryFolder folder("procsim-test");
    const auto memories = folder / "memories";
    {
        ProcsimProcess fresh({"--quiet", "--memories", memories.string(), "--sample-program"});
        // Header 0: "AAAAAAAAVQ1", byte 11, "B$", the first directory entry 0x00F0, 16 bytes.
        EXPECT_EQ(fresh.Command("dump eeprom1 0 18"),
                  "0000: 41 41 41 41 41 41 41 41 56 51 31 00 42 24 00 F0\n0010: 00 10\n");
        EXPECT_EQ(fresh.Command("write eeprom1 0xF0 0x42"), "");
        EXPECT_EQ(fresh.Quit(), 0);
    }
    // The bank holds a program now: the sample does not overwrite what was written.
    ProcsimProcess again({"--quiet", "--memories", memories.string(), "--sample-program"});
    EXPECT_EQ(again.Command("dump eeprom1 0xF0 1"), "00F0: 42\n");
    EXPECT_EQ(again.Quit(), 0);
}

TEST(Procsim, WhatThePcSentBeforeAStopSignalIsTakenIn)
{
    // What a program sends just before it ends (the updater's stop sequence ends with
    // PC MODE off three times), at 19200 where a frame takes 3.6 ms on the line; its
    // script stops procsim at once. All of it reaches the processor, the write stays.
    const testsupport::TemporaryFolder folder("procsim-test");
    const auto memories = folder / "memories";
    ProcsimProcess procsim({"--quiet", "--log", "--lenient", "--memories", memories.string()});
    PtyPcEnd pc(procsim.TerminalPath());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pc.Send({9, 0}));
    ASSERT_TRUE(pc.Send({5, 0x12, 0x34, 2, 0xBE, 0xEF}));
    EXPECT_EQ(procsim.Kill(SIGTERM), 0);
    const std::string output = procsim.ReadRest();
    EXPECT_EQ(Occurrences(output, "PC mode: 42 03 FC 01 09 00 09 -> no answer due"), 3u) << output;
    EXPECT_EQ(Occurrences(output, "write EEPROM: 42 07 F8 01 05 12 34 02 BE EF"), 1u) << output;
    ProcsimProcess again({"--quiet", "--memories", memories.string()});
    EXPECT_EQ(again.Command("dump eeprom1 0x1234 2"), "1234: BE EF\n");
    EXPECT_EQ(again.Quit(), 0);
}

TEST(Procsim, LogOptionPrintsEachFrameAsItComes)
{
    ProcsimProcess procsim({"--quiet", "--log"});
    PtyPcEnd pc(procsim.TerminalPath());
    ASSERT_EQ(pc.Exchange({0x0A, 3}, 7).size(), 7u);
    // The frame was printed before its answer left, so before this command's output.
    const std::string output = procsim.Command("clear-log");
    EXPECT_NE(output.find("set baud rate: 42 03 FC 01 0A 03 0D -> answered"), std::string::npos) << output;
    EXPECT_EQ(procsim.Quit(), 0);
}
