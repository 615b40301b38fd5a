#include "AgreementBench.h"

#include "panels/windows/ShowDeviceConfiguration.h"
#include "settingmodel/SettingFileLoad.h"
#include "support/FileContents.h"
#include "support/tonedesk/SettingSendTraces.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace agreement {

namespace fs = std::filesystem;

namespace {

const QString kSettingFilter = QString::fromLatin1(settingmodel::kSettingFileFilter);

// What a panel's kit shows: every slider's value, range and whether it is off, every
// button's state and caption, every label's text; one line each, by widget index.
std::vector<std::string> Face(const panels::PanelWidgetKit& kit, const std::string& panel)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kit.SliderCount(); ++i) {
        const panels::stSliderDef& s = kit.Slider(i);
        std::ostringstream line;
        line << panel << " slider " << i << ": " << s.Value << " in " << s.Min << ".." << s.Max
             << (s.Disabled ? " off" : "");
        lines.push_back(line.str());
    }
    for (int i = 0; i < kit.ButtonCount(); ++i) {
        const panels::stKeyDef& b = kit.Button(i);
        std::ostringstream line;
        line << panel << " button " << i << ": state " << b.State;
        if (b.CaptionLabel)
            line << " \"" << b.CaptionLabel->Caption().toStdString() << '"';
        lines.push_back(line.str());
    }
    for (int i = 0; i < kit.LabelCount(); ++i)
        lines.push_back(panel + " label " + std::to_string(i) + ": \"" + kit.PanelLabel(i).Text.toStdString() + '"');
    return lines;
}

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "first at offset " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " +
                   std::to_string(b[i]);
    return a.size() == b.size() ? "none" : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

} // namespace

void AgreementBench::Open(const std::string& model)
{
    model_ = model;
    Start(model);
    program->ConnectWindow().CheckBox1->SetChecked(false);
    ConnectAndHandOver();
    if (HasConfigPanel())
        Config().BringToFront();
    Main().BringToFront();
    Settle();
}

void AgreementBench::Settle()
{
    app->ProcessMessages();
    WaitUntilTheTransferIsOver();
}

bool AgreementBench::UsesDeviceConfigWindow()
{
    return panels::UsesDeviceConfigWindow(Model());
}

int AgreementBench::ChannelButtons()
{
    return std::min(Main().FirstLinkButton - Main().FirstChannelButton, Model().LoopChannelCount());
}

std::vector<AgreementBench::NamedWidget> AgreementBench::MainSliders()
{
    panels::TForm2& m = Main();
    std::vector<NamedWidget> sliders = {
        {"high-pass frequency", m.Crossovers.HighPassFreqSlider},
        {"high-pass type", m.Crossovers.HighPassTypeSlider},
        {"high-pass slope", m.Crossovers.HighPassSlopeSlider},
        {"high-pass Q", m.Crossovers.HighPassQSlider},
        {"low-pass frequency", m.Crossovers.LowPassFreqSlider},
        {"low-pass type", m.Crossovers.LowPassTypeSlider},
        {"low-pass slope", m.Crossovers.LowPassSlopeSlider},
        {"low-pass Q", m.Crossovers.LowPassQSlider},
        {"fine gain", m.Equaliser.FineGainSlider},
        {"fine frequency", m.Equaliser.FineFreqSlider},
        {"fine Q", m.Equaliser.FineQSlider},
        {"delay", m.Delay.DelaySlider},
        {"phase", m.Delay.PhaseSlider},
        {"volume", m.Volume.VolumeSlider},
    };
    for (int band = 0; band < settingmodel::kEqBands; ++band)
        sliders.push_back({"band " + std::to_string(band), m.Equaliser.FirstBandSlider + band});
    std::erase_if(sliders, [&](const NamedWidget& w) { return w.index < 0 || w.index >= m.Kit.SliderCount(); });
    return sliders;
}

std::vector<AgreementBench::NamedWidget> AgreementBench::MainButtons()
{
    panels::TForm2& m = Main();
    std::vector<NamedWidget> buttons = {
        {"mute", m.MuteButton},
        {"high-pass on", m.Crossovers.HighPassBypassButton},
        {"low-pass on", m.Crossovers.LowPassBypassButton},
        {"distance mode", m.Delay.DistanceButton},
        {"delay mode", m.Delay.DelayButton},
        {"fine equaliser", m.Equaliser.FineEqButton},
    };
    std::erase_if(buttons, [&](const NamedWidget& w) { return w.index < 0; });
    return buttons;
}

int AgreementBench::MainSlider(const std::string& name)
{
    for (const NamedWidget& w : MainSliders())
        if (w.name == name)
            return w.index;
    ADD_FAILURE() << "the main panel has no " << name << " slider";
    return panels::NoWidget;
}

fs::path AgreementBench::WriteSettingFile(const std::string& name, const settingmodel::SettingFields& fields,
                                          const settingmodel::DeviceConfiguration& configuration,
                                          settingmodel::SettingFileForm form)
{
    const fs::path path = dir / (name + ".vqp");
    const std::vector<uint8_t> bytes = settingmodel::EncodeSettingFile(
        fields, configuration, Model().Description().GetCrossoverResolution(), form);
    testsupport::WriteFileBytes(path, bytes);
    return path;
}

// ---- what a user does

void AgreementBench::ClickMainButton(int button, Qt::MouseButton mouseButton)
{
    const QRect face = Main().Kit.Button(button).Image->geometry();
    QWidget& target = vcl::testing::PressAt(Main(), face.center(), mouseButton);
    vcl::testing::Release(target, target.mapFrom(&Main(), face.center()), mouseButton);
    Advance(100);
    Settle();
}

void AgreementBench::ClickConfigButton(int button, Qt::MouseButton mouseButton)
{
    const QRect face = Config().Kit.Button(button).Image->geometry();
    QWidget& target = vcl::testing::PressAt(Config(), face.center(), mouseButton);
    vcl::testing::Release(target, target.mapFrom(&Config(), face.center()), mouseButton);
    Advance(100);
    Settle();
}

void AgreementBench::SelectChannel(int channel)
{
    ClickMainButton(Main().FirstChannelButton + channel);
}

void AgreementBench::ClickLink(int channel)
{
    ClickMainButton(Main().FirstLinkButton + channel);
}

void AgreementBench::DragMainSlider(int slider, int value)
{
    // What a move of the mouse does to the dragged slider: the value from the cursor,
    // kept in the range, then the action, then the knob.
    panels::PanelWidgetKit& kit = Main().Kit;
    if (kit.Slider(slider).Disabled)
        return;
    kit.SetSliderValue(slider, std::clamp(value, kit.GetSliderMin(slider), kit.GetSliderMax(slider)));
    if (kit.Slider(slider).OnChange)
        kit.Slider(slider).OnChange(slider);
    kit.PlaceSliderKnob(slider);
    Settle();
}

void AgreementBench::StepMainSlider(int slider, int delta)
{
    Main().Kit.MoveKeyboardSelection(slider);
    const Qt::Key key = delta > 0 ? Qt::Key_Plus : Qt::Key_Minus;
    const QString text = delta > 0 ? QStringLiteral("+") : QStringLiteral("-");
    for (int step = 0; step < std::abs(delta); ++step) {
        vcl::testing::KeyPress(Main(), key, text);
        vcl::testing::KeyRelease(Main(), key, text);
    }
    Settle();
}

void AgreementBench::PressReset()
{
    ClickMainButton(Main().ResetButton);
}

fs::path AgreementBench::SaveAs(const std::string& name)
{
    const fs::path path = dir / (name + ".vqp");
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, QString::fromStdString(path.string()));
    ClickMainButton(Main().SaveButton);
    return path;
}

void AgreementBench::ChooseSlotFile(int slot, const fs::path& file)
{
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, QString::fromStdString(file.string()));
    ClickMainButton(Main().MemorySlotButtons[size_t(slot)], Qt::RightButton);
}

void AgreementBench::ChooseConfigSlotFile(int slot, const fs::path& file)
{
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, QString::fromStdString(file.string()));
    ClickConfigButton(Config().SlotButton(slot), Qt::RightButton);
}

void AgreementBench::SelectSlot(int slot)
{
    ClickMainButton(Main().MemorySlotButtons[size_t(slot)]);
}

void AgreementBench::TypeSweepKeys()
{
    dialogs.ExpectBox("Who are you ? Best regards, Tobin", "Info", vcl::MB_OK, vcl::IDOK);
    for (Qt::Key key : {Qt::Key_K, Qt::Key_E, Qt::Key_V, Qt::Key_1, Qt::Key_7}) {
        vcl::testing::KeyPress(Main(), key);
        vcl::testing::KeyRelease(Main(), key);
    }
    Settle();
}

void AgreementBench::AdvanceSweep(int ticks)
{
    Advance(uint64_t(150 * ticks));
    Settle();
}

bool AgreementBench::SweepRunning()
{
    return program->SweepWindow().Timer1.Enabled();
}

void AgreementBench::StoreAndReconnect()
{
    ClickMainButton(Main().StoreButton);
    RestartProgram();
    ConnectAndHandOver();
    if (HasConfigPanel())
        Config().BringToFront();
    Main().BringToFront();
    Settle();
}

// ---- the invariant

::testing::AssertionResult AgreementBench::RunChecked(const std::vector<PanelStep>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].run(*this);
        if (::testing::Test::HasFatalFailure())
            return ::testing::AssertionFailure() << "step " << i + 1 << " (" << steps[i].text << ") failed to run";
        const ::testing::AssertionResult agrees = Agrees();
        if (!agrees)
            return ::testing::AssertionFailure() << "after step " << i + 1 << " (" << steps[i].text << "):\n"
                                                 << agrees.message();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AgreementBench::Agrees()
{
    if (auto held = ProcessorHoldsTheModel(); !held)
        return ::testing::AssertionFailure() << "(a) the processor differs from the model: " << held.message();
    if (auto shown = PanelsShowTheModel(); !shown)
        return ::testing::AssertionFailure() << "(b) the panels differ from the model: " << shown.message();
    if (auto back = SavedSettingLoadsBack(); !back)
        return ::testing::AssertionFailure() << "(c) the saved setting does not load back: " << back.message();
    // The refresh of (b) and the save of (c) send nothing that the model does not hold.
    if (auto held = ProcessorHoldsTheModel(); !held)
        return ::testing::AssertionFailure() << "(a) after a refresh of the panels and a save: " << held.message();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AgreementBench::ProcessorHoldsTheModel()
{
    Settle();
    std::vector<settingmodel::RecordedDspWrite> trace =
        testsupport::WholeSettingTrace(Model(), program->Configuration());
    if (SweepRunning()) {
        // The running sweep owns band 0 of the first four channels: those words are taken
        // as the processor holds them.
        for (int c = 0; c < std::min(4, Model().LoopChannelCount()); ++c) {
            const settingmodel::DspAddress band = Model().GetEqBandAddress(0, c);
            for (auto& write : trace) {
                for (size_t word = 0; word * 4 < write.bytes.size(); ++word) {
                    const uint16_t at = uint16_t(write.address + word);
                    if (write.chip != band.block || at < band.WordAddress() || at >= band.WordAddress() + 5)
                        continue;
                    const std::vector<uint8_t> held = Processor().Memories().ReadDsp(write.chip, at, 4);
                    std::copy(held.begin(), held.end(), write.bytes.begin() + std::ptrdiff_t(4 * word));
                }
            }
        }
    }
    return testsupport::HoldsWhatTheTraceLeaves(Processor().Memories(), trace);
}

::testing::AssertionResult AgreementBench::PanelsShowTheModel()
{
    std::string wrong;
    const auto expect = [&wrong](bool ok, const std::string& what) {
        if (!ok)
            wrong += "\n  " + what;
    };
    settingmodel::SettingModel& model = Model();
    panels::TForm2& main = Main();
    panels::PanelWidgetKit& kit = main.Kit;
    const int selected = model.GetSelectedChannel();

    // The buttons that say which channels an edit changes.
    for (int c = 0; c < ChannelButtons(); ++c) {
        const int lit = kit.GetButtonState(main.FirstLinkButton + c);
        expect(lit == int((model.GetLinkMask() >> c) & 1u),
               "link button " + std::to_string(c) + " is " + (lit ? "lit" : "dark") + " while the link mask is " +
                   std::to_string(model.GetLinkMask()));
        const int chosen = kit.GetButtonState(main.FirstChannelButton + c);
        expect(chosen == (c == selected ? 1 : 0),
               "channel button " + std::to_string(c) + " is " + (chosen ? "lit" : "dark") +
                   " while the selected channel is " + std::to_string(selected));
    }

    // What the panels show now, and what they show when they are refreshed from the model.
    const auto faces = [&] {
        std::vector<std::string> lines = Face(kit, "main");
        if (HasConfigPanel()) {
            const auto config = Face(Config().Kit, "config");
            lines.insert(lines.end(), config.begin(), config.end());
        }
        // The align panel refreshes itself whenever it is shown.
        if (program->AlignPanel().isVisible()) {
            const auto align = Face(program->AlignPanel().Kit, "align");
            lines.insert(lines.end(), align.begin(), align.end());
        }
        return lines;
    };
    const std::vector<std::string> shown = faces();
    main.RefreshMainPanel();
    if (HasConfigPanel()) {
        Config().RefreshConfigPanel();
        Config().RefreshVolumeToggles();
    }
    if (program->AlignPanel().isVisible()) {
        program->AlignPanel().RefreshAlignDelayReadouts();
        program->AlignPanel().RefreshAlignPhaseReadouts();
        program->AlignPanel().RefreshAlignModeButtons();
        program->AlignPanel().RefreshAlignMuteButtons();
    }
    Settle();
    const std::vector<std::string> refreshed = faces();
    for (size_t i = 0; i < std::min(shown.size(), refreshed.size()); ++i)
        expect(shown[i] == refreshed[i], "shows " + shown[i] + ", refreshed from the model " + refreshed[i]);
    expect(shown.size() == refreshed.size(), "a refresh adds or removes widgets");

    // The selected channel's sliders hold the model's values (a kit slider keeps its
    // value in its range: a value the control cannot offer shows here).
    const auto slider = [&](int index, int32_t value, const char* what) {
        if (index == panels::NoWidget)
            return;
        expect(kit.GetSliderValue(index) == value, std::string(what) + " slider at " +
                                                       std::to_string(kit.GetSliderValue(index)) + ", the model holds " +
                                                       std::to_string(value));
    };
    slider(main.Delay.DelaySlider, model.GetDelay(selected), "delay");
    slider(main.Delay.PhaseSlider, model.GetPhase(selected), "phase");
    slider(main.Crossovers.HighPassFreqSlider, model.GetHighpassFrequency(selected), "high-pass frequency");
    slider(main.Crossovers.LowPassFreqSlider, model.GetLowpassFrequency(selected), "low-pass frequency");
    slider(main.Crossovers.HighPassTypeSlider, model.GetHighpassType(selected), "high-pass type");
    slider(main.Crossovers.LowPassTypeSlider, model.GetLowpassType(selected), "low-pass type");
    expect(kit.GetButtonState(main.MuteButton) == model.GetMute(selected), "the mute button");

    // A routing element holds the source its cell shows and the processor routes.
    for (int element = 0; element < 4 * model.LoopChannelCount(); ++element) {
        const int32_t held = model.Fields().routing[size_t(element)];
        expect(held == model.GetRoutingSource(element),
               "routing element " + std::to_string(element) + " holds source " + std::to_string(held) +
                   " and shows source " + std::to_string(model.GetRoutingSource(element)));
    }

    // The window of the device options shows the configuration.
    const settingmodel::DeviceConfiguration& config = program->Configuration();
    if (UsesDeviceConfigWindow()) {
        panels::TOpto& window = program->DeviceConfigWindow();
        const auto position = [&](vcl::TScrollBar* bar, int value, const char* what) {
            expect(bar->Position() == value, std::string(what) + " shows " + std::to_string(bar->Position()) +
                                                 ", the configuration holds " + std::to_string(value));
        };
        position(window.ScrollBar1, config.GetPowerSaveTime(), "the power-save time");
        position(window.ScrollBar2, config.GetAuxGain(), "the AUX gain");
        position(window.ScrollBar3, config.GetDetectionSensitivity(), "the sensitivity");
        position(window.ScrollBar4, config.GetReleaseTime(), "the release time");
        position(window.ScrollBar5, config.GetRearAttenuation(), "the rear attenuation");
        expect(window.CheckBox1->Checked() == (config.GetPowerSave() == 0), "the power-save box");
        // The configuration panel's remote toggles say what the window's remote groups say.
        if (HasConfigPanel()) {
            const auto chosen = [](std::initializer_list<vcl::TRadioGroup*> groups) {
                for (vcl::TRadioGroup* group : groups)
                    if (!group->isHidden() && group->ItemIndex() >= 0 && group->ItemIndex() < group->Count())
                        return group->Items()[group->ItemIndex()].toStdString();
                return std::string("(nothing)");
            };
            const std::string control1 = chosen({window.RadioGroup2, window.RadioGroup8, window.RadioGroup14});
            const std::string control2 = chosen({window.RadioGroup3, window.RadioGroup9, window.RadioGroup13});
            const int master = Config().Kit.GetButtonState(Config().MasterVolumeToggle());
            const int subwoofer = Config().Kit.GetButtonState(Config().SubwooferVolumeToggle());
            expect(master == (control1 == "Master Volume" ? 1 : 0),
                   std::string("the master-volume toggle is ") + (master ? "ticked" : "not ticked") +
                       " while Control1 shows \"" + control1 + '"');
            expect(subwoofer == (control2 == "Subwoofer Volume" ? 1 : 0),
                   std::string("the subwoofer-volume toggle is ") + (subwoofer ? "ticked" : "not ticked") +
                       " while Control2 shows \"" + control2 + '"');
        }
    } else {
        panels::TForm8& window = program->OptionsWindow();
        const uint8_t source = model.GetMasterVolumeSource();
        if (source <= 2) {
            expect(window.CheckBox1->Checked() == (source == 1), "the master-volume box");
            expect(window.CheckBox3->Checked() == (source == 2), "the tracking box");
        }
        expect(window.CheckBox2->Checked() == (model.GetSubwooferVolumeControl() != 0), "the subwoofer-volume box");
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

::testing::AssertionResult AgreementBench::SavedSettingLoadsBack()
{
    const std::vector<uint8_t> setting = settingmodel::EncodeSetting(program->SettingTarget());
    const fs::path path = SaveAs("agreement-" + std::to_string(saves_++ % 2));
    const std::vector<uint8_t> saved = testsupport::ReadFileBytes(path);
    if (saved != setting)
        return ::testing::AssertionFailure() << "Save wrote another setting than the model's, "
                                             << FirstDifference(saved, setting);
    const testsupport::ReloadedSetting reloaded =
        testsupport::ReloadSettingFile(Model(), program->Configuration(), path);
    if (!reloaded.loaded)
        return ::testing::AssertionFailure() << "the saved file does not load: " << reloaded.problem;
    if (reloaded.savedAgain != saved)
        return ::testing::AssertionFailure() << "loaded and saved again, the file differs, "
                                             << FirstDifference(reloaded.savedAgain, saved);
    if (auto same = testsupport::LeaveTheSameWords(
            testsupport::WholeSettingTrace(Model(), program->Configuration()), reloaded.trace);
        !same)
        return ::testing::AssertionFailure() << "loaded, it sends other words: " << same.message();
    return ::testing::AssertionSuccess();
}

} // namespace agreement
