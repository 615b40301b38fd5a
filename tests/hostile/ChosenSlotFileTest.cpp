// A file that is no setting file, chosen for a memory slot on either panel: the same
// refusal on both, the slot keeps its file and nothing reaches the processor.
#include "../configpanel/ConfigPanelBench.h"

#include "panels/main/MainPanel.h"
#include "settingmodel/SettingFileLoad.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using settingmodel::SettingModel;

// Offers two unusable files to memory slot 1 through each panel, four passes in all, and expects
// the same message text for a file whichever panel it came through. Each pass restores the slot
// and spoils the processor's words, queues the expected file dialog and message box, triggers the
// load, and then compares slot and processor. The expectations have to be queued before the
// trigger, because the dialogs come up while the load runs.
class ChosenSlotFile : public configtest::ConfigPanelBench {};

TEST_F(ChosenSlotFile, IsRefusedOnBothPanelsWithTheSameMessageAndChangesNothing)
{
    Open("CORVA");
    const std::filesystem::path kept = dir.Path() / "kept.vqp";
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), kept).saved);
    const std::filesystem::path notes = dir.Path() / "notes.vqp";
    std::ofstream(notes) << "shopping list";
    const std::filesystem::path shortFile = dir.Path() / "short.vqp";
    // The length is given because the fourth byte is zero: inserted as a C string, the text would
    // end after three bytes and the file would be cut at another place.
    std::ofstream(shortFile, std::ios::binary).write("\x68\x02\x24\x00\x01", 5);
    const QString filter = QStringLiteral("Tunedeck config (*.vqp)|*.vqp");
    const auto sendsOfASlot = [](SettingModel& m) {
        m.SendAllGains();
        m.SendAllRouting();
        m.SendAllCrossovers();
    };

    struct Case {
        const char* panel;
        std::filesystem::path file;
        const char* why;
    } cases[] = {{"configuration panel", notes, "not a setting file"},
                 {"configuration panel", shortFile, "the file ends early"},
                 {"main panel", notes, "not a setting file"},
                 {"main panel", shortFile, "the file ends early"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + ", " + c.file.filename().string());
        // Set again on each pass, so a slot changed by one case cannot carry over into the next.
        program->MemorySlots().SetSlotFile(1, kept.string());
        Spoil(sendsOfASlot);
        dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, filter, QString::fromStdString(c.file.string()));
        dialogs.ExpectBox(QStringLiteral("This file can not be loaded:\n") + QString::fromStdString(c.file.string()) +
                              ": " + c.why,
                          QStringLiteral("Info"), vcl::MB_OK, vcl::IDOK);
        if (std::string(c.panel) == "main panel") {
            panels::TForm2& main = program->MainPanel();
            main.LoadMemorySlotFile(main.MemorySlotButtons[1]);
        } else {
            ClickButton(Panel().SlotButton(1), Qt::RightButton);
        }
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(program->MemorySlots().GetSlotFile(1), kept.string());
        ExpectProcessorStillSpoiled(sendsOfASlot, "a refused file sent the setting");
    }
}

} // namespace
