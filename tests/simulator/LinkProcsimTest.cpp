// The device link's own exchange code and its termios port against procsim on
// a pseudo-terminal, in real time.
#include "LinkBench.h"
#include "ProcsimProcess.h"

#include <array>
#include <cstdlib>

using simtest::ProcsimProcess;

TEST(LinkAgainstProcsim, EveryRequestIsAnsweredOnThePseudoTerminal)
{
    // Started at its fast rate: in real time on a loaded machine the probe at 19200
    // has only a few ms to spare (procsim's own test probes it with a long wait).
    ProcsimProcess procsim({"--quiet", "--start-rate", "250000", "--level-word", "0:0x200", "--bank-bases", "0xF0,0x7A00"});
    ASSERT_FALSE(procsim.TerminalPath().empty()) << procsim.FirstLine();
    ::setenv("VELTRONA_DEV0", procsim.TerminalPath().c_str(), 1);
    procsim.Command("level 100");

    devicelink::DeviceLink link(win::DefaultClock());
    ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
    link.SetAttemptLimit(20); // real time on a loaded machine: a late answer is tried again
    link.SetFastBaudrate();
    link.SyncLink();
    link.SetPcMode(1);

    EXPECT_TRUE(link.SetDeviceBaudrate(3));
    const std::array<uint8_t, 4> word{0x00, 0x80, 0x00, 0x00};
    EXPECT_TRUE(link.WriteDspParameter(1, 0x0123, word.data(), word.size()));
    std::array<uint8_t, 4> read{};
    EXPECT_TRUE(link.ReadDspParameter(1, 0x0123, read.data(), read.size()));
    EXPECT_EQ(read, word);
    EXPECT_TRUE(link.ReadDspParameter(0, 0x0200, read.data(), read.size()));
    EXPECT_EQ(read[1], 100);

    const std::array<uint8_t, 3> bytes{0x68, 0x02, 0x24};
    using devicelink::EepromKind;
    for (EepromKind kind : {EepromKind::Program, EepromKind::Controller, EepromKind::SecondProgram})
        EXPECT_TRUE(link.WriteEeprom(kind, 0x00F0, bytes.data(), bytes.size())) << int(kind);
    for (EepromKind kind : {EepromKind::Program, EepromKind::Controller}) {
        std::array<uint8_t, 3> back{};
        EXPECT_TRUE(link.ReadEeprom(kind, 0x00F0, back.data(), back.size())) << int(kind);
        EXPECT_EQ(back, bytes) << int(kind);
    }
    EXPECT_EQ(procsim.Command("dump eeprom2 0xF0 3"), "00F0: 68 02 24\n");

    std::array<uint8_t, 174> identity{};
    EXPECT_TRUE(simtest::Identify(link, identity));
    EXPECT_EQ(identity[3], 0x7A);
    EXPECT_EQ(std::string(identity.begin() + 142, identity.begin() + 151), "KV20     ");

    link.SendControlRequest(1);
    EXPECT_TRUE(simtest::SendProgrammingDone(link));
    EXPECT_TRUE(simtest::SendBootloaderEntry(link));
    EXPECT_TRUE(link.SyncLink());
    link.SetPcMode(0);
    // The processor goes to 19200 as soon as it has answered: when a loaded
    // machine makes the answer miss its five polls, the repeats at 250000 are
    // lost, so only the processor's own log below decides.
    link.SetDeviceBaudrate(51);
    link.Port().CloseActive();

    const std::string log = procsim.Command("log");
    for (const char* answered : {"request 11: 42 03 FC 01 0B 01 0C -> answered", "programming done: 42 02 FD 01 0D 0D -> answered",
                                 "set baud rate: 42 03 FC 01 0A 33 3D -> answered"})
        EXPECT_NE(log.find(answered), std::string::npos) << answered << "\n" << log;
    const std::string stats = procsim.Command("stats");
    EXPECT_NE(stats.find("rate 19231"), std::string::npos) << stats;
    EXPECT_NE(stats.find("PC mode off"), std::string::npos) << stats;
    EXPECT_NE(stats.find("violations 0"), std::string::npos) << procsim.Command("violations");
    EXPECT_EQ(procsim.Quit(), 0);
}
