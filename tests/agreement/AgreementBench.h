#pragma once
// The whole DSP tool on the in-process processor, driven through its panels' own
// buttons, sliders and windows, and the one invariant every step must keep:
//   (a) the processor's DSP memory holds what a whole-setting send of the setting
//       model's current state writes;
//   (b) every readout and control shows the model's value: the panels show what a
//       fresh refresh from the model shows, the link and channel buttons follow the
//       link mask and the selected channel, the sliders hold the model's values and the
//       device configuration window or the options window shows the configuration;
//   (c) the setting saved through the panel loads back to the same file bytes and the
//       same words;
//   (d) the processor's volume switches are where the volume toggles, the options
//       window and the remote-control knobs say the volumes come from.
#include "support/tonedesk/ProgramBench.h"

#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/SettingFile.h"
#include "settingmodel/SettingModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace agreement {

class AgreementBench;

// One thing a user does, as a table row or a random sequence shows it.
struct PanelStep {
    std::string text;
    std::function<void(AgreementBench&)> run;
};

// Real time whose pauses last a tenth: the transfer worker polls its ring ten times as
// often, and a long transfer's display ends after its empty polls ten times as soon.
// What the worker does and in which order stays the same.
class BriskClock final : public win::Clock {
public:
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::microseconds(100 * ms)); }
    uint64_t NowMicros() const override { return realTime_.NowMicros(); }

private:
    win::SystemClock realTime_;
};

class AgreementBench : public testsupport::ProgramBench {
public:
    AgreementBench() : ProgramBench("agreement") { workerClock = &brisk_; }
    // The program's transfer worker sleeps on brisk_, a member of this class: the
    // program ends before brisk_ goes, not after, as the base would have it.
    ~AgreementBench() override { program.reset(); }
    void TestBody() override {}

    // A processor of this model, connected with "Read DSP Setting" unticked, so that the
    // hand-over sends the whole default setting; the configuration panel is shown too
    // when the model has it.
    void Open(const std::string& model);
    const std::string& ModelName() const { return model_; }

    // Runs the steps in order and checks the invariant after each; the first step after
    // which it fails, with what failed.
    ::testing::AssertionResult RunChecked(const std::vector<PanelStep>& steps);
    // The invariant now.
    ::testing::AssertionResult Agrees();

    // ---- what a user does (each waits until what it sent has reached the processor)
    void SelectChannel(int channel);
    void ClickLink(int channel);
    // The main panel's slider dragged to this value (the kit keeps it in its range).
    void DragMainSlider(int slider, int value);
    // '+' or '-' on the keyboard-selected main-panel slider (selected first).
    void StepMainSlider(int slider, int delta);
    void ClickMainButton(int button, Qt::MouseButton mouseButton = Qt::LeftButton);
    void ClickConfigButton(int button, Qt::MouseButton mouseButton = Qt::LeftButton);
    void ClickAlignButton(int button, Qt::MouseButton mouseButton = Qt::LeftButton);
    void DragSliderOf(panels::PanelWidgetKit& kit, int slider, int value);
    // The align panel brought to the front, this done on it, then the panel closed and
    // the main panel in front again.
    void OnTheAlignPanel(const std::function<void(panels::TForm5&)>& edit);
    void PressReset();
    // Save through the main panel's Save button into the working folder.
    std::filesystem::path SaveAs(const std::string& name);
    // A right click on the main panel's slot button and this file chosen: the slot
    // remembers it and loads it.
    void ChooseSlotFile(int slot, const std::filesystem::path& file);
    // The same on the configuration panel.
    void ChooseConfigSlotFile(int slot, const std::filesystem::path& file);
    // A left click on the main panel's slot button: its file is loaded again.
    void SelectSlot(int slot);
    // The hidden key sequence that starts or stops the sweep, then some sweep ticks.
    void TypeSweepKeys();
    void AdvanceSweep(int ticks);
    bool SweepRunning();
    // Store, then the DSP tool started again and connected, reading the stored setting.
    void StoreAndReconnect();
    // The DSP tool started again and connected, reading the stored setting.
    void Reconnect();
    // The setting that the edit makes of the model's sent whole and stored in the
    // processor, as the older software sent and stored it (values the panels would not
    // keep), then Reconnect.
    void ReconnectToAnOlderStoredSetting(const std::function<void(settingmodel::SettingFields&)>& edit);
    void Settle();
    // The next box the program shows, and the answer the user gives.
    void ExpectBox(const QString& text, const QString& caption, unsigned buttons, int answer)
    {
        dialogs.ExpectBox(text, caption, buttons, answer);
    }

    tonedesk::Program& Program() { return *program; }
    const std::filesystem::path& Folder() const { return dir.Path(); }
    panels::TForm2& Main() { return program->MainPanel(); }
    panels::TForm7& Config() { return program->ConfigPanel(); }
    settingmodel::SettingModel& Model() { return program->Model(); }
    bool HasConfigPanel() { return Config().IsBuilt(); }
    bool UsesDeviceConfigWindow();
    // Channels with a button on the main panel.
    int ChannelButtons();

    // The main panel's sliders and buttons this model has, by name ("band 3" is the
    // fourth equaliser band).
    struct NamedWidget {
        std::string name;
        int index;
    };
    std::vector<NamedWidget> MainSliders();
    std::vector<NamedWidget> MainButtons();
    int MainSlider(const std::string& name);

    // A setting file made from these fields and this configuration as a file of that
    // form holds them (a crafted file: the values need not be any the panels offer).
    std::filesystem::path WriteSettingFile(const std::string& name, const settingmodel::SettingFields& fields,
                                           const settingmodel::DeviceConfiguration& configuration,
                                           settingmodel::SettingFileForm form = settingmodel::SettingFileForm::Current);

    // Whether (c) saves through the main panel's Save button (else it writes the bytes
    // the model encodes, which the button writes too, without the flush).
    bool saveThroughPanel = true;

    // ---- the fine equaliser's frequency and Q (each keeps every gain as it was)
    // The band slider chosen with the keyboard, and the fine section following it.
    void FollowBand(int band);
    // The edit done; a gain that it changes, on any channel, is reported by the next
    // Agrees as a change of this edit.
    void EditKeepingGains(const std::string& what, const std::function<void()>& edit);
    // The fine section's slider dragged to this value, keeping every gain.
    void DragFineSliderKeepingGains(int slider, int value);
    // What a step must leave as it was and did not: the next Agrees reports it first.
    void ReportStepBreach(const std::string& what) { stepBreaches_.push_back(what); }

    // Checks (a), (b) and (c) on their own.
    ::testing::AssertionResult ProcessorHoldsTheModel();
    ::testing::AssertionResult PanelsShowTheModel();
    ::testing::AssertionResult SavedSettingLoadsBack();
    ::testing::AssertionResult VolumeSwitchesFollowTheToggles();

private:
    // Where a setting file holds the link mask.
    std::vector<size_t> LinkMaskOffsets();

    // Brings the panel to the front, as the user's click on it does.
    void ToFront(panels::PanelForm& panel);

    std::vector<std::string> stepBreaches_;
    BriskClock brisk_;
    panels::PanelForm* front_ = nullptr;
    std::string model_;
    int saves_ = 0;
};

} // namespace agreement
