/*
 * Puts the whole program and the simulated processor into a known state for the configuration
 * panel's tests, then compares what the processor holds with what the model would send. Open comes
 * first; RecordHooks afterwards swaps the panel's hooks and empties the records. Spoil overwrites
 * the words a sender covers, the test acts, and one of the two Expect methods reads the same
 * addresses back, so they must be given the same sender. Methods that touch processor memory drain
 * the ring first, since queued writes would otherwise land later.
 */
#include "ConfigPanelBench.h"

#include "settingmodel/testing/RecordingDspSink.h"
#include "support/WaitUntil.h"
#include "support/tonedesk/SettingSendTraces.h"

#include <chrono>

namespace configtest {

using testsupport::WritesOfChange;

void ConfigPanelBench::Open(const std::string& model)
{
    Start(model);
    ConnectAndHandOver();
    // The hand-over's own writes leave the ring here, so the reset below starts its whole send on
    // an empty one.
    WaitUntilTheRingIsEmpty();
    Model().ResetSettingModel();
    Model().SendAllSettings();
    Panel().RefreshConfigPanel();
    // A description such as KV20's leaves the panel unbuilt, and then there is no panel to bring
    // up.
    if (Panel().IsBuilt())
        Panel().BringToFront();
    app->ProcessMessages();
    WaitUntilTheRingIsEmpty();
    // A whole send at the hand-over may show the long-transfer display, which the worker
    // ends after some empty polls of its own; the slot buttons are refused until then.
    EXPECT_TRUE(testsupport::WaitUntil([this] { return !program->Session().Transfer().TransferPending(); },
                                       [this] { app->ProcessMessages(); }, std::chrono::seconds(20)))
        << "the long-transfer display did not end";
}

void ConfigPanelBench::RecordHooks()
{
    // Tests call this again after another Open in a loop, so the records of the previous case must
    // go before the new hooks can fill them.
    mainPanelNames.clear();
    alignPanelNames.clear();
    calls.clear();
    selectedSlot = -1;
    panels::ConfigPanelHooks hooks;
    hooks.setChannelButtonCaption = [this](int channel, const QString& name) { mainPanelNames[channel] = name; };
    hooks.setAlignChannelName = [this](int channel, const QString& name) { alignPanelNames[channel] = name; };
    // The closure keeps only the pointer, so the text must outlive the hooks; the string literals
    // passed below do.
    auto note = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
    hooks.updateMainPanel = note("UpdateMainPanel");
    hooks.applyLowPassType = note("ApplyLowPassType");
    hooks.applyHighPassType = note("ApplyHighPassType");
    hooks.resetSetting = note("ResetSetting");
    hooks.saveSettingAs = [this] {
        calls.push_back("SaveSettingAs");
        return true;
    };
    hooks.exportSdCardFile = note("ExportSdCardFile");
    hooks.storeSettingToDevice = note("StoreSettingToDevice");
    // Setter and getter share selectedSlot: the panel reads back its own choice, and a test can
    // play the main panel by assigning the member.
    hooks.setSelectedSlot = [this](int slot) {
        calls.push_back("SetSelectedSlot " + std::to_string(slot));
        selectedSlot = slot;
    };
    hooks.getSelectedSlot = [this] { return selectedSlot; };
    hooks.showSlotFileNames = note("ShowSlotFileNames");
    hooks.launchAnalyzer = note("LaunchAnalyzer");
    hooks.showMainPanel = note("ShowMainPanel");
    hooks.showDeviceConfiguration = note("ShowDeviceConfiguration");
    hooks.refreshOptionsForm = note("RefreshOptionsForm");
    hooks.showSentDeviceConfiguration = note("ShowSentDeviceConfiguration");
    Panel().SetHooks(std::move(hooks));
}

void ConfigPanelBench::ClickButton(int index, Qt::MouseButton button)
{
    ClickKitButton(Panel(), Panel().Kit, index, button);
}

QString ConfigPanelBench::Caption(int index)
{
    // Without a caption label the fallback text makes a comparison fail readably instead of
    // dereferencing null.
    const vcl::TLabel* label = Panel().Kit.Button(index).CaptionLabel;
    return label ? label->Caption() : QStringLiteral("<no caption>");
}

void ConfigPanelBench::Spoil(const std::function<void(settingmodel::SettingModel&)>& send)
{
    WaitUntilTheRingIsEmpty();
    for (const auto& write : WritesOfChange(Model(), send))
        Processor().Memories().WriteDsp(write.chip, write.address, std::vector<uint8_t>(write.bytes.size(), 0xEE));
}

void ConfigPanelBench::ExpectProcessorHolds(const std::function<void(settingmodel::SettingModel&)>& send,
                                            const std::string& what)
{
    WaitUntilTheRingIsEmpty();
    const auto writes = WritesOfChange(Model(), send);
    // An empty list would let the loop below pass without comparing a single word.
    EXPECT_FALSE(writes.empty()) << what << ": the model sends nothing to compare";
    for (const auto& write : writes)
        EXPECT_EQ(Processor().Memories().ReadDsp(write.chip, write.address, write.bytes.size()), write.bytes)
            << what << ": the processor does not hold " << write.ToString();
}

void ConfigPanelBench::ExpectProcessorStillSpoiled(const std::function<void(settingmodel::SettingModel&)>& send,
                                                   const std::string& what)
{
    // A write that was queued by mistake has to arrive before the read, or it would go unnoticed.
    WaitUntilTheRingIsEmpty();
    for (const auto& write : WritesOfChange(Model(), send))
        EXPECT_EQ(Processor().Memories().ReadDsp(write.chip, write.address, write.bytes.size()),
                  std::vector<uint8_t>(write.bytes.size(), 0xEE))
            << what << ": " << write.ToString();
}

std::vector<uint32_t> ConfigPanelBench::SelectorWords(int channel, int slot)
{
    WaitUntilTheRingIsEmpty();
    const settingmodel::DspAddress at = Model().Description().GetRoutingSelectorAddress(channel, slot);
    const int n = Model().Description().GetRoutingSelectorSize();
    const std::vector<uint8_t> bytes = Processor().Memories().ReadDsp(at.block, at.WordAddress(), size_t(4 * n));
    std::vector<uint32_t> words;
    // The processor's words lie high byte first: the bytes 12 34 56 78 (hex) give 0x12345678.
    for (int k = 0; k < n; ++k)
        words.push_back(uint32_t(bytes[size_t(4 * k)]) << 24 | uint32_t(bytes[size_t(4 * k + 1)]) << 16 |
                        uint32_t(bytes[size_t(4 * k + 2)]) << 8 | uint32_t(bytes[size_t(4 * k + 3)]));
    return words;
}

} // namespace configtest
