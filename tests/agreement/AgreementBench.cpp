/*
 * Drives the program's panels the way a user would and, after each step, checks that the simulated
 * processor, the panels, the option windows and a saved setting file agree with the model.
 * RunChecked runs a list of steps and calls Agrees after each; Agrees first reports the breaches a
 * step recorded while it ran, then makes its comparisons in turn and stops at the first that
 * fails. Open has to come first, as it starts the program, connects it and puts the main panel in
 * front. The actions and the checks share front_, the panel the bench takes to be in front, and
 * rely on Settle to let messages and transfers finish before anything is compared.
 */
#include "AgreementBench.h"

#include "panels/windows/ShowDeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/SettingFileLoad.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"
#include "support/tonedesk/SettingSendTraces.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace agreement {

namespace fs = std::filesystem;

namespace {

// Shared by the expected dialogs for saving and for both kinds of slot, so that all of them name
// the filter the setting model defines.
const QString kSettingFilter = QString::fromLatin1(settingmodel::kSettingFileFilter);

// What a panel's kit shows: every slider's value, range and whether it is off, every
// button's state and caption, every label's text; one line each, by widget index.
std::vector<std::string> Face(const panels::PanelWidgetKit& kit, const std::string& panel)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kit.SliderCount(); ++i) {
        const panels::stSliderDef& s = kit.Slider(i);
        std::ostringstream line;
        // Value and range share one line, so a refresh that alters just the range still counts as
        // a difference in PanelsShowTheModel.
        line << panel << " slider " << i << ": " << s.Value << " in " << s.Min << ".." << s.Max
             << (s.Disabled ? " off" : "");
        lines.push_back(line.str());
    }
    for (int i = 0; i < kit.ButtonCount(); ++i) {
        const panels::stKeyDef& b = kit.Button(i);
        std::ostringstream line;
        line << panel << " button " << i << ": state " << b.State;
        // A button without a caption label is described by its state alone.
        if (b.CaptionLabel)
            line << " \"" << b.CaptionLabel->Caption().toStdString() << '"';
        lines.push_back(line.str());
    }
    // Sliders, buttons and labels come in this fixed order, which lets two faces of the same panel
    // be compared line by line.
    for (int i = 0; i < kit.LabelCount(); ++i)
        lines.push_back(panel + " label " + std::to_string(i) + ": \"" + kit.PanelLabel(i).Text.toStdString() + '"');
    return lines;
}

// Looks through the common length first and mentions the lengths only when that part is equal. {1,
// 2, 3} against {1, 5} gives "first at offset 1: 2 against 5"; {1, 2} against {1, 2, 3} gives
// "lengths 2 and 3".
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "first at offset " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " +
                   std::to_string(b[i]);
    return a.size() == b.size() ? "none" : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// The parameter whose description entry starts at this word, for readable failures.
std::string ParameterAt(const settingmodel::DeviceDescription& d, uint8_t chip, uint16_t word)
{
    // A word address of 0 never matches, so a description entry that holds 0 cannot lay claim to a
    // write at word 0.
    const auto is = [&](const settingmodel::DspAddress& at) {
        return at.WordAddress() != 0 && at.block == chip && at.WordAddress() == word;
    };
    for (int c = 0; c < 9; ++c) {
        const std::string channel = " of channel " + std::to_string(c);
        // Stages 0 to 3 are the low-pass, 4 to 7 the high-pass, counted from 0 again in the text,
        // and 8 the parametric. Stage 6 therefore reads "high-pass stage 2".
        for (int stage = 0; stage < 9; ++stage)
            if (is(d.GetFilterStageAddress(stage, c)))
                return (stage < 4 ? "low-pass stage " + std::to_string(stage)
                                  : stage < 8 ? "high-pass stage " + std::to_string(stage - 4) : "parametric") +
                       channel;
        // Unlike the other parameters, an equaliser block matches anywhere in its 75 words, which
        // are 15 bands of five words. A write 12 words into block 1 is band 15 + 12 / 5 = 17.
        for (int block = 0; block < 2; ++block) {
            const settingmodel::DspAddress at = d.GetEqBlockAddress(c, block);
            if (at.WordAddress() != 0 && at.block == chip && word >= at.WordAddress() && word < at.WordAddress() + 75)
                return "equaliser band " + std::to_string(15 * block + (word - at.WordAddress()) / 5) + channel;
        }
        for (int slot = 0; slot < 4; ++slot)
            if (is(d.GetRoutingSelectorAddress(c, slot)))
                return "routing selector " + std::to_string(slot) + channel;
        if (is(d.GetMuteAddress(c)))
            return "mute" + channel;
        if (is(d.GetPolarityAddress(c)))
            return "polarity" + channel;
        if (is(d.GetDelayAddress(c)))
            return "delay " + std::to_string(c);
        if (is(d.GetGainAddress(c)))
            return "gain" + channel;
        if (is(d.GetPhaseAllPassAddress(c)))
            return "phase all-pass" + channel;
        if (is(d.GetSubwooferVolumeSwitchAddress(c)))
            return "subwoofer-volume switch" + channel;
        if (is(d.GetMixerGainAddress(c)))
            return "mixer gain" + channel;
    }
    for (int entry = 0; entry < 18; ++entry)
        if (is(d.GetDeviceConfigurationAddress(entry)))
            return "device configuration entry " + std::to_string(entry);
    if (is(d.GetMasterVolumeSwitchAddress()))
        return "master-volume switch";
    // An empty name means that no entry matched; NamedDifferences then prints the word address
    // instead.
    return {};
}

// The writes of the trace whose bytes the processor does not hold, named.
std::string NamedDifferences(const settingmodel::DeviceDescription& d, const sim::ProcessorMemories& memories,
                             const std::vector<settingmodel::RecordedDspWrite>& trace)
{
    // Keyed by chip and start address, so a later write replaces an earlier one to the same place
    // and just the last is compared. The map points into the trace, which has to stay unchanged
    // while the map is in use.
    std::map<std::pair<uint8_t, uint16_t>, const settingmodel::RecordedDspWrite*> last;
    for (const auto& write : trace)
        last[{write.chip, write.address}] = &write;
    // A set, because several differing writes can fall in one parameter, such as the bands of an
    // equaliser: each name is then given once, in sorted order.
    std::set<std::string> names;
    for (const auto& [at, write] : last) {
        if (memories.ReadDsp(write->chip, write->address, write->bytes.size()) == write->bytes)
            continue;
        const std::string name = ParameterAt(d, write->chip, write->address);
        names.insert(name.empty() ? "a write at word " + std::to_string(write->address) : name);
    }
    // Two names come out as one added line, "in: gain of channel 2, mute of channel 0"; with no
    // differences the text stays empty and adds nothing to the message.
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "\n  in: " : ", ") + name;
    return text;
}

} // namespace

// Leaves the bench where steps can begin: the program started for this model, connected, and the
// main panel in front and settled.
void AgreementBench::Open(const std::string& model)
{
    model_ = model;
    Start(model);
    program->ConnectWindow().CheckBox1->SetChecked(false);
    ConnectAndHandOver();
    // ToFront returns at once for the panel that front_ already names. Clearing it makes sure the
    // main panel of this fresh start is really brought forward.
    front_ = nullptr;
    ToFront(Main());
}

// front_ records what the bench itself has raised, not what the window system shows. Raise panels
// through here, or the checks will read the face of the wrong panel.
void AgreementBench::ToFront(panels::PanelForm& panel)
{
    // The panels lie on one another: the user sees and clicks the one in front, and a
    // panel brought to the front refreshes itself.
    if (front_ == &panel)
        return;
    panel.BringToFront();
    front_ = &panel;
    Settle();
}

// Messages go first because handling them can start a transfer; waiting first could end before a
// queued message has started its own.
void AgreementBench::Settle()
{
    app->ProcessMessages();
    WaitUntilTheTransferIsOver();
}

bool AgreementBench::UsesDeviceConfigWindow()
{
    return panels::UsesDeviceConfigWindow(Model());
}

// The link buttons follow the channel buttons, so the distance between the two first indices is
// the number of channel buttons on the panel. The model may have fewer channels: first indices 10
// and 18 with 6 channels give min(8, 6) = 6.
int AgreementBench::ChannelButtons()
{
    return std::min(Main().FirstLinkButton - Main().FirstChannelButton, Model().LoopChannelCount());
}

// Pairs each slider with the name that failure messages and MainSlider use. Which entries remain
// depends on the panel of the open model.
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
    // The band sliders have consecutive indices, so band 3 is FirstBandSlider + 3 and goes by the
    // name "band 3".
    for (int band = 0; band < settingmodel::kEqBands; ++band)
        sliders.push_back({"band " + std::to_string(band), m.Equaliser.FirstBandSlider + band});
    // An index below zero or past the kit's last slider is dropped, so a caller can hand each
    // remaining one to the kit without a check.
    std::erase_if(sliders, [&](const NamedWidget& w) { return w.index < 0 || w.index >= m.Kit.SliderCount(); });
    return sliders;
}

// These indices are taken from the panel as they stand, none is computed, so only the negative
// ones are filtered out.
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

// The name must be spelled as in MainSliders. A miss is a non-fatal failure: the test is marked
// failed but goes on, and the caller gets NoWidget, which it must not use as a slider index.
int AgreementBench::MainSlider(const std::string& name)
{
    for (const NamedWidget& w : MainSliders())
        if (w.name == name)
            return w.index;
    ADD_FAILURE() << "the main panel has no " << name << " slider";
    return panels::NoWidget;
}

// Encodes with the crossover resolution of the open model's description, so the bench must be open
// already. The file is only written to the test's directory; ChooseSlotFile or
// ChooseConfigSlotFile can then offer its path to the program.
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
    // ToFront settles after raising a panel, so the click meets a panel that has finished its
    // refresh. The settle after the click lets the writes it caused finish before the next action.
    ToFront(Main());
    ClickKitButton(Main(), Main().Kit, button, mouseButton);
    Settle();
}

// For models with a configuration panel: PanelsShowTheModel asks HasConfigPanel before it touches
// Config(), and a caller should do the same. The panel stays in front afterwards, so the next
// check compares its face.
void AgreementBench::ClickConfigButton(int button, Qt::MouseButton mouseButton)
{
    ToFront(Config());
    ClickKitButton(Config(), Config().Kit, button, mouseButton);
    Settle();
}

// The edit runs with the align panel in front and is settled before the panel is hidden. Because
// the main panel returns to the front, a check after the step looks at that one; to have the align
// face compared, a step must leave it in front itself.
void AgreementBench::OnTheAlignPanel(const std::function<void(panels::TForm5&)>& edit)
{
    panels::TForm5& align = program->AlignPanel();
    ToFront(align);
    edit(align);
    Settle();
    // Its close button only hides it; the main panel comes to the front again.
    align.Hide();
    // front_ has to move on as well. If it still named the hidden align panel, ToFront would
    // return at once on the next call and the edit would run on a hidden panel.
    ToFront(Main());
}

// Does not raise the panel itself, so call it from the edit given to OnTheAlignPanel, which has
// raised it by then.
void AgreementBench::ClickAlignButton(int button, Qt::MouseButton mouseButton)
{
    ClickKitButton(program->AlignPanel(), program->AlignPanel().Kit, button, mouseButton);
    Settle();
}

// Channels count from 0 and must stay below ChannelButtons(). On a panel with eight channel
// buttons, channel 8 would land on the first link button.
void AgreementBench::SelectChannel(int channel)
{
    ClickMainButton(Main().FirstChannelButton + channel);
}

void AgreementBench::ClickLink(int channel)
{
    ClickMainButton(Main().FirstLinkButton + channel);
}

// Raises the main panel before the drag. For a slider of another panel, raise that panel and call
// DragSliderOf with its kit.
void AgreementBench::DragMainSlider(int slider, int value)
{
    ToFront(Main());
    DragSliderOf(Main().Kit, slider, value);
}

// A disabled slider is left as it is and no failure is raised, so a random step may pick one and
// simply change nothing.
void AgreementBench::DragSliderOf(panels::PanelWidgetKit& kit, int slider, int value)
{
    // What a move of the mouse does to the dragged slider: the value from the cursor,
    // kept in the range, then the action, then the knob.
    if (kit.Slider(slider).Disabled)
        return;
    // A drag to 130 on a slider of 0..100 sets 100, as the mouse cannot pull the knob past its end
    // either.
    kit.SetSliderValue(slider, std::clamp(value, kit.GetSliderMin(slider), kit.GetSliderMax(slider)));
    // The action may be unset, hence the test. It is given only the slider's index, so the new
    // value must be in the kit before the call.
    if (kit.Slider(slider).OnChange)
        kit.Slider(slider).OnChange(slider);
    // Placed after the action, so that the knob stands for the value the action left, which need
    // not be the one dragged to.
    kit.PlaceSliderKnob(slider);
    Settle();
}

// delta counts key strokes, not slider units: -3 presses and releases the minus key three times.
// With 0 the slider is selected and no key is sent.
void AgreementBench::StepMainSlider(int slider, int delta)
{
    ToFront(Main());
    // The keys go to the panel as a whole, so the keyboard selection is what decides which slider
    // they move.
    Main().Kit.MoveKeyboardSelection(slider);
    const Qt::Key key = delta > 0 ? Qt::Key_Plus : Qt::Key_Minus;
    const QString text = delta > 0 ? QStringLiteral("+") : QStringLiteral("-");
    for (int step = 0; step < std::abs(delta); ++step) {
        vcl::testing::KeyPress(Main(), key, text);
        vcl::testing::KeyRelease(Main(), key, text);
    }
    Settle();
}

// Prepares a drag of the fine sliders, which act on the band that the section follows. If the
// section does not pick the band up, the breach is recorded here and Agrees reports it once the
// step has ended.
void AgreementBench::FollowBand(int band)
{
    ToFront(Main());
    const int slider = Main().Equaliser.FirstBandSlider + band;
    Main().Kit.MoveKeyboardSelection(slider);
    // The fine section looks for a new band every 100 ms.
    Advance(100);
    Settle();
    if (Main().Equaliser.FollowedBandSlider != slider)
        ReportStepBreach("the fine section does not follow band " + std::to_string(band));
}

void AgreementBench::EditKeepingGains(const std::string& what, const std::function<void()>& edit)
{
    // This must be a copy: the edit changes the model's fields, and a reference would compare them
    // with themselves. After the edit a reference is enough.
    const settingmodel::SettingFields before = Model().Fields();
    edit();
    const settingmodel::SettingFields& after = Model().Fields();
    std::string changed;
    // Each band of each channel is compared, not just the selected channel's, so that a change
    // which spreads to a linked or unrelated channel is found too.
    for (int band = 0; band < settingmodel::kEqBands; ++band)
        for (int c = 0; c < settingmodel::kModelChannels; ++c) {
            const auto e = size_t(settingmodel::EqElement(band, c));
            if (after.eqGain[e] != before.eqGain[e])
                changed += " band " + std::to_string(band) + " of channel " + std::to_string(c) + " from " +
                           std::to_string(before.eqGain[e]) + " to " + std::to_string(after.eqGain[e]) + " dB;";
        }
    // Compared as a whole; the message says that one of these gains changed but not which.
    if (after.gain != before.gain || after.parametric.gain != before.parametric.gain)
        changed += " a channel or parametric gain;";
    // Recorded rather than failed on the spot, so that RunChecked can name the step in which it
    // happened.
    if (!changed.empty())
        ReportStepBreach(what + " changed gains:" + changed);
}

void AgreementBench::DragFineSliderKeepingGains(int slider, int value)
{
    const panels::EqualiserSection& fine = Main().Equaliser;
    // The name serves the message only. The frequency and Q sliders are the ones meant here, since
    // a fine gain drag is supposed to change a gain.
    const std::string name = slider == fine.FineFreqSlider ? "fine frequency" : slider == fine.FineQSlider ? "fine Q"
                                                                                                           : "fine";
    EditKeepingGains("the " + name + " slider dragged to " + std::to_string(value),
                     [&] { DragMainSlider(slider, value); });
}

void AgreementBench::PressReset()
{
    ClickMainButton(Main().ResetButton);
}

// The answer is set up before the click, because the dialog opens while the click is being
// handled. The name comes without its extension, which is added here.
fs::path AgreementBench::SaveAs(const std::string& name)
{
    const fs::path path = dir / (name + ".vqp");
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Save, kSettingFilter, QString::fromStdString(path.string()));
    ClickMainButton(Main().SaveButton);
    return path;
}

// A right click on a slot button asks for the file the slot is to use, so a dialog is expected;
// SelectSlot presses the same button and expects none. Slots count from 0 and must lie within
// MemorySlotButtons.
void AgreementBench::ChooseSlotFile(int slot, const fs::path& file)
{
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, QString::fromStdString(file.string()));
    ClickMainButton(Main().MemorySlotButtons[size_t(slot)], Qt::RightButton);
}

// The same exchange on the configuration panel, which stays in front afterwards.
void AgreementBench::ChooseConfigSlotFile(int slot, const fs::path& file)
{
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, kSettingFilter, QString::fromStdString(file.string()));
    ClickConfigButton(Config().SlotButton(slot), Qt::RightButton);
}

void AgreementBench::SelectSlot(int slot)
{
    ClickMainButton(Main().MemorySlotButtons[size_t(slot)]);
}

// The message box is announced before the first key, since it opens while the keys are being
// handled. The keys have to arrive in this order, each released before the next.
void AgreementBench::TypeSweepKeys()
{
    ToFront(Main());
    dialogs.ExpectBox("Who are you ? Best regards, Tobin", "Info", vcl::MB_OK, vcl::IDOK);
    for (Qt::Key key : {Qt::Key_K, Qt::Key_E, Qt::Key_V, Qt::Key_1, Qt::Key_7}) {
        vcl::testing::KeyPress(Main(), key);
        vcl::testing::KeyRelease(Main(), key);
    }
    Settle();
}

// One tick is 150 ms, so 4 ticks advance the time by 600 ms. ticks must not be negative, because
// the product is cast to an unsigned time.
void AgreementBench::AdvanceSweep(int ticks)
{
    Advance(uint64_t(150 * ticks));
    Settle();
}

// The sweep counts as running for as long as its window's timer is enabled. ProcessorHoldsTheModel
// uses this to decide which equaliser words it may not compare with the model.
bool AgreementBench::SweepRunning()
{
    return program->SweepWindow().Timer1.Enabled();
}

// The click on Store settles before it returns, so the program is not restarted in the middle of
// the transfer.
void AgreementBench::StoreAndReconnect()
{
    ClickMainButton(Main().StoreButton);
    Reconnect();
}

void AgreementBench::Reconnect()
{
    RestartProgram();
    ConnectAndHandOver();
    // The old pointer belongs to the program that has just ended, so it must not be compared with
    // a panel of the new one.
    front_ = nullptr;
    ToFront(Main());
}

// Puts a setting into the processor without the panels, so it can hold values that the panels
// would not let a user choose, and then reconnects to see how the program takes it up.
void AgreementBench::ReconnectToAnOlderStoredSetting(const std::function<void(settingmodel::SettingFields&)>& edit)
{
    // A reference into the live model: the edit, the sending and the encoding below all work on
    // the same fields.
    settingmodel::SettingFields& f = Model().MutableFields();
    edit(f);
    Model().SendAllSettings();
    // The sending has to be over before the image is written, as both end in the memories of the
    // same processor.
    Settle();
    const std::vector<uint8_t> image =
        settingmodel::EncodeSettingFile(f, program->Configuration(), Model().Description().GetCrossoverResolution());
    // Takes the place of a click on Store. It must precede Reconnect, whose handover is to find
    // this image.
    sim::WriteSettingImage(Processor().Memories(), image);
    Reconnect();
}

// ---- the invariant

::testing::AssertionResult AgreementBench::RunChecked(const std::vector<PanelStep>& steps)
{
    // Stops at the first step that fails, because later steps would build on a state that already
    // disagrees. Steps are numbered from 1 in the messages. The state before the first step is not
    // checked, and an empty list succeeds.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].run(*this);
        // A fatal assertion returns only from the function it stands in, so the loop has to ask
        // for it here. Non-fatal failures, like the one in MainSlider, do not end the run.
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
    // The recorded breaches come first: they name the exact edit that went wrong, while the
    // comparisons below see only the state it left.
    if (!stepBreaches_.empty()) {
        std::string breaches;
        for (const std::string& what : stepBreaches_)
            breaches += "\n  " + what;
        // Cleared once reported, so that a later call does not blame its own step for them.
        stepBreaches_.clear();
        return ::testing::AssertionFailure() << "the step changed what it must keep:" << breaches;
    }
    // The processor is compared before (b) refreshes a panel and (c) may click Save. Otherwise a
    // refresh could repair what the step left wrong, or its own writes could be blamed on the
    // step.
    if (auto held = ProcessorHoldsTheModel(); !held)
        return ::testing::AssertionFailure() << "(a) the processor differs from the model: " << held.message();
    if (auto volume = VolumeSwitchesFollowTheToggles(); !volume)
        return ::testing::AssertionFailure() << "(d) the volume switches differ from the toggles: " << volume.message();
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
    // The expected contents are the writes for the whole setting, made from the model and the
    // configuration. The trace is not const because a running sweep's words are replaced in it
    // below.
    std::vector<settingmodel::RecordedDspWrite> trace =
        testsupport::WholeSettingTrace(Model(), program->Configuration());
    if (SweepRunning()) {
        // The running sweep owns band 0 of the first four channels: those words are taken
        // as the processor holds them.
        for (int c = 0; c < std::min(4, Model().LoopChannelCount()); ++c) {
            const settingmodel::DspAddress band = Model().GetEqBandAddress(0, c);
            for (auto& write : trace) {
                // Addresses count words and each word is four bytes. A write may start before the
                // band or reach beyond it, so its words are tested one at a time: with the band at
                // word 100, a write of 40 bytes at word 98 has words 100 to 104 replaced, which
                // are its bytes 8 to 27.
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
    ::testing::AssertionResult held = testsupport::HoldsWhatTheTraceLeaves(Processor().Memories(), trace);
    // Uses the same adjusted trace, so the words that the sweep owns are not named as differences.
    if (!held)
        held << NamedDifferences(Model().Description(), Processor().Memories(), trace);
    return held;
}

::testing::AssertionResult AgreementBench::PanelsShowTheModel()
{
    // Mismatches are gathered here and reported together, so one failure shows everything that is
    // out of step. The text given to expect is built even when the condition holds, so it must be
    // valid to evaluate in both cases.
    std::string wrong;
    const auto expect = [&wrong](bool ok, const std::string& what) {
        if (!ok)
            wrong += "\n  " + what;
    };
    settingmodel::SettingModel& model = Model();
    panels::TForm2& main = Main();
    panels::PanelWidgetKit& kit = main.Kit;
    const int selected = model.GetSelectedChannel();

    // A panel behind another may lag behind the model until it is raised, so the main panel's
    // widgets are compared with the model only while it is in front.
    const bool mainInFront = front_ == &main;
    // The buttons that say which channels an edit changes.
    for (int c = 0; c < ChannelButtons() && mainInFront; ++c) {
        // Bit c of the mask belongs to channel c: with a mask of 5, buttons 0 and 2 must be lit
        // and the others dark.
        const int lit = kit.GetButtonState(main.FirstLinkButton + c);
        expect(lit == int((model.GetLinkMask() >> c) & 1u),
               "link button " + std::to_string(c) + " is " + (lit ? "lit" : "dark") + " while the link mask is " +
                   std::to_string(model.GetLinkMask()));
        const int chosen = kit.GetButtonState(main.FirstChannelButton + c);
        expect(chosen == (c == selected ? 1 : 0),
               "channel button " + std::to_string(c) + " is " + (chosen ? "lit" : "dark") +
                   " while the selected channel is " + std::to_string(selected));
    }

    // What the panel in front shows now, and what it shows when it is refreshed from the
    // model (the others refresh themselves when they come to the front).
    const auto faces = [&] {
        if (mainInFront)
            return Face(kit, "main");
        if (HasConfigPanel() && front_ == &Config())
            return Face(Config().Kit, "config");
        return Face(program->AlignPanel().Kit, "align");
    };
    // Has to be taken before any refresh. A widget that the step failed to redraw then differs
    // between the two faces, even though it looks right after the refresh.
    const std::vector<std::string> shown = faces();
    if (mainInFront) {
        main.RefreshMainPanel();
    } else if (HasConfigPanel() && front_ == &Config()) {
        Config().RefreshConfigPanel();
        Config().RefreshVolumeToggles();
    } else {
        program->AlignPanel().RefreshAlignDelayReadouts();
        program->AlignPanel().RefreshAlignPhaseReadouts();
        program->AlignPanel().RefreshAlignModeButtons();
        program->AlignPanel().RefreshAlignMuteButtons();
    }
    // Lets messages and transfers that the refresh set off finish before the second face is taken.
    Settle();
    const std::vector<std::string> refreshed = faces();
    // Works by position, as Face gives one line for each widget in a fixed order. The shorter
    // length bounds the loop, and unequal counts are reported separately below.
    for (size_t i = 0; i < std::min(shown.size(), refreshed.size()); ++i)
        expect(shown[i] == refreshed[i], "shows " + shown[i] + ", refreshed from the model " + refreshed[i]);
    expect(shown.size() == refreshed.size(), "a refresh adds or removes widgets");

    // The selected channel's sliders hold the model's values (a kit slider keeps its
    // value in its range: a value the control cannot offer shows here).
    const auto slider = [&](int index, int32_t value, const char* what) {
        // NoWidget marks a control this panel does not have. As the panel was refreshed above, a
        // mismatch here points to a value outside the slider's range: with a range of 20..200 and
        // 250 in the model, the slider stands at 200.
        if (index == panels::NoWidget || !mainInFront)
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
    expect(!mainInFront || kit.GetButtonState(main.MuteButton) == model.GetMute(selected), "the mute button");

    // A routing element holds the source its cell shows and the processor routes.
    for (int element = 0; element < 4 * model.LoopChannelCount(); ++element) {
        // There are four routing elements for each channel, so six channels check elements 0 to
        // 23. The raw field is compared with what GetRoutingSource answers, which reveals a stored
        // source that the model does not use as it stands.
        const int32_t held = model.Fields().routing[size_t(element)];
        expect(held == model.GetRoutingSource(element),
               "routing element " + std::to_string(element) + " holds source " + std::to_string(held) +
                   " and shows source " + std::to_string(model.GetRoutingSource(element)));
    }

    // The window of the device options shows the configuration.
    const settingmodel::DeviceConfiguration& config = program->Configuration();
    if (UsesDeviceConfigWindow()) {
        // The window loads its controls when it is shown: each value is one its control
        // offers, and an open window shows it.
        panels::TOpto& window = program->DeviceConfigWindow();
        const bool open = window.isVisible();
        const auto bar = [&](vcl::TScrollBar* control, int value, const char* what) {
            // In Qt a child of a closed window is not visible, yet isHidden() is true only if the
            // child itself was hidden. So this skips the controls that the layout leaves out and
            // still checks the ranges while the window is closed.
            if (control->isHidden())
                return;
            expect(value >= control->Min() && value <= control->Max(),
                   std::string(what) + " holds " + std::to_string(value) + ", its scroll bar offers " +
                       std::to_string(control->Min()) + ".." + std::to_string(control->Max()));
            expect(!open || control->Position() == value, std::string(what) + " shows " +
                                                               std::to_string(control->Position()) + ", it holds " +
                                                               std::to_string(value));
        };
        bar(window.ScrollBar1, config.GetPowerSaveTime(), "the power-save time");
        bar(window.ScrollBar2, config.GetAuxGain(), "the AUX gain");
        bar(window.ScrollBar3, config.GetDetectionSensitivity(), "the sensitivity");
        bar(window.ScrollBar4, config.GetReleaseTime(), "the release time");
        bar(window.ScrollBar5, config.GetRearAttenuation(), "the rear attenuation");
        // The groups of the model's layout (as the window lays itself out), and the item
        // each byte chooses.
        const int family = settingmodel::ConfigurationContextOf(model).Family();
        // Compares the byte with the group's items and returns the caption of the item it chooses.
        // A value the group does not offer gives "(none)", which keeps Items() from being indexed
        // out of range and matches neither remote caption below.
        const auto item = [&](vcl::TRadioGroup* group, int value, const char* what) {
            const bool offered = value >= 0 && value < group->Count();
            expect(offered, std::string(what) + " holds " + std::to_string(value) + ", " +
                                group->objectName().toStdString() + " offers " + std::to_string(group->Count()) +
                                " items");
            expect(!open || group->ItemIndex() == value, std::string(what) + " shows item " +
                                                             std::to_string(group->ItemIndex()) + ", it holds " +
                                                             std::to_string(value));
            return offered ? group->Items()[value].toStdString() : std::string("(none)");
        };
        struct Groups {
            vcl::TRadioGroup *control1, *control2, *modeSwitch, *detection, *auxMode;
        };
        // Families 1 and 2 share the groups for detection and AUX mode but have their own for the
        // other three; all other families use the third set.
        const Groups groups = family == 1   ? Groups{window.RadioGroup2, window.RadioGroup3, window.RadioGroup4,
                                                   window.RadioGroup5, window.RadioGroup6}
                              : family == 2 ? Groups{window.RadioGroup8, window.RadioGroup9, window.RadioGroup10,
                                                     window.RadioGroup5, window.RadioGroup6}
                                            : Groups{window.RadioGroup14, window.RadioGroup13, window.RadioGroup15,
                                                     window.RadioGroup11, window.RadioGroup12};
        if (!window.RadioGroup1->isHidden())
            item(window.RadioGroup1, config.GetImpedance(), "the impedance");
        // The two captions are kept because the check of the remote toggles below compares text.
        const std::string control1 = item(groups.control1, config.GetControl1(), "Control1");
        const std::string control2 = item(groups.control2, config.GetControl2(), "Control2");
        item(groups.modeSwitch, config.GetModeSwitch(), "the mode switch");
        item(groups.detection, config.GetDetectionMode(), "the detection mode");
        if (!groups.auxMode->isHidden())
            item(groups.auxMode, config.GetAuxMode(), "the AUX mode");
        // The box works the other way round from the field: it is ticked when the power-save value
        // is 0.
        expect(!open || window.CheckBox1->Checked() == (config.GetPowerSave() == 0), "the power-save box");
        // The configuration panel's remote toggles say what the window's remote groups say.
        if (HasConfigPanel() && front_ == &Config()) {
            // Compared by caption rather than by item number, so the check does not depend on
            // where the item stands in each family's group.
            const int master = Config().Kit.GetButtonState(Config().MasterVolumeToggle());
            const int subwoofer = Config().Kit.GetButtonState(Config().SubwooferVolumeToggle());
            expect(master == (control1 == "Master Volume" ? 1 : 0),
                   std::string("the master-volume toggle is ") + (master ? "ticked" : "not ticked") +
                       " while Control1 is \"" + control1 + '"');
            expect(subwoofer == (control2 == "Subwoofer Volume" ? 1 : 0),
                   std::string("the subwoofer-volume toggle is ") + (subwoofer ? "ticked" : "not ticked") +
                       " while Control2 is \"" + control2 + '"');
        }
    } else {
        // It refreshes itself when it is shown.
        panels::TForm8& window = program->OptionsWindow();
        // Source 1 ticks CheckBox1, 2 ticks CheckBox3 and 0 leaves both clear. For a larger value
        // the two boxes are not compared.
        const uint8_t source = model.GetMasterVolumeSource();
        if (window.isVisible() && source <= 2) {
            expect(window.CheckBox1->Checked() == (source == 1), "the master-volume box");
            expect(window.CheckBox3->Checked() == (source == 2), "the tracking box");
        }
        // Any value other than 0 counts as ticked. A closed window passes, since it reloads its
        // boxes when shown.
        expect(!window.isVisible() || window.CheckBox2->Checked() == (model.GetSubwooferVolumeControl() != 0),
               "the subwoofer-volume box");
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

// Finds the bytes that depend on the link mask by encoding the same fields twice, with no bit set
// and with all bits set, and noting where the results differ. This needs no knowledge of the
// file's layout; a mask stored as four plain bytes from offset 40 would give 40 to 43.
std::vector<size_t> AgreementBench::LinkMaskOffsets()
{
    // A copy, so that trying out the two masks leaves the model alone.
    settingmodel::SettingFields fields = Model().Fields();
    const int32_t resolution = Model().Description().GetCrossoverResolution();
    fields.linkMask = 0;
    const std::vector<uint8_t> none = settingmodel::EncodeSettingFile(fields, program->Configuration(), resolution);
    fields.linkMask = ~0u;
    const std::vector<uint8_t> all = settingmodel::EncodeSettingFile(fields, program->Configuration(), resolution);
    std::vector<size_t> offsets;
    for (size_t at = 0; at < std::min(none.size(), all.size()); ++at)
        if (none[at] != all[at])
            offsets.push_back(at);
    return offsets;
}

::testing::AssertionResult AgreementBench::SavedSettingLoadsBack()
{
    // Encoded before the Save button is clicked, so the file is measured against the state the
    // step left, not one the click might have altered.
    const std::vector<uint8_t> setting = settingmodel::EncodeSetting(program->SettingTarget());
    // Through the panel's Save button; the random runs, whose steps are many, write the
    // same bytes without the button and its flush to the disk.
    const std::string name = "agreement-" + std::to_string(saves_++ % 2);
    // The names agreement-0 and agreement-1 take turns, so a long run leaves at most two of these
    // files, and the one saved before the newest is still there to look at.
    fs::path path = dir / (name + ".vqp");
    // SaveAs brings the main panel to the front, so after this check the next step starts from
    // there whatever panel the last one used. That is also why the panels are compared before the
    // save.
    if (saveThroughPanel)
        path = SaveAs(name);
    else
        testsupport::WriteFileBytes(path, setting);
    const std::vector<uint8_t> saved = testsupport::ReadFileBytes(path);
    if (saved != setting)
        return ::testing::AssertionFailure() << "Save wrote another setting than the model's, "
                                             << FirstDifference(saved, setting);
    const testsupport::ReloadedSetting reloaded =
        testsupport::ReloadSettingFile(Model(), program->Configuration(), path);
    if (!reloaded.loaded)
        return ::testing::AssertionFailure() << "the saved file does not load: " << reloaded.problem;
    // A load links the selected channel alone: the link mask is the one field that need
    // not come back as it was saved.
    std::vector<uint8_t> savedAgain = reloaded.savedAgain;
    // Puts the saved mask bytes into the reloaded copy so that they cannot count as a difference.
    // The bounds matter because the two files may differ in length, which the comparison below
    // then reports.
    for (size_t at : LinkMaskOffsets())
        if (at < savedAgain.size() && at < saved.size())
            savedAgain[at] = saved[at];
    if (savedAgain != saved)
        return ::testing::AssertionFailure() << "loaded and saved again, the file differs, "
                                             << FirstDifference(savedAgain, saved);
    // Equal files do not show that a load sends the processor the same contents, so the writes
    // made by the load are compared with those of the model too.
    if (auto same = testsupport::LeaveTheSameWords(
            testsupport::WholeSettingTrace(Model(), program->Configuration()), reloaded.trace);
        !same)
        return ::testing::AssertionFailure() << "loaded, it sends other words: " << same.message();
    return ::testing::AssertionSuccess();
}

} // namespace agreement
