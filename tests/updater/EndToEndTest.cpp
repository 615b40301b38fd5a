// VQ-File-Update itself against procsim on a pseudo-terminal, in real time, through
// the script behind `make run-updater`, on both crystal variants: one and two files
// of each kind, and what the simulated EEPROMs hold afterwards.
#include "support/FileContents.h"
#include "support/Occurrences.h"
#include "support/ProgramFileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using testsupport::Occurrences;
using testsupport::ReadFileBytes;
using testsupport::ReadFileText;
using Bytes = std::vector<uint8_t>;
using testsupport::ProgramText;

namespace {

constexpr size_t kEepromSize = 0x10000;
constexpr size_t kStoredImage = 0xF100;
constexpr uint8_t kUntouched = 0x5A;

// Where one file lands: EEPROM file, header address, data start, bank name.
struct Landing {
    const char* extension;
    const char* eeprom;
    size_t header;
    size_t data;
    const char* bankName;
};

struct RunCase {
    const char* name;
    const char* kind; // "VQ1" or "VQ2"
    std::vector<Landing> files;
    std::vector<std::pair<const char*, size_t>> marked; // headers marked invalid
    bool spoilsStoredImage;
};

const RunCase kCases[] = {
    {"Vq1Alone", "VQ1", {{"vq1", "eeprom1.bin", 0, 240, "AAAAAAAAVQ1"}}, {{"eeprom1.bin", 120}}, true},
    {"Vq1WithCompanion", "VQ1",
     {{"vq1", "eeprom1.bin", 0, 240, "AAAAAAAAVQ1"}, {"vq3", "eeprom1.bin", 120, 0x79F0, "AAAAAAAAVQ3"}},
     {{"eeprom2.bin", 0}, {"eeprom2.bin", 120}}, true},
    {"Vq2Alone", "VQ2", {{"vq2", "eeprom1.bin", 120, 0x79F0, "AAAAAAAAVQ2"}}, {{"eeprom1.bin", 0}}, false},
    {"Vq2WithCompanion", "VQ2",
     {{"vq2", "eeprom2.bin", 0, 240, "AAAAAAAAVQ2"}, {"vq4", "eeprom2.bin", 120, 0x79F0, "AAAAAAAAVQ4"}},
     {{"eeprom1.bin", 0}, {"eeprom1.bin", 120}}, false},
};

const char* const kVariants[] = {"250000", "230400"};

class UpdaterOnProcsim : public ::testing::TestWithParam<std::tuple<RunCase, const char*>> {};

TEST_P(UpdaterOnProcsim, ProgramsTheFilesAndStopsCleanly)
{
    const auto& [c, variant] = GetParam();
    const testsupport::TemporaryFolder folder(std::string("updater-e2e-") + c.name + "-" + variant);
    const fs::path& run = folder.Path();
    fs::create_directories(run / "memories");
    // Blank EEPROMs of zeros, so that every marker shows, and a stored setting byte to spoil.
    Bytes blank(kEepromSize, 0x00);
    std::ofstream(run / "memories" / "eeprom2.bin", std::ios::binary).write(reinterpret_cast<const char*>(blank.data()), std::streamsize(blank.size()));
    blank[kStoredImage] = kUntouched;
    std::ofstream(run / "memories" / "eeprom1.bin", std::ios::binary).write(reinterpret_cast<const char*>(blank.data()), std::streamsize(blank.size()));

    std::vector<Bytes> contents;
    for (size_t i = 0; i < c.files.size(); ++i) {
        Bytes block(260 + 40 * i);
        for (size_t b = 0; b < block.size(); ++b)
            block[b] = uint8_t(b * 5 + 17 * (i + 1));
        contents.push_back(block);
        std::ofstream(run / (std::string("x.") + c.files[i].extension), std::ios::binary) << ProgramText(block);
    }
    const std::string chosen = (run / (std::string("x.") + c.files[0].extension)).string();
    // The processor's EEPROM writes at once. The updater waits a fixed n / 20 + 15 ms
    // for a write's answer; a block across two 5 ms pages would leave that wait about
    // 3 ms, and on a loaded machine procsim wakes later than that to take the request
    // and to answer it (three late answers in a row fail the download). What the wait
    // allows a real EEPROM is tested on the virtual clock (UpdaterLinkProfileTest).
    const std::string command = std::string("UPDATER_RUN_DIR='") + run.string() +
                                "' UPDATER_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/vq-file-update-autotest'"
                                " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                                "/scripts/start-updater-with-procsim' '" VELTRONA_BINARY_DIR "' --log --variant " +
                                variant + " --states 0 --page-write-time 0 -- --autotest-update " + c.kind + " '" +
                                chosen + "' >'" + (run / "updater.out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFileText(run / "updater.out");
    const std::string processor = ReadFileText(run / "procsim.out");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output << processor;
    EXPECT_NE(output.find("autotest: box 'Info':  Programming finished. Closing software "), std::string::npos) << output;
    EXPECT_NE(output.find("autotest: stopped"), std::string::npos) << output;
    EXPECT_EQ(Occurrences(processor, "violation"), 0u) << processor;
    EXPECT_EQ(Occurrences(processor, "programming done:"), 1u) << processor;
    // The processor reported the state byte 0: request 11 carries the file kind.
    const std::string request11 = std::string("request 11: 42 03 FC 01 0B ") +
                                  (std::string(c.kind) == "VQ1" ? "01 0C" : "02 0D");
    EXPECT_EQ(Occurrences(processor, "request 11:"), 1u) << processor;
    EXPECT_EQ(Occurrences(processor, request11), 1u) << processor;
    EXPECT_EQ(Occurrences(processor, "PC mode: 42 03 FC 01 09 00 09"), 3u) << processor;
    EXPECT_FALSE(fs::exists(run / "Debug.txt"));
    ASSERT_TRUE(fs::exists(run / "alltrans.txt"));
    EXPECT_EQ(fs::file_size(run / "alltrans.txt"), 0u);
    // The sample program file waits in the working folder, to be chosen.
    EXPECT_EQ(ReadFileBytes(run / "KV20.VQ1"), ReadFileBytes(fs::path(VELTRONA_BINARY_DIR) / "samples" / "KV20.VQ1"));

    for (size_t i = 0; i < c.files.size(); ++i) {
        const Landing& landing = c.files[i];
        const Bytes eeprom = ReadFileBytes(run / "memories" / landing.eeprom);
        ASSERT_EQ(eeprom.size(), kEepromSize) << landing.eeprom;
        std::string header(landing.bankName);
        header += std::string(1, '\0') + "B$";
        EXPECT_EQ(std::string(eeprom.begin() + long(landing.header), eeprom.begin() + long(landing.header + header.size())),
                  header)
            << landing.extension << " in " << landing.eeprom;
        EXPECT_EQ(Bytes(eeprom.begin() + long(landing.data), eeprom.begin() + long(landing.data + contents[i].size())),
                  contents[i])
            << landing.extension << ": the file's bytes at the bank's data start in " << landing.eeprom;
    }
    for (const auto& [file, header] : c.marked)
        EXPECT_EQ(ReadFileBytes(run / "memories" / file).at(header + 13), 0xFF) << "header " << header << " of " << file;
    EXPECT_EQ(ReadFileBytes(run / "memories" / "eeprom1.bin").at(kStoredImage), c.spoilsStoredImage ? 0xFF : kUntouched);
}

INSTANTIATE_TEST_SUITE_P(BothCrystalVariants, UpdaterOnProcsim,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kVariants)),
                         [](const auto& testCase) {
                             return std::string(std::get<0>(testCase.param).name) + "_variant" +
                                    std::get<1>(testCase.param);
                         });

} // namespace
