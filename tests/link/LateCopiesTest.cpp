// Copies of one request that the processor answers late, each later than the one
// before, and after them requests that it loses: the late answers must never be taken
// for the lost requests', however late they come. On the simulator, virtual clock.
#include "devicelink/core/DeviceLink.h"
#include "simulator/FaultPlan.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using devicelink::EepromKind;
using devicelink::LinkProfile;

enum class Kind { EepromWrite, EepromRead, DspWrite };

const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::EepromWrite: return "EEPROM write";
    case Kind::EepromRead: return "EEPROM read";
    case Kind::DspWrite: return "DSP write";
    }
    return "";
}

struct Case {
    Kind kind;
    bool updater;            // the updater's profile: one attempt, WriteEeprom's three tries
    uint32_t secondLateWaits; // the second copy's answer comes this many waits late (and half one more)
};

constexpr uint16_t kAnsweredAddress = 0x0100; // its copies are answered late
constexpr uint16_t kLostFirst = 0x1000;       // every request from here on is lost
constexpr uint16_t kLostLast = 0x1FFF;
constexpr uint16_t kLaterAddress = 0x2000;    // answered at once, after all that
constexpr size_t kEepromBytes = 128;
constexpr size_t kDspBytes = 4;

class LateCopies : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        link = std::make_unique<devicelink::DeviceLink>(clock, c.updater ? LinkProfile::Updater() : LinkProfile::DspTool());
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(*link));
        ASSERT_TRUE(link->SetDeviceBaudrate(3));
        link->SyncLink();
        link->SetFastBaudrate();
        link->SyncLink();
        for (int i = 0; i < 3; ++i)
            link->SetPcMode(1);
        link->SyncLink();
        ASSERT_TRUE(backend.Model().PcMode());
        link->SetAttemptLimit(c.updater ? 1 : 20);
        for (uint16_t address = 0; address < 0x3000; address += 4)
            backend.Model().Memories().WriteEeprom(sim::Eeprom::Program1, address,
                                                   Bytes{uint8_t(address >> 8), uint8_t(address), 0x5A, 0xA5});
    }

    void TearDown() override { EXPECT_EQ(backend.Model().ViolationCount(), 0u); }

    // The time one copy waits for its answer, in microseconds.
    uint64_t WaitMicros(Kind kind) const
    {
        switch (kind) {
        case Kind::EepromWrite: return uint64_t(link->EepromWritePolls(EepromKind::Program, kEepromBytes)) * 1000;
        case Kind::EepromRead: return uint64_t(devicelink::kEepromReadPolls) * 1000;
        case Kind::DspWrite: return uint64_t(link->Profile().dspPolls) * 1000;
        }
        return 0;
    }

    static uint8_t Opcode(Kind kind) { return kind == Kind::EepromWrite ? 5 : kind == Kind::EepromRead ? 4 : 3; }

    static Bytes Pattern(uint16_t address, size_t n)
    {
        Bytes bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = uint8_t(0x30 + address / 0x80 + i * 3);
        return bytes;
    }

    // One request of the case's kind. True when the link reports success; then a write
    // must be stored and a read must have brought the processor's bytes.
    bool Request(Kind kind, uint16_t address)
    {
        auto& memories = backend.Model().Memories();
        switch (kind) {
        case Kind::EepromWrite: {
            const Bytes data = Pattern(address, kEepromBytes);
            const bool ok = link->WriteEeprom(EepromKind::Program, address, data.data(), data.size());
            if (ok) {
                EXPECT_EQ(memories.ReadEeprom(sim::Eeprom::Program1, address, data.size()), data)
                    << "write at " << address << " reported done but not stored";
            }
            return ok;
        }
        case Kind::EepromRead: {
            Bytes back(kEepromBytes);
            const bool ok = link->ReadEeprom(EepromKind::Program, address, back.data(), back.size());
            if (ok) {
                EXPECT_EQ(back, memories.ReadEeprom(sim::Eeprom::Program1, address, back.size()))
                    << "read at " << address << " brought another address's bytes";
            }
            return ok;
        }
        case Kind::DspWrite: {
            const Bytes word = Pattern(address, kDspBytes);
            const bool ok = link->WriteDspParameter(0, address, word.data(), word.size());
            if (ok) {
                EXPECT_EQ(memories.ReadDsp(0, address, word.size()), word)
                    << "DSP write at " << address << " reported done but not stored";
            }
            return ok;
        }
        }
        return false;
    }

    win::VirtualClock clock;
    sim::InProcessBackend backend{clock};
    d2xx::ScopedPortBackend installed{backend};
    std::unique_ptr<devicelink::DeviceLink> link;
};

TEST_P(LateCopies, LateAnswersAreNeverTakenForLostRequests)
{
    const Case& c = GetParam();
    const uint64_t wait = WaitMicros(c.kind);
    const std::string op = std::to_string(Opcode(c.kind));
    const std::string at = std::to_string(kAnsweredAddress);
    auto& faults = backend.Model().Faults();
    // The first copy's answer comes while the second copy waits; the second copy's
    // answer far later.
    faults.Add(*sim::ParseFaultRule("delay=" + std::to_string(wait * 5 / 4 + 2000) + ":op=" + op + ":at=" + at + ":from=1:count=1"));
    faults.Add(*sim::ParseFaultRule("delay=" + std::to_string(wait * c.secondLateWaits + wait / 2) + ":op=" + op +
                                    ":at=" + at + ":from=2:count=1"));
    faults.Add(*sim::ParseFaultRule("lose-request:op=" + op + ":addr=" + std::to_string(kLostFirst) + "-" +
                                    std::to_string(kLostLast) + ":count=all"));

    EXPECT_TRUE(Request(c.kind, kAnsweredAddress));
    // Lost requests, one after another, until well after the late answer has come.
    const uint64_t until = clock.NowMicros() + wait * (c.secondLateWaits + 3);
    uint16_t address = kLostFirst;
    while (clock.NowMicros() < until && address < kLostLast) {
        EXPECT_FALSE(Request(c.kind, address)) << "the lost request at " << address << " took a late answer";
        address = uint16_t(address + (c.kind == Kind::DspWrite ? 1 : kEepromBytes));
    }
    // The link is usable again once the line is clear.
    EXPECT_TRUE(Request(c.kind, kLaterAddress));
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (uint32_t waits : {1u, 2u, 5u, 20u}) {
        for (Kind kind : {Kind::EepromWrite, Kind::EepromRead, Kind::DspWrite})
            cases.push_back({kind, false, waits});
        cases.push_back({Kind::EepromWrite, true, waits});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = NameOf(info.param.kind);
    std::erase(name, ' ');
    return name + (info.param.updater ? "Updater" : "DspTool") + "Late" + std::to_string(info.param.secondLateWaits) +
           "Waits";
}

INSTANTIATE_TEST_SUITE_P(Table, LateCopies, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
