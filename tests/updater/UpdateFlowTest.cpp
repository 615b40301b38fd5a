// Updates that succeed, in-process against the simulated processor of both crystal
// variants: which bank and which EEPROM each file lands in, the spoiled stored
// setting, the markers that invalidate the other banks, request 11 by the state
// byte, request 13 and the stop sequence, and the two logs.
#include "UpdaterBench.h"

#include <ostream>

using namespace updatertest;
using sim::Eeprom;

namespace {

constexpr uint16_t kBank1Header = 120;
// Bank 0's data starts after two header slots of 120 bytes, at 0 and 120, so 2 * 120 = 240.
constexpr uint16_t kBank0Data = 240;
constexpr uint16_t kBank1Data = 0x79F0;
constexpr uint16_t kStoredImage = 0xF100;
// Differs from both the 0x00 fill and the 0xFF marker, so the final check can tell an untouched
// byte from a cleared or spoiled one.
constexpr uint8_t kUntouchedImageByte = 0x5A;
constexpr uint8_t kMarker = 0xFF;

// Where one file of an update must end up.
struct Landing {
    const char* extension;
    Eeprom eeprom;
    uint16_t header;
    uint16_t data;
    const char* bankName;
};

// The first entry of `files` is the one picked in the file dialog; a second entry is a companion
// that only lies beside it under the same stem.
struct UpdateCase {
    const char* name;
    int button; // 3: "Update VQ1 File", 4: "Update VQ2 File"
    std::vector<Landing> files;
    // Headers whose byte 13 must hold the marker afterwards.
    std::vector<std::pair<Eeprom, uint16_t>> marked;
    bool spoilsStoredImage;
    friend void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }
};

// A single file shares Program1 with the bank it invalidates: vq1 takes bank 0 and marks bank 1,
// vq2 the reverse. A pair fills both banks of one EEPROM and marks both headers of the other. Only
// the VQ1 updates spoil the stored setting.
const UpdateCase kCases[] = {
    {"Vq1Alone", 3, {{"vq1", Eeprom::Program1, 0, kBank0Data, "AAAAAAAAVQ1"}}, {{Eeprom::Program1, kBank1Header}}, true},
    {"Vq1WithCompanion", 3,
     {{"vq1", Eeprom::Program1, 0, kBank0Data, "AAAAAAAAVQ1"},
      {"vq3", Eeprom::Program1, kBank1Header, kBank1Data, "AAAAAAAAVQ3"}},
     {{Eeprom::Program2, 0}, {Eeprom::Program2, kBank1Header}}, true},
    {"Vq2Alone", 4, {{"vq2", Eeprom::Program1, kBank1Header, kBank1Data, "AAAAAAAAVQ2"}}, {{Eeprom::Program1, 0}}, false},
    {"Vq2WithCompanion", 4,
     {{"vq2", Eeprom::Program2, 0, kBank0Data, "AAAAAAAAVQ2"},
      {"vq4", Eeprom::Program2, kBank1Header, kBank1Data, "AAAAAAAAVQ4"}},
     {{Eeprom::Program1, 0}, {Eeprom::Program1, kBank1Header}}, false},
};

struct VariantCase {
    sim::CrystalVariant variant;
    const char* name;
};

const VariantCase kVariants[] = {{sim::CrystalVariant::Fast250000, "variant250000"},
                                 {sim::CrystalVariant::Fast230400, "variant230400"}};

// The bench is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base. The last tuple element is the state byte the processor
// reports.
class UpdateFlow : public UpdaterBench,
                   public ::testing::WithParamInterface<std::tuple<UpdateCase, VariantCase, uint8_t>> {};

TEST_P(UpdateFlow, EachFileLandsInItsBankAndTheOtherBanksAreMarked)
{
    const auto& [c, variant, stateByte] = GetParam();
    sim::ProcessorConfig config = testsupport::ProcessorAt19200(variant.variant);
    config.stateScript = {stateByte};
    Start(config);
    // The zero fill makes each 0xFF marker visible. It has to come before the stored setting byte
    // is written, or it would wipe that byte.
    for (Eeprom e : {Eeprom::Program1, Eeprom::Program2})
        Model().Memories().FillEeprom(e, 0x00);
    Model().Memories().WriteEeprom(Eeprom::Program1, kStoredImage, Bytes{kUntouchedImageByte});

    std::vector<Bytes> contents;
    for (size_t i = 0; i < c.files.size(); ++i) {
        // The files differ in length and pattern argument (300 bytes with 0x11, then 350 with
        // 0x22), so contents landing in each other's bank would not match.
        contents.push_back(Pattern(300 + 50 * i, uint8_t(0x11 * (i + 1))));
        WriteFile(dir / (std::string("x.") + c.files[i].extension), ProgramText(contents.back()));
    }
    // Serves twice: as the index of the expected file dialog, and plus one as the kind carried by
    // request 11, 1 for VQ1 and 2 for VQ2.
    const int t = c.button == 3 ? 0 : 1;
    ExpectFileChosen(t, (dir / (std::string("x.") + c.files[0].extension)).string());
    ExpectFinished();
    vcl::testing::ClickButton(c.button == 3 ? *window->Button3 : *window->Button4);
    // The checks below read the finished state, so a run that never closes stops the test here.
    ASSERT_GT(TicksUntilClosed(), 0) << "the update never ended";
    ASSERT_TRUE(dialogs.AllAnswered());

    EXPECT_EQ(session->BankCount(), c.files.size());
    EXPECT_EQ(session->Outcome(), updater::UpdateOutcome::Programmed);
    for (size_t i = 0; i < c.files.size(); ++i) {
        const Landing& landing = c.files[i];
        const std::string name(landing.bankName);
        Bytes header(name.begin(), name.end());
        // The name has 11 characters, so the zero is byte 11 and the signature 'B', '$' fills
        // bytes 12 and 13.
        header.insert(header.end(), {0x00, 'B', '$'});
        EXPECT_EQ(EepromBytes(landing.eeprom, landing.header, header.size()), header)
            << landing.extension << ": a named, signed header in " << sim::EepromName(landing.eeprom);
        EXPECT_EQ(EepromBytes(landing.eeprom, landing.data, contents[i].size()), contents[i])
            << landing.extension << ": the file's bytes at the bank's data start";
    }
    // Byte 13 is where a signed header holds '$', so the marker breaks the signature. For bank 1
    // that is address 120 + 13 = 133.
    for (const auto& [eeprom, header] : c.marked)
        EXPECT_EQ(EepromBytes(eeprom, uint16_t(header + 13), 1), Bytes{kMarker})
            << "header at " << header << " of " << sim::EepromName(eeprom) << " is not marked invalid";
    EXPECT_EQ(EepromBytes(Eeprom::Program1, kStoredImage, 1), Bytes{c.spoilsStoredImage ? kMarker : kUntouchedImageByte})
        << "the stored setting at 0xF100";

    // Request 11 only for a processor that reported the state byte 0, with the file kind.
    EXPECT_EQ(FramesOf(11, t + 1), stateByte == 0 ? 1u : 0u);
    // Counted again without the kind, so that a request 11 carrying the wrong kind fails too.
    EXPECT_EQ(FramesOf(11), stateByte == 0 ? 1u : 0u);
    EXPECT_EQ(FramesOf(13), 1u);
    // The stop sequence: PC mode off three times, then the variant's code for 19200.
    EXPECT_EQ(FramesOf(9, 0), 3u);
    // The parity of the link's counter after the run tells which crystal variant it settled on:
    // odd expects 47, even 51.
    const uint8_t slowCode = session->Link().CrystalVariantCounter() % 2 == 1 ? 47 : 51;
    EXPECT_EQ(FramesOf(10, slowCode), 1u);
    EXPECT_EQ(Model().ViolationCount(), 0u);
    EXPECT_FALSE(fs::exists(dir / "Debug.txt"));
    ASSERT_TRUE(fs::exists(dir / "alltrans.txt"));
    EXPECT_EQ(fs::file_size(dir / "alltrans.txt"), 0u);
    EXPECT_TRUE(app->Terminated()) << "the program ends after one update";
}

// Four cases, two variants and two state bytes give 16 tests.
INSTANTIATE_TEST_SUITE_P(BothVariants, UpdateFlow,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kVariants),
                                            ::testing::Values(uint8_t(0), uint8_t(1))),
                         [](const auto& testCase) {
                             // Yields names such as Vq1Alone_variant250000_state0, unique for each
                             // combination as the test framework requires.
                             return std::string(std::get<0>(testCase.param).name) + "_" + std::get<1>(testCase.param).name +
                                    "_state" + std::to_string(std::get<2>(testCase.param));
                         });

} // namespace
