// The main panel's commands against the whole DSP tool and the in-process processor
// simulator: the hand-over's synchronisation and default setting, Store and the next
// connect, Save, the memory slots, the SD-card export, the level meter and the keys.
#include "support/tonedesk/ProgramBench.h"
#include "support/tonedesk/SettingSendTraces.h"

#include "devicelink/core/LinkFrame.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/DescriptionLookup.h"
#include "settingmodel/SettingFileLoad.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"
#include "support/FolderListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The filter strings and box texts are the ones handed to the scripted dialogs as what the program
// will ask with, so a changed wording in the panel has to be followed here.
const QString kSettingFilter = QStringLiteral("Tunedeck config (*.vqp)|*.vqp");
// Two filters in one string. The filter index counts from 1: the export cases expect .ks1 files
// for index 1 and .ks2 files for index 2.
const QString kSdFilter = QStringLiteral("KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2");
const QString kNoStoredSetting = QStringLiteral("No data for displaying DSP setting found !");
const QString kWaitText = QStringLiteral("Wait until transfer is over!");

// The tests script the user's answers on the dialogs before the command that opens them, then run
// the command and compare model, panel, files and simulator. Commands return while the worker may
// still be sending, so the simulator's memory and frame log are looked at only after one of the
// two waits, for an empty ring or for the end of a shown transfer.
class MainCommandsTest : public testsupport::ProgramBench {
protected:
    MainCommandsTest() : ProgramBench("maincommands") {}

    panels::TForm2& Panel() { return program->MainPanel(); }
    settingmodel::SettingModel& Model() { return program->Model(); }
    // The encoded form of the live setting. Save writes exactly these bytes, and Store leaves them
    // in out.tmp, so one comparison covers the model against either file.
    std::vector<uint8_t> SettingBytes() { return settingmodel::EncodeSetting(program->SettingTarget()); }
    // Where two settings first differ, for a readable failure.
    static std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        // The loop ends with the shorter input, so unequal lengths are never read past their end.
        // For {1, 2} and {1, 3} the result is "offset 1: 2 against 3"; to_string takes the bytes
        // as integers and prints decimals.
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                return "offset " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
        // Reached only when the common part is equal: {1, 2} against {1, 2, 3} reports "the
        // lengths".
        return a.size() == b.size() ? "none" : "the lengths";
    }
    // Only builds the path and creates nothing, so it also serves for names in a folder that does
    // not exist.
    QString InDir(const std::string& name) const { return QString::fromStdString((dir.Path() / name).string()); }

    // Every DSP word the trace writes, set to a value no setting holds, so that only
    // what the program sends afterwards can make them right.
    void SpoilWords(const std::vector<settingmodel::RecordedDspWrite>& trace)
    {
        // The filler has each write's own size, so just the bytes the trace covers are spoiled.
        // Writes still waiting in the ring would land on top of the filler, which is why tests
        // with a connected program empty the ring first.
        for (const auto& write : trace)
            Processor().Memories().WriteDsp(write.chip, write.address, std::vector<uint8_t>(write.bytes.size(), 0xA5));
    }

    // A click with the mouse on the panel's button, performed by the kit's click timer.
    void ClickPanelButton(int button, Qt::MouseButton mouseButton = Qt::LeftButton)
    {
        // The kit of the same panel has to be passed along, since the button number is an index
        // into that kit.
        ClickKitButton(Panel(), Panel().Kit, button, mouseButton);
    }

    // A user's change of a slider to this value: the kit places the knob and calls its action.
    void MoveSlider(int slider, int value)
    {
        // The value has to be placed before the action runs: OnChange is given only the slider's
        // number, so the action can learn the new value only from the kit.
        Panel().Kit.SetSliderValue(slider, value);
        Panel().Kit.Slider(slider).OnChange(slider);
    }

    // What the main panel shows: every readout and every slider's value and range.
    std::vector<std::string> Screen()
    {
        // Builds one line of text per widget, such as "slider 3: 80 of 0..100, disabled", so that
        // two screens compare as plain lists and a mismatch names the widget. Button states are
        // not part of it; tests that need them ask the kit.
        const panels::PanelWidgetKit& kit = Panel().Kit;
        std::vector<std::string> shown;
        for (int i = 0; i < kit.LabelCount(); ++i)
            shown.push_back("label " + std::to_string(i) + ": " + kit.PanelLabel(i).Label->Caption().toStdString());
        for (int i = 0; i < kit.SliderCount(); ++i) {
            const panels::stSliderDef& slider = kit.Slider(i);
            shown.push_back("slider " + std::to_string(i) + ": " + std::to_string(slider.Value) + " of " +
                            std::to_string(slider.Min) + ".." + std::to_string(slider.Max) +
                            (slider.Disabled ? ", disabled" : ""));
        }
        return shown;
    }

    // The processor holds every word of a whole-setting send of the model as it is now.
    void ExpectProcessorHoldsTheWholeSetting(const std::string& when)
    {
        // The model may have queued writes just before the call; without this wait the memory
        // could still hold the old words.
        WaitUntilTheRingIsEmpty();
        const auto whole = [](settingmodel::SettingModel& m) { m.SendAllSettings(); };
        // The expected words are recorded from the model's own send, not written down here. Each
        // write is compared by itself, so the check relies on the whole-setting send not writing
        // one address twice with different bytes.
        for (const auto& write : testsupport::WritesOfChange(Model(), whole))
            EXPECT_EQ(Processor().Memories().ReadDsp(write.chip, write.address, write.bytes.size()), write.bytes)
                << when << ": the processor does not hold " << write.ToString();
    }

    // Counts from the last ClearFrameLog on, so a test that expects zero clears the log first and
    // empties the ring before counting.
    size_t DspWritesSeen() { return Processor().FramesWithOpcode(uint8_t(devicelink::LinkOpcode::WriteDsp)).size(); }
    size_t EepromWritesSeen()
    {
        return Processor().FramesWithOpcode(uint8_t(devicelink::LinkOpcode::WriteEeprom)).size();
    }
};

// ---- the hand-over

// Not ticked, or ticked with nothing usable stored: the panel starts from the default
// setting and the processor gets all of it, word for word what the setting model's own
// whole-setting send leaves.
TEST_F(MainCommandsTest, TheHandOverSendsTheWholeDefaultSettingWhenTheStoredOneIsNotUsed)
{
    const struct {
        const char* name;
        bool ticked;
        bool blankImage;
    } cases[] = {{"ticked, blank image", true, true}, {"not ticked", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the program anew, so nothing of the previous connection or its tick box
        // carries over.
        Start("CORVA");
        if (c.blankImage) {
            // An image of nothing but 0xFF holds no usable setting, so the ticked case must tell
            // the user with the box and fall back to the default.
            Processor().Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
            dialogs.ExpectBox(kNoStoredSetting, "Info", vcl::MB_OK, vcl::IDOK);
        }
        // Decides whether the hand-over tries to read the stored setting at all, so it has to be
        // set before connecting.
        program->ConnectWindow().CheckBox1->SetChecked(c.ticked);
        // A reference, not a copy: it is bound before the connect but read after it, when the
        // session holds the description of the identified device.
        const auto& description = program->Session().Description();
        // The description is known only after the identification: spoil the words of
        // the model it names (the sample's, as the simulator's identity names it).
        settingmodel::DeviceDescription sample;
        ASSERT_EQ(settingmodel::LoadDescriptionForFirmware(sample, Processor().Identity().FirmwareIdText(), dir.Path())
                      .result,
                  settingmodel::DescriptionLoadResult::Loaded);
        const auto trace = testsupport::DefaultSettingTrace(sample, "CORVA.VQ1");
        // Done before the connect, so correct words afterwards can only come from the hand-over
        // itself.
        SpoilWords(trace);
        ConnectAndHandOver();
        // Has to be looked at before the wait below, which ends only when the transfer is over.
        EXPECT_TRUE(program->Session().Transfer().TransferPending()) << "no long-transfer display";
        WaitUntilTheTransferIsOver();
        // Compares the trace made from the sample with one made from the session's description. A
        // different length would mean the device was identified as another model and the wrong
        // words had been spoiled.
        EXPECT_EQ(testsupport::DefaultSettingTrace(description, "CORVA.VQ1").size(), trace.size());
        EXPECT_TRUE(testsupport::HoldsWhatTheTraceLeaves(Processor().Memories(), trace));
        EXPECT_TRUE(Panel().isVisible());
        EXPECT_FALSE(program->ConnectWindow().isVisible());
    }
}

// A usable stored setting is read back, shown, and not sent again.
TEST_F(MainCommandsTest, AStoredSettingIsReadBackShownAndNotSentAgain)
{
    Start();
    // Changed in the fields, so that nothing is queued before the connect.
    settingmodel::SettingFields& fields = Model().MutableFields();
    // A copy of the untouched fields, needed to put the model back once the stored image has been
    // made from the changed ones.
    const settingmodel::SettingFields initial = fields;
    fields.delay[0] = 123;
    fields.gain[0] = -20;
    // The image is encoded from the model, so this must stand between changing the fields and
    // restoring them.
    sim::WriteSettingImage(Processor().Memories(), SettingBytes());
    // With the old values back in the model, 123 and -20 can only reappear by being read from the
    // processor.
    fields = initial;
    // Drops whatever was logged so far, so the frames examined below belong to the hand-over.
    Processor().ClearFrameLog();
    ConnectAndHandOver();
    // The crossover writes of the hand-over may still be queued; the frame log is complete only
    // once they are out.
    WaitUntilTheRingIsEmpty();
    EXPECT_TRUE(program->Session().IsStoredSettingLoaded());
    EXPECT_EQ(Model().GetDelay(0), 123);
    EXPECT_EQ(Model().GetChannelGain(0), -20);
    EXPECT_EQ(Panel().Kit.GetSliderValue(Panel().Delay.DelaySlider), 123) << "the delay slider";
    // The hand-over re-applies the crossover types (which may go out), but no whole
    // setting: that would write every channel's gain.
    for (const auto& frame : Processor().FramesWithOpcode(uint8_t(devicelink::LinkOpcode::WriteDsp))) {
        // 42, length, complement, 01, then 3, chip, 1, address high, address low, data.
        const uint16_t address = uint16_t(frame.bytes[7] << 8 | frame.bytes[8]);
        // With bytes[7] 0x01 and bytes[8] 0x20 the frame went to word 0x0120; that address must
        // not be the gain word of a single channel.
        for (int c = 0; c < Model().LoopChannelCount(); ++c)
            EXPECT_NE(address, Model().Description().GetGainAddress(c).WordAddress())
                << "the gain of channel " << c << " went out: " << sim::FormatFrameRecord(frame);
    }
}

// ---- Store

TEST_F(MainCommandsTest, StoreThenAFreshConnectReadsTheSameSettingBack)
{
    Start("LUMIK");
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    // The argument orders differ: SetDelay takes the value first and then the channel,
    // SetEqBandGainLinked the band first and then the gain. The edits make the stored setting
    // differ from the one a fresh program starts with.
    Model().SetDelay(77, 1);
    Model().SetChannelGainLinked(-9);
    Model().SetEqBandGainLinked(3, -4);
    // Taken before Store, so it also shows that storing does not alter what is written.
    const std::vector<uint8_t> stored = SettingBytes();
    Panel().StoreSettingToDevice();
    EXPECT_TRUE(program->Session().Transfer().TransferPending()) << "Store shows no progress";
    WaitUntilTheTransferIsOver();
    // Store leaves the encoded setting in out.tmp in the working folder; the test of the refused
    // Store uses the absence of this file as its sign.
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "out.tmp"), stored);

    RestartProgram();
    // Guards the comparison at the end: if the restarted program already held these bytes, reading
    // them back would prove nothing.
    EXPECT_NE(SettingBytes(), stored);
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    EXPECT_TRUE(program->Session().IsStoredSettingLoaded());
    // Compared with == inside EXPECT_TRUE so that a failure prints the first differing offset
    // instead of two whole byte lists.
    EXPECT_TRUE(SettingBytes() == stored) << FirstDifference(SettingBytes(), stored);
}

// Store must be refused as long as a transfer is shown: the user gets the wait box, nothing is
// queued, no EEPROM frame goes out and no out.tmp appears.
TEST_F(MainCommandsTest, StoreWhileASlotLoadIsStillTransferringStoresNothing)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), dir / "a.vqp").saved);
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, InDir("a.vqp"));
    Panel().LoadMemorySlotFile(Panel().MemorySlotButtons[0]);
    // The refusal exists only while a transfer is pending, so the test stops here if the slot load
    // has already finished.
    ASSERT_TRUE(program->Session().Transfer().TransferPending());
    // The worker is still sending the slot: the model is touched only under the port's lock.
    backend->WithModel([](sim::ProcessorModel& model) { model.ClearFrameLog(); });
    // The worker keeps emptying the ring while the test runs, so the level may fall at any moment
    // but must not rise. That is why the check after Store is "at most" and not "equal".
    const size_t fill = program->Session().Transfer().FillLevel();
    dialogs.ExpectBox(kWaitText, "Info", vcl::MB_OK, vcl::IDOK);
    Panel().StoreSettingToDevice();
    EXPECT_LE(program->Session().Transfer().FillLevel(), fill) << "Store queued something";
    WaitUntilTheTransferIsOver();
    // Counted after the transfer is over, so that EEPROM writes queued behind the slot's setting
    // would have been seen too.
    EXPECT_EQ(EepromWritesSeen(), 0u);
    EXPECT_FALSE(fs::exists(dir / "out.tmp"));
}

// ---- Save

TEST_F(MainCommandsTest, SaveAppendsTheExtensionAndWritesTheSetting)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    // Makes the setting differ from the one handed over, so the file has to contain the current
    // edit.
    Model().SetDelay(42, 2);
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"mix", "mix.vqp"}, {"other.vqp", "other.vqp"}};
    // "mix" gains the extension and becomes mix.vqp, while "other.vqp" already has it and stays as
    // typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, InDir(c.typed));
        EXPECT_TRUE(Panel().SaveSettingAs());
        EXPECT_EQ(testsupport::ReadFileBytes(dir / c.written), SettingBytes());
    }
    // A doubled extension would leave this file behind.
    EXPECT_FALSE(fs::exists(dir / "other.vqp.vqp"));
}

// A cancelled dialog is scripted as std::nullopt. The slot load beforehand gives the dialog a file
// name to start with, and cancelling must not take that name as an answer and write over the
// slot's file.
TEST_F(MainCommandsTest, ACancelledSaveWritesNothingAlsoWhenPresetWithTheSlotFile)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), dir / "slot.vqp").saved);
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, InDir("slot.vqp"));
    Panel().LoadMemorySlotFile(Panel().MemorySlotButtons[1]);
    WaitUntilTheTransferIsOver();
    // Listed only after slot.vqp exists and the load has finished, so any difference later comes
    // from the cancelled save.
    const auto before = testsupport::RegularFilesIn(dir.Path());
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, std::nullopt);
    EXPECT_FALSE(Panel().SaveSettingAs());
    // back() is the most recent dialog, the Save one; the Open dialog of the slot load came before
    // it.
    EXPECT_EQ(dialogs.FileDialogs().back().fileName, InDir("slot.vqp")) << "not preset with the slot's file";
    EXPECT_EQ(testsupport::RegularFilesIn(dir.Path()), before);
}

// A save that fails is told and keeps the program running, also in the stop sequence.
TEST_F(MainCommandsTest, AFailedOrCancelledSaveInTheStopSequenceKeepsTheProgramRunning)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    // The folder does not exist, so the write must fail. The name is given without extension, as a
    // user would type it.
    const QString unwritable = InDir("no-such-folder/mix");
    // Provokes the same failure directly to learn the text the error box must carry. The path has
    // the extension because the panel appends it before saving.
    const std::string why =
        settingmodel::SaveSettingFile(program->SettingTarget(), dir / "no-such-folder/mix.vqp").problem;
    // An empty problem text would mean the save had worked, and the expected error box would never
    // come.
    ASSERT_NE(why, "");
    // One Close runs the whole sequence: the question, the file dialog and, after a failure, the
    // error box. The session must survive it, or the user's setting would be lost.
    dialogs.ExpectBox("Would you like to save your setting ?", "Reminder", vcl::MB_YESNOCANCEL, vcl::IDYES);
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, unwritable);
    dialogs.ExpectBox("The setting could not be saved:\n" + QString::fromStdString(why), "Error", vcl::MB_OK,
                      vcl::IDOK);
    Panel().Close();
    EXPECT_FALSE(program->Session().Ended());

    // The second attempt asks again from the start. Cancelling the file dialog is not an error, so
    // no further box is expected, but it stops the closing just as a failure does.
    dialogs.ExpectBox("Would you like to save your setting ?", "Reminder", vcl::MB_YESNOCANCEL, vcl::IDYES);
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, std::nullopt);
    Panel().Close();
    EXPECT_FALSE(program->Session().Ended());
    EXPECT_TRUE(Panel().isVisible());

    // Only a save that succeeds lets the same answer, Yes, end the session.
    dialogs.ExpectBox("Would you like to save your setting ?", "Reminder", vcl::MB_YESNOCANCEL, vcl::IDYES);
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, InDir("last"));
    Panel().Close();
    EXPECT_TRUE(program->Session().Ended());
    EXPECT_TRUE(fs::exists(dir / "last.vqp"));
}

// ---- memory slots

// Saved with the Save command, chosen with the slot's right click, recalled with its
// left click: the setting comes back and the processor holds it.
TEST_F(MainCommandsTest, AMemorySlotRoundTrip)
{
    Start("ORVEL");
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    Model().SetDelay(61, 2);
    Model().SetEqBandGainLinked(7, 5);
    // The reference for both recalls below, taken while the edits are in the model.
    const std::vector<uint8_t> saved = SettingBytes();
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, InDir("mix"));
    ASSERT_TRUE(Panel().SaveSettingAs());
    // Records the writes that loading this file causes, using the description and firmware name of
    // the connected model so that the addresses are those of the simulated device.
    const auto trace =
        testsupport::SettingFileTrace(Model().Description(), Model().FirmwareFileName(), dir / "mix.vqp");

    // Moves the same delay and band away from the saved values, so that the recall has something
    // to undo.
    Model().SetDelay(5, 2);
    Model().SetEqBandGainLinked(7, -3);
    // Without this wait the writes of the two changes could arrive after the spoiling and replace
    // the filler with plausible values.
    WaitUntilTheRingIsEmpty();
    SpoilWords(trace);
    const int slot2 = Panel().MemorySlotButtons[1];
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, InDir("mix.vqp"));
    // The model and the panel are already changed when the call returns; only the processor lags
    // behind. The checks on bytes, selection and caption therefore come before the wait, and the
    // one on the memories after it.
    Panel().LoadMemorySlotFile(slot2);
    EXPECT_TRUE(SettingBytes() == saved) << FirstDifference(SettingBytes(), saved);
    // Slots count from 0, so the second button is slot 1.
    EXPECT_EQ(Panel().GetSelectedSlot(), 1);
    EXPECT_EQ(Panel().Kit.GetButtonState(slot2), 1);
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().MemorySlotButtons[0]), 0);
    EXPECT_EQ(Panel().Kit.Button(slot2).CaptionLabel->Caption(), "mix.vqp");
    // The slot keeps the full path, while its button shows only the file name.
    EXPECT_EQ(program->MemorySlots().GetSlotFile(1), (dir / "mix.vqp").string());
    WaitUntilTheTransferIsOver();
    EXPECT_TRUE(testsupport::HoldsWhatTheTraceLeaves(Processor().Memories(), trace));

    // The left click recalls it again after another change.
    Model().SetDelay(9, 2);
    // No Open dialog is scripted here: the slot already knows its file and loads it directly.
    Panel().SelectMemorySlot(slot2);
    EXPECT_TRUE(SettingBytes() == saved) << FirstDifference(SettingBytes(), saved);
    WaitUntilTheTransferIsOver();
    EXPECT_TRUE(testsupport::HoldsWhatTheTraceLeaves(Processor().Memories(), trace));
}

// The slot stores a path and not the setting itself, so a recall depends on the file still being
// there. When it is gone, the button must not stay lit, because the panel would then claim a
// setting that was not loaded.
TEST_F(MainCommandsTest, ASlotWhoseFileIsGoneIsDeselectedAndSendsNothing)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), dir / "gone.vqp").saved);
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, InDir("gone.vqp"));
    Panel().LoadMemorySlotFile(Panel().MemorySlotButtons[0]);
    WaitUntilTheTransferIsOver();
    // The slot must be selected at first, or finding it deselected below would say nothing.
    ASSERT_EQ(Panel().GetSelectedSlot(), 0);
    fs::remove(dir / "gone.vqp");
    // The load above wrote to the DSP; clearing the log lets the count below start from zero.
    Processor().ClearFrameLog();
    Panel().SelectMemorySlot(Panel().MemorySlotButtons[0]);
    // -1 stands for no selected slot.
    EXPECT_EQ(Panel().GetSelectedSlot(), -1);
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().MemorySlotButtons[0]), 0);
    EXPECT_FALSE(program->Session().Transfer().TransferPending());
    WaitUntilTheRingIsEmpty();
    EXPECT_EQ(DspWritesSeen(), 0u);
}

// A file chosen for a slot that is no setting file (empty, cut short, a description
// file, rubbish) is refused with a message and changes nothing: not the model, not
// the slot, not the processor.
TEST_F(MainCommandsTest, AHostileOrShortFileChosenForASlotIsRefusedAndChangesNothing)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), dir / "good.vqp").saved);
    std::vector<uint8_t> cut = testsupport::ReadFileBytes(dir / "good.vqp");
    // Starts like a real setting file but ends early, so the reader has to notice the missing rest
    // and not only a bad beginning.
    cut.resize(2000);
    std::vector<uint8_t> rubbish(2954);
    // A fixed pattern, the same in every run: it begins 11, 48, 85, and at i = 7 the value 270
    // wraps to 14 in a byte.
    for (size_t i = 0; i < rubbish.size(); ++i)
        rubbish[i] = uint8_t(i * 37 + 11);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty.vqp", {}},
                 {"cut.vqp", cut},
                 {"rubbish.vqp", rubbish},
                 {"A6.ZEL", testsupport::ReadFileBytes(dir / "A6.ZEL")}};
    // Gives the model a value that good.vqp does not have, so even a partly applied load would
    // show in the bytes.
    Model().SetDelay(33, 0);
    WaitUntilTheRingIsEmpty();
    const std::vector<uint8_t> before = SettingBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        // The .vqp files are made here; A6.ZEL is already in the folder and is offered as it is.
        if (fs::path(c.name).extension() == ".vqp")
            testsupport::WriteFileBytes(path, c.bytes);
        // Asks the file reader for its own reason, so the test fixes the frame of the message and
        // that the reason is passed on, not the wording of each reason.
        const std::string why = settingmodel::ReadSettingFile(path).outcome.problem;
        Processor().ClearFrameLog();
        dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, QString::fromStdString(path.string()));
        dialogs.ExpectBox("This file can not be loaded:\n" + QString::fromStdString(why), "Info", vcl::MB_OK,
                          vcl::IDOK);
        Panel().LoadMemorySlotFile(Panel().MemorySlotButtons[0]);
        EXPECT_TRUE(SettingBytes() == before) << FirstDifference(SettingBytes(), before);
        // "No File" marks a slot without a file. Each case uses slot 0 again, which stays empty
        // only because every earlier file was refused too.
        EXPECT_EQ(program->MemorySlots().GetSlotFile(0), "No File");
        EXPECT_EQ(Panel().Kit.Button(Panel().MemorySlotButtons[0]).CaptionLabel->Caption(), "No File");
        EXPECT_EQ(Panel().GetSelectedSlot(), -1);
        EXPECT_FALSE(program->Session().Transfer().TransferPending());
        WaitUntilTheRingIsEmpty();
        EXPECT_EQ(DspWritesSeen(), 0u) << "something was sent";
    }
}

// ---- SD-card export

TEST_F(MainCommandsTest, TheExportWritesOneFilePerBankWithTheChosenFiltersExtension)
{
    // The second bank's extension is the chosen one plus two: filter 2 gives .ks2 and .ks4, filter
    // 1 gives .ks1 and .ks3. KV20 yields a single file.
    const struct {
        const char* model;
        int filterIndex;
        std::vector<std::string> files;
    } cases[] = {{"LUMIK", 2, {"card.ks2", "card.ks4"}},
                 {"LUMIK", 1, {"card.ks1", "card.ks3"}},
                 {"KV20", 1, {"card.ks1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " with filter " + std::to_string(c.filterIndex));
        Start(c.model);
        // Both banks are filled for every model, so the single file of KV20 follows from the model
        // and not from missing data.
        sim::WriteBank(Processor().Memories(), sim::Eeprom::Program1, 0, '1', {{0x0100, {1, 2, 3, 4, 5, 6, 7, 8}}});
        sim::WriteBank(Processor().Memories(), sim::Eeprom::Program1, 1, '3', {{0x0200, {9, 10, 11}}});
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
        // Removes the exports of an earlier case; card.ks2 and card.ks4 of the first could
        // otherwise be counted as results of the second.
        for (const auto& file : testsupport::RegularFilesIn(dir.Path()))
            if (file.extension().string().starts_with(".ks"))
                fs::remove(file);
        // The name is typed without extension, so the one written can only come from the filter
        // index.
        dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSdFilter, InDir("card"), c.filterIndex);
        // Told once, before the first bank.
        dialogs.ExpectBox(" The download will take some time. Please wait !", "KS1 file download", vcl::MB_OK,
                          vcl::IDOK);
        Panel().ExportSdCardFile();
        std::vector<std::string> written;
        for (const auto& file : testsupport::RegularFilesIn(dir.Path()))
            if (file.extension().string().starts_with(".ks"))
                written.push_back(file.filename().string());
        // The comparison includes the order, so it relies on the folder listing giving the names
        // in ascending order.
        EXPECT_EQ(written, c.files);
        // Timer4 drives the level meter, and it has to be running again once the export is done.
        EXPECT_TRUE(Panel().Timer4.Enabled()) << "the level meter stays stopped";
        EXPECT_TRUE(Panel().isVisible());
    }
}

// The cancelled path needs its own check of Timer4, because it leaves the command before any file
// is written. No information box is scripted, since no download begins.
TEST_F(MainCommandsTest, ACancelledExportWritesNothingAndRestartsTheLevelMeter)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    const auto before = testsupport::RegularFilesIn(dir.Path());
    Processor().ClearFrameLog();
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSdFilter, std::nullopt);
    Panel().ExportSdCardFile();
    EXPECT_EQ(testsupport::RegularFilesIn(dir.Path()), before);
    EXPECT_TRUE(Panel().Timer4.Enabled());
    WaitUntilTheRingIsEmpty();
    EXPECT_EQ(DspWritesSeen(), 0u);
}

// ---- level meter

// The bar follows the simulator's level word, lowered by the model's level offset.
TEST_F(MainCommandsTest, TheLevelBarFollowsTheProcessorsLevelWord)
{
    // The same level 127 gives 141, 142 or 151 lines because the models' offsets differ. Level 10
    // on ORVEL expects 0: a level the offset brings down to nothing shows an empty bar, not a
    // negative one.
    const struct {
        const char* model;
        uint8_t level;
        int lines;
    } cases[] = {{"ORVEL", 127, 141}, {"LUMIK", 127, 142}, {"ORVEL", 100, 106}, {"ORVEL", 10, 0}, {"KV20", 127, 151}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " at level " + std::to_string(c.level));
        Start(c.model);
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
        const auto& description = Model().Description();
        const settingmodel::DspAddress selector = description.GetLevelMeterSelectorAddress();
        const settingmodel::DspAddress meter = description.GetLevelMeterAddress(0);
        ASSERT_TRUE(meter.Exists());
        // Not every description has a selector word; the simulator is told about it only where one
        // exists.
        if (selector.Exists())
            Processor().SetLevelSelector(selector.block, selector.WordAddress(), description.GetChannelCount());
        Processor().SetLevelWord(meter.block, meter.WordAddress());
        Processor().SetAllLevels(c.level);
        // The bar is still empty although the levels are set, as the panel has not yet read them.
        EXPECT_EQ(Panel().Kit.Bar().Value.load(), 0);
        // One tick queues the read; the answer arrives on the worker; the next tick draws it.
        Advance(200);
        // The reply is delivered by the worker, so the bar is compared only after the queued read
        // has been answered.
        WaitUntilTheRingIsEmpty();
        EXPECT_EQ(Panel().Kit.Bar().Value.load(), c.lines);
        // Lets the meter run on after the first reading, to show that drawing a value does not
        // stop its timer.
        Advance(200);
        EXPECT_TRUE(Panel().Timer4.Enabled());
    }
}

// ---- windows

TEST_F(MainCommandsTest, DeviceConfigurationOpensTheWindowOfTheModel)
{
    // Exactly one of the two windows may open: KV20 leads to the options window, CORVA to the
    // device configuration window.
    const struct {
        const char* model;
        bool deviceConfigWindow;
    } cases[] = {{"KV20", false}, {"CORVA", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Start(c.model);
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
        Panel().ShowDeviceConfiguration(panels::NoWidget);
        EXPECT_EQ(program->DeviceConfigWindow().isVisible(), c.deviceConfigWindow);
        EXPECT_EQ(program->OptionsWindow().isVisible(), !c.deviceConfigWindow);
        EXPECT_TRUE(Panel().isVisible());
    }
}

// ---- keys

void TypeKeys(QWidget& form, const std::vector<Qt::Key>& keys)
{
    // Each key is released before the next is pressed. The panel acts on the release, so a press
    // alone would have no effect on the selection or the sliders.
    for (Qt::Key key : keys) {
        vcl::testing::KeyPress(form, key);
        vcl::testing::KeyRelease(form, key);
    }
}

// A hidden sequence counts only when its keys follow each other without another key between them.
// The first sequence works as a switch, the second opens the expert window.
TEST_F(MainCommandsTest, TheHiddenSequencesShowTheirBoxAndWindow)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    const std::vector<Qt::Key> kev17{Qt::Key_K, Qt::Key_E, Qt::Key_V, Qt::Key_1, Qt::Key_7};
    // Typed twice on purpose: the first time starts the sweep's timer and the second time stops
    // it, while the box comes up both times.
    for (int time = 1; time <= 2; ++time) {
        dialogs.ExpectBox("Who are you ? Best regards, Tobin", "Info", vcl::MB_OK, vcl::IDOK);
        TypeKeys(Panel(), kev17);
        EXPECT_EQ(program->SweepWindow().Timer1.Enabled(), time == 1) << "the sweep after time " << time;
    }
    // The Left key in the middle breaks the sequence, so the window must stay closed. Typing it
    // whole right afterwards must work, which shows that the broken attempt leaves nothing behind.
    TypeKeys(Panel(), {Qt::Key_M, Qt::Key_R, Qt::Key_Left, Qt::Key_Q, Qt::Key_5, Qt::Key_8});
    EXPECT_FALSE(program->ExpertWindow().isVisible());
    TypeKeys(Panel(), {Qt::Key_M, Qt::Key_R, Qt::Key_Q, Qt::Key_5, Qt::Key_8});
    EXPECT_TRUE(program->ExpertWindow().isVisible());
}

// Left and Right walk the keyboard selection over the equaliser bands a channel has;
// Up and Down step the selected band.
TEST_F(MainCommandsTest, TheArrowKeysWalkTheBandsAndStepTheSelectedOne)
{
    Start("CORVA");
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    panels::TForm2& panel = Panel();
    const int first = panel.Equaliser.FirstBandSlider;
    for (bool subwoofer : {false, true}) {
        SCOPED_TRACE(subwoofer ? "subwoofer channel" : "ordinary channel");
        // The flag changes how many bands the channel has: 30 for an ordinary channel, so the last
        // is first + 29, and 13 for a subwoofer, so the last is first + 12.
        Model().SetSubwooferChannel(Model().GetSelectedChannel(), subwoofer ? 1 : 0);
        panel.Kit.MoveKeyboardSelection(first);
        // Forty steps are more than either band count, so the selection has to stop at the last
        // band and neither wrap round nor run on to another slider.
        for (int i = 0; i < 40; ++i)
            TypeKeys(panel, {Qt::Key_Right});
        EXPECT_EQ(panel.Kit.KeyboardSelectedSlider(), first + (subwoofer ? 12 : 29));
        for (int i = 0; i < 5; ++i)
            TypeKeys(panel, {Qt::Key_Left});
        // Five steps back from the end: 29 - 5 = 24 for the ordinary channel and 12 - 5 = 7 for
        // the subwoofer.
        EXPECT_EQ(panel.Kit.KeyboardSelectedSlider(), first + (subwoofer ? 7 : 24));
    }
    // Back to an ordinary channel. The selection still stands on first + 7 from the subwoofer
    // round, a band both kinds of channel have.
    Model().SetSubwooferChannel(Model().GetSelectedChannel(), 0);
    const int band = panel.Kit.KeyboardSelectedSlider();
    const int value = panel.Kit.GetSliderValue(band);
    // The slider's value grows downwards: Down gives value + 1, and two Up steps from there give
    // value - 1.
    TypeKeys(panel, {Qt::Key_Down});
    EXPECT_EQ(panel.Kit.GetSliderValue(band), value + 1);
    TypeKeys(panel, {Qt::Key_Up, Qt::Key_Up});
    EXPECT_EQ(panel.Kit.GetSliderValue(band), value - 1);
}

// A key held down repeats as presses and releases; only the real release counts, so
// a held arrow steps once and queues one step's writes.
TEST_F(MainCommandsTest, AHeldArrowKeyStepsOnceAtItsRelease)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    panels::TForm2& panel = Panel();
    const int slider = panel.Crossovers.HighPassFreqSlider;
    panel.Kit.MoveKeyboardSelection(slider);
    const int value = panel.Kit.GetSliderValue(slider);
    vcl::testing::KeyPress(panel, Qt::Key_Right);
    // The last argument marks the events as automatic repeats. They come as a release followed by
    // a press, so a panel that counted every release would make 200 steps here.
    for (int i = 0; i < 200; ++i) {
        vcl::testing::KeyRelease(panel, Qt::Key_Right, {}, Qt::NoModifier, true);
        vcl::testing::KeyPress(panel, Qt::Key_Right, {}, Qt::NoModifier, true);
    }
    EXPECT_EQ(panel.Kit.GetSliderValue(slider), value);
    // Checked while the key is still down; each wrongly counted repeat would have queued filter
    // writes for the processor.
    EXPECT_EQ(program->Session().Transfer().FillLevel(), 0u) << "the held key queued writes";
    // The only release without the repeat mark, and so the one that makes the step.
    vcl::testing::KeyRelease(panel, Qt::Key_Right);
    EXPECT_EQ(panel.Kit.GetSliderValue(slider), value + 1);
}

// ---- Reset and the slot captions

TEST_F(MainCommandsTest, TheResetButtonSendsTheWholeDefaultSettingWithTheProgressDisplay)
{
    Start("KV22");
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    // Built from the description and firmware name, not from the model's current values, so it
    // describes the default setting whatever is edited afterwards.
    const auto trace = testsupport::DefaultSettingTrace(Model().Description(), Model().FirmwareFileName());
    Model().SetDelay(200, 0);
    Model().SetEqBandGainLinked(4, 6);
    // The edits must be out before the words are spoiled, or they would overwrite part of the
    // filler.
    WaitUntilTheRingIsEmpty();
    SpoilWords(trace);
    ClickPanelButton(Panel().ResetButton);
    EXPECT_TRUE(program->Session().Transfer().TransferPending()) << "no long-transfer display";
    // Model and slider are at the default as soon as the click returns; only the processor needs
    // the wait below.
    EXPECT_EQ(Model().GetDelay(0), 0);
    EXPECT_EQ(Panel().Kit.GetSliderValue(Panel().Delay.DelaySlider), 0) << "the panel shows the old delay";
    WaitUntilTheTransferIsOver();
    EXPECT_TRUE(testsupport::HoldsWhatTheTraceLeaves(Processor().Memories(), trace));
}

// The bypass flag is no part of the setting, so the whole-setting send leaves it alone:
// Reset turns the button off, and the equaliser in the model and the processor with it.
TEST_F(MainCommandsTest, ResetAfterTheEqBypassPutsTheEqualiserBackEverywhere)
{
    Start("KV22");
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    const settingmodel::DspAddress word = Model().Description().GetEqBypassWordAddress();
    ASSERT_TRUE(word.Exists()) << "the sample has no equaliser bypass word";
    // Empties the ring before each read, so the value belongs to the last click and not to the one
    // before.
    auto processorWord = [&] {
        WaitUntilTheRingIsEmpty();
        return Processor().Memories().ReadDsp(word.block, word.WordAddress(), 4);
    };
    // The word's content with the equaliser in the signal path. It is remembered from the device,
    // so the test needs no fixed value for it.
    const std::vector<uint8_t> through = processorWord();
    ClickPanelButton(Panel().EqBypassButton);
    // Both the model and the processor must really be in bypass first, otherwise the equality
    // after Reset would hold without Reset doing anything.
    ASSERT_EQ(Model().GetEqBypass(), 1);
    ASSERT_NE(processorWord(), through) << "the bypass click sent nothing";

    ClickPanelButton(Panel().ResetButton);
    WaitUntilTheTransferIsOver();
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().EqBypassButton), 0);
    EXPECT_EQ(Model().GetEqBypass(), 0) << "the curve would still leave the equaliser out";
    EXPECT_EQ(processorWord(), through) << "the processor still bypasses the equaliser";
}

// "Self define" disables the slope slider; Reset brings back the default type and with
// it the slope slider and its limits, as choosing that type does.
TEST_F(MainCommandsTest, ResetAfterSelfDefineEnablesTheSlopeSliderWithTheDefaultTypesLimits)
{
    Start("KV22");
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    panels::TForm2& panel = Panel();
    struct Row {
        const char* what;
        int typeSlider, slopeSlider, qSlider;
        // The action the panel runs for this type slider. It takes the slider's number, so the new
        // value has to be in the kit before the call.
        void (panels::TForm2::*typeAction)(int);
    };
    const Row rows[] = {
        {"high pass", panel.Crossovers.HighPassTypeSlider, panel.Crossovers.HighPassSlopeSlider, panel.Crossovers.HighPassQSlider,
         &panels::TForm2::HighPassTypeAction},
        {"low pass", panel.Crossovers.LowPassTypeSlider, panel.Crossovers.LowPassSlopeSlider, panel.Crossovers.LowPassQSlider,
         &panels::TForm2::LowPassTypeAction},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(panel.Kit.GetSliderValue(row.typeSlider), settingmodel::kButterworth);
        // Recorded while the default type is active; the same limit must return after Reset.
        const int butterworthMaximum = panel.Kit.GetSliderMax(row.slopeSlider);
        panel.Kit.SetSliderValue(row.typeSlider, settingmodel::kSelfDefine);
        (panel.*row.typeAction)(row.typeSlider);
        // Confirms the state Reset has to undo; with the slider still enabled the checks below
        // would pass for nothing.
        ASSERT_TRUE(panel.Kit.Slider(row.slopeSlider).Disabled) << "Self define leaves the slope enabled";

        ClickPanelButton(panel.ResetButton);
        WaitUntilTheTransferIsOver();
        EXPECT_EQ(panel.Kit.GetSliderValue(row.typeSlider), settingmodel::kButterworth);
        EXPECT_FALSE(panel.Kit.Slider(row.slopeSlider).Disabled) << "the slope slider stays disabled";
        EXPECT_EQ(panel.Kit.GetSliderMax(row.slopeSlider), butterworthMaximum);
        // Butterworth has no use for the Q slider, so Reset has to disable it while it enables the
        // slope slider.
        EXPECT_TRUE(panel.Kit.Slider(row.qSlider).Disabled) << "the Q slider is still enabled";
    }
}

// After Reset or a slot load the link buttons, the link mask and the selected channel
// agree: the links are gone, the selected channel stays, and a volume step changes
// exactly the channels whose link buttons are lit, in the model and in the processor.
TEST_F(MainCommandsTest, AfterResetOrASlotLoadAnEditChangesExactlyTheChannelsWhoseLinksAreLit)
{
    // The three ways to replace the whole setting. The last one goes through the configuration
    // panel, but the main panel's buttons have to follow it as well.
    enum class Command { MainReset, MainSlot, ConfigSlot };
    const struct {
        const char* name;
        const char* model;
        Command command;
        int selected;
        int linked; // a link button lit besides the selected channel's, or -1
    } cases[] = {
        {"Reset, Rear Left selected", "KV20", Command::MainReset, 2, -1},
        {"slot, Rear Right selected", "KV20", Command::MainSlot, 3, -1},
        {"Reset, channel 1 selected and 4 linked", "KV20", Command::MainReset, 1, 4},
        {"slot, channel 0 selected and 2 linked", "KV20", Command::MainSlot, 0, 2},
        {"Reset, channel 3 selected", "CORVA", Command::MainReset, 3, -1},
        {"configuration panel's slot, channel 4 selected and 1 linked", "CORVA", Command::ConfigSlot, 4, 1},
    };
    // Each Down lowers the volume by one, so five take a gain of 0 to -5.
    const std::vector<Qt::Key> fiveDown(5, Qt::Key_Down);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.model);
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
        panels::TForm2& panel = Panel();
        // Saved straight after the hand-over and before any click, so the file carries no edits of
        // this test.
        ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), dir / "flat.vqp").saved);
        // Gives the slot its file without a dialog, so a plain left click can load it later.
        program->MemorySlots().SetSlotFile(0, (dir / "flat.vqp").string());
        // The channel buttons are numbered in a row, as are the link buttons, so the channel
        // number is the offset from the first.
        ClickPanelButton(panel.FirstChannelButton + c.selected);
        if (c.linked >= 0)
            ClickPanelButton(panel.FirstLinkButton + c.linked);
        switch (c.command) {
        case Command::MainReset: ClickPanelButton(panel.ResetButton); break;
        case Command::MainSlot: ClickPanelButton(panel.MemorySlotButtons[0]); break;
        case Command::ConfigSlot:
            // The configuration panel has to be in front before one of its buttons can be clicked
            // like a user would.
            program->ConfigPanel().BringToFront();
            ClickKitButton(program->ConfigPanel(), program->ConfigPanel().Kit, program->ConfigPanel().SlotButton(0));
            break;
        }
        WaitUntilTheTransferIsOver();

        // The channel buttons end where the link buttons begin. The difference limits the loop, so
        // that FirstChannelButton + ch never reaches a link button on a model with more channels
        // than buttons.
        const int channels = std::min(Model().LoopChannelCount(), panel.FirstLinkButton - panel.FirstChannelButton);
        ASSERT_EQ(Model().GetSelectedChannel(), c.selected);
        std::vector<int> lit;
        for (int ch = 0; ch < channels; ++ch) {
            EXPECT_EQ(panel.Kit.GetButtonState(panel.FirstChannelButton + ch), ch == c.selected ? 1 : 0)
                << "channel button " << ch;
            if (panel.Kit.GetButtonState(panel.FirstLinkButton + ch) != 0)
                lit.push_back(ch);
        }
        // With channel 1 selected and 4 linked, the list must be just {1}: the selected channel
        // keeps its own link and the added one is gone.
        EXPECT_EQ(lit, std::vector<int>{c.selected}) << "the lit link buttons";

        // The gains after the command, for the channels that the volume step must leave alone.
        std::vector<int32_t> before;
        for (int ch = 0; ch < channels; ++ch)
            before.push_back(Model().GetChannelGain(ch));
        // The arrow keys act on the slider selected for the keyboard, so the volume slider has to
        // be chosen before typing.
        panel.Kit.MoveKeyboardSelection(panel.Volume.VolumeSlider);
        TypeKeys(panel, fiveDown);
        for (int ch = 0; ch < channels; ++ch) {
            const bool isLit = std::find(lit.begin(), lit.end(), ch) != lit.end();
            // The -5 is an absolute value and assumes that the command left the lit channels at
            // gain 0. Unlit channels must keep what they had.
            EXPECT_EQ(Model().GetChannelGain(ch), isLit ? -5 : before[size_t(ch)]) << "the gain of channel " << ch;
        }
        WaitUntilTheRingIsEmpty();
        const auto gains = [](settingmodel::SettingModel& m) { m.SendAllGains(); };
        // A model that is right while its writes went to other channels would pass the loop above;
        // this compares the gain words in the simulator as well.
        for (const auto& write : testsupport::WritesOfChange(Model(), gains))
            EXPECT_EQ(Processor().Memories().ReadDsp(write.chip, write.address, write.bytes.size()), write.bytes)
                << "the processor's gain word differs from the model's: " << write.ToString();
    }
}

// A model without output roles (no configuration panel) has the subwoofer channel that
// Reset made; a setting edited there, saved and loaded through a slot comes back to the
// same screen, the same file and the same words in the processor.
TEST_F(MainCommandsTest, ASettingOfAModelWithoutRolesLoadsBackToTheSameScreenAndWords)
{
    // Without a stored setting to read, the model starts from Reset's defaults, the
    // output roles untouched.
    for (bool blankImage : {false, true}) {
        SCOPED_TRACE(blankImage ? "no stored setting" : "\"Read DSP Setting\" not ticked");
        Start("KV20");
        if (blankImage) {
            Processor().Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
            dialogs.ExpectBox(kNoStoredSetting, "Info", vcl::MB_OK, vcl::IDOK);
        }
        // Ticked only together with the blank image, so neither round finds a stored setting to
        // start from.
        program->ConnectWindow().CheckBox1->SetChecked(blankImage);
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
        panels::TForm2& panel = Panel();
        ASSERT_FALSE(Model().Description().HasDeviceConfiguration());
        // Starts from the state the user gets by Reset, which makes channel 4 the subwoofer on
        // this model.
        ClickPanelButton(panel.ResetButton);
        WaitUntilTheTransferIsOver();
        ClickPanelButton(panel.FirstChannelButton + 4);
        ASSERT_TRUE(Model().IsSubwooferChannel(4)) << "Reset makes channel 4 the subwoofer";
        // Each move goes through the slider's own action, so model, readouts and queued writes
        // change as they do for a user.
        MoveSlider(panel.Crossovers.HighPassFreqSlider, 80);
        MoveSlider(panel.Crossovers.HighPassSlopeSlider, 2);
        MoveSlider(panel.Delay.PhaseSlider, 4);
        MoveSlider(panel.Equaliser.FineFreqSlider, 45);
        ASSERT_EQ(Model().GetHighpassFrequency(4), 80);
        // The slope slider runs against the model's value: position 2 is stored as -2.
        ASSERT_EQ(Model().GetHighpassSlope(4), -2);
        ASSERT_EQ(Model().GetPhase(4), 4) << "90.0 degrees";
        // Screen and bytes are taken at the same moment, so both describe the edited setting that
        // the file must bring back.
        const std::vector<std::string> edited = Screen();
        const std::vector<uint8_t> bytes = SettingBytes();
        // Establishes that the edits reached the processor before anything is saved; a later
        // difference then comes from the load.
        ExpectProcessorHoldsTheWholeSetting("edited");

        dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, InDir("sub"));
        ASSERT_TRUE(panel.SaveSettingAs());
        dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, InDir("sub.vqp"));
        panel.LoadMemorySlotFile(panel.MemorySlotButtons[0]);
        WaitUntilTheTransferIsOver();
        ASSERT_EQ(panel.GetSelectedSlot(), 0);
        EXPECT_EQ(Screen(), edited);
        EXPECT_TRUE(SettingBytes() == bytes) << FirstDifference(SettingBytes(), bytes);
        // Loading must give the subwoofer role to channel 4 alone, neither dropping it nor
        // spreading it to another channel.
        for (int c = 0; c < settingmodel::kModelChannels; ++c)
            EXPECT_EQ(Model().IsSubwooferChannel(c), c == 4) << "channel " << c;
        EXPECT_EQ(Model().GetParametricHz(4), 1);
        ExpectProcessorHoldsTheWholeSetting("loaded");
    }
}

// While a slot's setting is still going out, the other slot is refused like Store.
TEST_F(MainCommandsTest, ASlotClickWhileATransferIsShownIsRefused)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), dir / "a.vqp").saved);
    // The second slot has a valid file, so the refusal can only be due to the running transfer.
    program->MemorySlots().SetSlotFile(1, (dir / "a.vqp").string());
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, InDir("a.vqp"));
    Panel().LoadMemorySlotFile(Panel().MemorySlotButtons[0]);
    // As with Store, the click has to come while the transfer is still shown.
    ASSERT_TRUE(program->Session().Transfer().TransferPending());
    dialogs.ExpectBox(kWaitText, "Info", vcl::MB_OK, vcl::IDOK);
    ClickPanelButton(Panel().MemorySlotButtons[1]);
    // The refused click leaves no slot selected, so not even the slot being sent counts as
    // selected any more.
    EXPECT_EQ(Panel().GetSelectedSlot(), -1);
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().MemorySlotButtons[1]), 0);
    WaitUntilTheTransferIsOver();
}

// The slot stores a full path, but its button has room only for the name. The blank in the file
// name must survive, and a slot without a file shows "No File".
TEST_F(MainCommandsTest, TheSlotButtonsShowTheNamePartOfTheirFiles)
{
    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    program->MemorySlots().SetSlotFile(0, (dir / "evening mix.vqp").string());
    // The captions are taken from the stored paths by this call, so it has to follow SetSlotFile.
    Panel().ShowSlotFileNames();
    EXPECT_EQ(Panel().Kit.Button(Panel().MemorySlotButtons[0]).CaptionLabel->Caption(), "evening mix.vqp");
    EXPECT_EQ(Panel().Kit.Button(Panel().MemorySlotButtons[1]).CaptionLabel->Caption(), "No File");
}

} // namespace
