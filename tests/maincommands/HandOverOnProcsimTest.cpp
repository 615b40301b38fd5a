// Tonedesk itself against procsim on a pseudo-terminal, in real time, through the
// script behind `make run`: a processor that was never stored to gets the whole
// default setting at the hand-over, and its DSP memory then holds what the setting
// model's own whole-setting send leaves behind.
#include "settingmodel/DescriptionLookup.h"
#include "settingmodel/DeviceDescription.h"
#include "simulator/ProcessorIdentity.h"
#include "simulator/ProcessorMemories.h"
#include "support/FileContents.h"
#include "support/TemporaryFolder.h"
#include "support/tonedesk/SettingSendTraces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using testsupport::ReadFileText;

namespace {

TEST(HandOverOnProcsim, ABlankProcessorGetsTheWholeDefaultSetting)
{
    const testsupport::TemporaryFolder folder("maincommands-e2e");
    const fs::path& run = folder.Path();
    const fs::path memories = run / "memories";
    const std::string command = std::string("TONEDESK_RUN_DIR='") + run.string() +
                                "' TONEDESK_PROGRAM='" VELTRONA_BINARY_DIR "/tests/drivers/tonedesk-autotest'"
                                " QT_QPA_PLATFORM=offscreen timeout 150 '" VELTRONA_SOURCE_DIR
                                "/scripts/start-tonedesk-with-procsim' '" VELTRONA_BINARY_DIR "' --memories '" +
                                memories.string() + "' >'" + (run / "tonedesk.out").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFileText(run / "tonedesk.out");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output << ReadFileText(run / "procsim.out");
    EXPECT_NE(output.find("autotest: no stored setting"), std::string::npos) << output;
    EXPECT_NE(output.find("autotest: transfer over"), std::string::npos) << output;

    sim::ProcessorMemories processor;
    ASSERT_EQ(processor.Load(memories), "") << "procsim saved no memories in " << memories;
    settingmodel::DeviceDescription description;
    const std::string firmwareId = sim::IdentityForModel("KV20")->FirmwareIdText();
    ASSERT_TRUE(settingmodel::LoadDescriptionForFirmware(description, firmwareId, run).result ==
                settingmodel::DescriptionLoadResult::Loaded);
    EXPECT_TRUE(
        testsupport::HoldsWhatTheTraceLeaves(processor, testsupport::DefaultSettingTrace(description, "KV20.VQ1")));
}

} // namespace
