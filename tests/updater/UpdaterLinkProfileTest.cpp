// The updater's build of the device link against the DSP tool's, on the virtual
// clock: the EEPROM write answer waits are not tripled (the answer that comes one
// microsecond after the updater's last poll is missed, the DSP tool still takes
// it), and the updater reads only the EEPROMs a read request exists for.
#include "devicelink/core/DeviceLink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"
#include "updater/UpdateSession.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

namespace {

enum class Build { Updater, DspTool };

struct WaitCase {
    const char* what;
    Build build;
    devicelink::EepromKind kind;
    size_t n;
    uint32_t lineAndWorkMicros; // request and answer on the line at 250000, and the EEPROM's write time
    uint32_t answeredAtPoll;    // the answer is complete at this poll's receive-count query
    uint32_t lateMicros;        // and this much later
    bool taken;
    friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.what; }
};

constexpr uint32_t kBlockLine = 137 * 40 + 10 * 40 + 5000;
constexpr uint32_t kCellsLine = 11 * 40 + 10 * 40 + 2 * 3400;
using devicelink::EepromKind;

const WaitCase kCases[] = {
    {"updater, 128-byte write answered at its 21st poll", Build::Updater, EepromKind::Program, 128, kBlockLine, 21, 0, true},
    {"updater, 128-byte write answered just after its 21st poll", Build::Updater, EepromKind::Program, 128, kBlockLine, 21, 1, false},
    {"DSP tool, 128-byte write answered just after the 21st poll", Build::DspTool, EepromKind::Program, 128, kBlockLine, 21, 1, true},
    {"DSP tool, 128-byte write answered just after its 63rd poll", Build::DspTool, EepromKind::Program, 128, kBlockLine, 63, 1, false},
    {"updater, 128-byte second-EEPROM write answered just after its 21st poll", Build::Updater, EepromKind::SecondProgram, 128, kBlockLine, 21, 1, false},
    {"updater, 2-byte controller write answered at its 17th poll", Build::Updater, EepromKind::Controller, 2, kCellsLine, 17, 0, true},
    {"updater, 2-byte controller write answered just after its 17th poll", Build::Updater, EepromKind::Controller, 2, kCellsLine, 17, 1, false},
    {"DSP tool, 2-byte controller write answered just after the 17th poll", Build::DspTool, EepromKind::Controller, 2, kCellsLine, 17, 1, true},
    {"DSP tool, 2-byte controller write answered just after its 51st poll", Build::DspTool, EepromKind::Controller, 2, kCellsLine, 51, 1, false},
};

class UpdaterEepromWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(UpdaterEepromWait, TheAnswerIsTakenOnlyWithinTheBuildsWait)
{
    const WaitCase& c = GetParam();
    sim::ProcessorConfig config = testsupport::ProcessorAtFastRate();
    config.timing.replyMicros = (c.answeredAtPoll - 1) * 1000 - c.lineAndWorkMicros + c.lateMicros;
    win::VirtualClock clock;
    sim::InProcessBackend backend(clock, config);
    d2xx::ScopedPortBackend installed(backend);

    updater::UpdateOptions options;
    options.linkClock = &clock;
    updater::UpdateSession session(options);
    devicelink::DeviceLink dspTool(clock, devicelink::LinkProfile::DspTool());
    devicelink::DeviceLink& link = c.build == Build::Updater ? session.Link() : dspTool;
    ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
    link.SetFastBaudrate();
    link.SetPcMode(1);

    const std::array<uint8_t, 128> bytes{};
    EXPECT_EQ(link.WriteEeprom(c.kind, 0x2000, bytes.data(), c.n, devicelink::PortAccess::Wait), c.taken);
    // A missed answer costs the write its three exchanges, no more.
    const uint8_t opcode = c.kind == EepromKind::Controller ? 7 : c.kind == EepromKind::SecondProgram ? 0x11 : 5;
    EXPECT_EQ(backend.Model().FramesWithOpcode(opcode).size(), c.taken ? 1u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, UpdaterEepromWait, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return "case" + std::to_string(testCase.index); });

// The updater reads the EEPROMs only to check a download before it signs a bank. The
// second program EEPROM has no read request (its opcode would be the identification's):
// such a read is refused and sends nothing.
TEST(UpdaterLink, ReadsOnlyTheEepromsThatHaveAReadRequest)
{
    win::VirtualClock clock;
    sim::InProcessBackend backend(clock, testsupport::ProcessorAtFastRate());
    d2xx::ScopedPortBackend installed(backend);
    updater::UpdateOptions options;
    options.linkClock = &clock;
    updater::UpdateSession session(options);
    ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(session.Link()));
    session.Link().SetFastBaudrate();
    session.Link().SetPcMode(1);
    std::array<uint8_t, 8> buffer{};
    EXPECT_TRUE(session.Link().ReadEeprom(EepromKind::Program, 0xF100, buffer.data(), buffer.size()));
    EXPECT_TRUE(session.Link().ReadEeprom(EepromKind::Controller, 0, buffer.data(), buffer.size()));
    EXPECT_FALSE(session.Link().ReadEeprom(EepromKind::SecondProgram, 0xF100, buffer.data(), buffer.size()));
    EXPECT_EQ(backend.Model().FramesWithOpcode(4).size(), 1u);
    EXPECT_EQ(backend.Model().FramesWithOpcode(6).size(), 1u);
    EXPECT_EQ(backend.Model().FramesWithOpcode(8).size(), 0u) << "a read of the second EEPROM went out as an identification";
    EXPECT_EQ(session.Link().AttemptLimit(), 1) << "one attempt per exchange";
    EXPECT_EQ(session.Transfer().Ring().Size(), updater::kUpdaterRingSize);
}

} // namespace
