// The agreement of processor, panels and saved setting on seeded random sequences of
// panel actions, on every sample model. A sequence that breaks it is cut down to the
// shortest sequence that still does, which the failure shows with its seed.
//
// The suite runs a few hundred sequences per model. A longer run:
//   VELTRONA_AGREEMENT_MINUTES=30 build/tests/agreement/agreement_test --gtest_filter='RandomAgreement*'
// (the minutes are shared by the models); VELTRONA_AGREEMENT_SEQUENCES=n sets the
// count per model instead, VELTRONA_AGREEMENT_SEED the first seed.
#include "AgreementBench.h"

#include "panels/config/RoleStepping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using agreement::AgreementBench;
using agreement::PanelStep;

// The position in this list goes into the high bits of the seeds, so reordering or inserting a
// model changes which sequences a given seed stands for. The names also become test name suffixes,
// so they must be unique and made of letters, digits or underscores.
const std::vector<std::string> kModels = {"KV20", "ORVEL", "TARN", "LUMIK", "KV22", "KV62", "CORVA", "PELTA"};

// Sequences per model in the suite, and their length.
constexpr int kSuiteSequences = 200;
// Raising this keeps the start of a seed's sequence as it was and adds actions at its end, since
// the actions are drawn one after another.
constexpr int kSequenceLength = 6;
// Distinct disagreements shrunk and reported per model before the run stops.
constexpr int kReportedDisagreements = 4;

// An unset or empty variable gives no value, so the caller's default applies. Text that does not
// start with a number gives 0, which is a value: as a sequence count it runs nothing, as minutes
// it means an untimed run.
std::optional<long> FromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    return std::strtol(text, nullptr, 10);
}

// One random action, as numbers: what it does is decided when it runs, against the
// panels as they are then (a slider's value is a fraction of its range).
struct Action {
    // The order is tied to kWeights, which is indexed by these values. A new kind goes before
    // KindCount with its weight at the same position; a kind left without a weight gets 0 and is
    // never drawn.
    enum Kind {
        SelectChannel,
        Link,
        Drag,
        KeyStep,
        MainButton,
        OutputRole,
        InputRole,
        Routing,
        VolumeToggle,
        Reset,
        SaveAndChoose,
        ReloadSlot,
        Crafted,
        DeviceWindow,
        Sweep,
        StoreAndReconnect,
        Align,
        FineEditAcrossBands,
        KindCount
    };
    // The kind and the two raw draws stay fixed while a failing sequence is shrunk, but what they
    // select can change, because earlier actions that were dropped no longer shape the panels.
    Kind kind;
    uint32_t a, b;
};

// How often each kind comes, out of the sum.
constexpr int kWeights[Action::KindCount] = {8, 6, 30, 8, 8, 6, 3, 5, 2, 3, 3, 2, 1, 3, 2, 1, 4, 4};

// Takes exactly three draws per action: the kind, a, then b. Another number or order of draws
// changes the sequences behind the seeds. Plain remainders of mt19937 output are the same with
// every standard library, which the standard distributions do not promise.
Action RandomAction(std::mt19937& rng)
{
    int total = 0;
    for (int w : kWeights)
        total += w;
    // Walks the weights until the pick falls inside one. A pick of 20 loses 8 for SelectChannel
    // and 6 for Link, and the remaining 6 is below 30, so it is a Drag. The pick is below the
    // total, so the walk ends before KindCount.
    int pick = int(rng() % uint32_t(total));
    int kind = 0;
    while (pick >= kWeights[kind])
        pick -= kWeights[kind++];
    const uint32_t a = uint32_t(rng());
    return {Action::Kind(kind), a, uint32_t(rng())};
}

// Turns an action into a slider and a target value, handed back through the two references, and
// returns the slider's name. It moves nothing: the caller still has to check that the slider is
// on. The bench must offer at least one slider, as their number is a divisor.
std::string SliderText(AgreementBench& b, const Action& action, int& slider, int& value)
{
    const auto sliders = b.MainSliders();
    const auto& chosen = sliders[action.a % sliders.size()];
    slider = chosen.index;
    const panels::PanelWidgetKit& kit = b.Main().Kit;
    const int lowest = kit.GetSliderMin(slider), highest = kit.GetSliderMax(slider);
    // Both ends of the range can be reached. With a range of -12 to 12 there are 25 positions, and
    // b = 30 gives 30 % 25 = 5, so the value is -7.
    value = lowest + int(action.b % uint32_t(highest - lowest + 1));
    return chosen.name;
}

// The fine equaliser's frequency or Q with a channel linked whose bands differ from the
// selected one's (another block count, or a subwoofer against an ordinary channel) where
// the model has one: the edit must keep every gain.
std::string RunFineEditAcrossBands(AgreementBench& b, uint32_t a, uint32_t c)
{
    panels::TForm2& m = b.Main();
    if (m.Equaliser.FineFreqSlider == panels::NoWidget || m.Equaliser.FineEqButton == panels::NoWidget)
        return "(no fine equaliser)";
    settingmodel::SettingModel& model = b.Model();
    // Two channels count as having the same bands when both the second equaliser block and the
    // subwoofer state match.
    const auto bandsKind = [&](int channel) {
        return std::pair{model.Description().HasSecondEqBlock(channel) != 0, model.IsSubwooferChannel(channel)};
    };
    const int channels = b.ChannelButtons();
    const int selected = int(a % uint32_t(channels));
    std::vector<int> others;
    for (int channel = 0; channel < channels; ++channel)
        if (bandsKind(channel) != bandsKind(selected))
            others.push_back(channel);
    // When all channels have the same bands, any other channel serves, so the edit still runs with
    // a second channel involved.
    if (others.empty())
        for (int channel = 0; channel < channels; ++channel)
            if (channel != selected)
                others.push_back(channel);
    if (others.empty())
        return "(one channel only)";
    // Dividing by 16 first keeps this choice from simply repeating the remainder that picked the
    // selected channel. The selected channel is in neither version of the list, so the two always
    // differ.
    const int linked = others[(a / 16) % others.size()];
    const int band = int(c % uint32_t(settingmodel::kEqBands));
    // One draw supplies three choices from different parts of the number. With c = 100, c / 32 is
    // 3, which is odd and picks Q, and c / 64 is 1, which puts the value one above the lowest.
    const bool q = (c / 32) % 2 == 1;
    const int slider = q ? m.Equaliser.FineQSlider : m.Equaliser.FineFreqSlider;
    const int lowest = m.Kit.GetSliderMin(slider), highest = m.Kit.GetSliderMax(slider);
    const int value = lowest + int((c / 64) % uint32_t(highest - lowest + 1));
    // The selection comes first, so that the link button clicked afterwards belongs to a channel
    // other than the selected one. The drag comes last, when the band and the link are in place.
    b.SelectChannel(selected);
    b.FollowBand(band);
    b.ClickLink(linked);
    b.DragFineSliderKeepingGains(slider, value);
    return "select channel " + std::to_string(selected) + ", follow band " + std::to_string(band) +
           ", link channel " + std::to_string(linked) + ", drag the fine " + (q ? "Q" : "frequency") +
           " slider to " + std::to_string(value);
}

// The processor's stored setting as the older software left it (routing sources past
// the inputs, volume bytes that need not be what the knobs say), read back at the next
// connect.
std::string ReconnectToAnOlderStoredSetting(AgreementBench& b, uint32_t seed)
{
    // The lambda holds this local generator by reference, so it may be called only while this
    // function is running. The seed is printed in the text, which is enough to produce the same
    // values again.
    std::mt19937 values(seed);
    b.ReconnectToAnOlderStoredSetting([&values](settingmodel::SettingFields& f) {
        // The same cell can be hit twice, so up to four cells change, to sources 0 to 11. The
        // right side of an assignment is evaluated first, so the source is drawn before the cell;
        // splitting the line the other way round would change the values of a seed.
        for (int n = 0; n < 4; ++n)
            f.routing[values() % f.routing.size()] = int32_t(values() % 12);
        f.masterVolumeSource = uint8_t(values() % 3);
        f.subwooferVolumeFlag = uint8_t(values() % 2);
    });
    return "a stored setting of the older software (values " + std::to_string(seed) +
           "), read back at the next connect";
}

// Runs the action and says what it did.
std::string Run(AgreementBench& b, const Action& action)
{
    const bool config = b.HasConfigPanel();
    const uint32_t a = action.a, c = action.b;
    switch (action.kind) {
    case Action::SelectChannel: {
        const int channel = int(a % uint32_t(b.ChannelButtons()));
        b.SelectChannel(channel);
        return "select channel " + std::to_string(channel);
    }
    case Action::Link: {
        const int channel = int(a % uint32_t(b.ChannelButtons()));
        b.ClickLink(channel);
        return "click the link button of channel " + std::to_string(channel);
    }
    case Action::Drag: {
        int slider = 0, value = 0;
        const std::string name = SliderText(b, action, slider, value);
        if (b.Main().Kit.Slider(slider).Disabled)
            return "(the " + name + " slider is off)";
        b.DragMainSlider(slider, value);
        return "drag the " + name + " slider to " + std::to_string(value);
    }
    case Action::KeyStep: {
        const auto sliders = b.MainSliders();
        const auto& chosen = sliders[a % sliders.size()];
        // The remainder gives -3 to 3 and a zero becomes 1, so that at least one key is pressed: c
        // % 7 = 0 gives -3, 3 gives 1 and 6 gives 3.
        const int delta = int(c % 7) - 3 == 0 ? 1 : int(c % 7) - 3;
        // A slider that is off cannot be chosen for the keys.
        if (b.Main().Kit.Slider(chosen.index).Disabled)
            return "(the " + chosen.name + " slider is off)";
        b.StepMainSlider(chosen.index, delta);
        return "press " + std::string(delta > 0 ? "+" : "-") + " " + std::to_string(std::abs(delta)) +
               " times on the " + chosen.name + " slider";
    }
    case Action::MainButton: {
        const auto buttons = b.MainButtons();
        const auto& chosen = buttons[a % buttons.size()];
        // The fine equaliser's button: a left click resets the band frequencies, a right
        // click sets the bands flat; both ask first.
        const bool fine = chosen.name == "fine equaliser";
        // The two low bits cover the four combinations: c % 4 = 0 is left and Yes, 1 right and
        // Yes, 2 left and No, 3 right and No. Other buttons get a plain left click.
        const bool right = fine && c % 2 == 1;
        const bool sure = c % 4 < 2;
        // The expected question and its answer must be set up before the click, since the click is
        // what brings up the box.
        if (fine)
            b.ExpectBox(right ? "Are you sure to set the EQ to flat ?"
                              : "All frequency bands will be set to their default value! Are you sure?",
                        "Info", vcl::MB_YESNO, sure ? vcl::IDYES : vcl::IDNO);
        b.ClickMainButton(chosen.index, right ? Qt::RightButton : Qt::LeftButton);
        return std::string(right ? "right-click " : "click ") + chosen.name +
               (fine ? sure ? " and answer Yes" : " and answer No" : "");
    }
    case Action::OutputRole: {
        if (!config)
            return "(no configuration panel)";
        const int output = int(a % uint32_t(b.Config().OutputButtonCount()));
        const bool next = c % 2 == 0;
        b.ClickConfigButton(b.Config().OutputButton(output), next ? Qt::LeftButton : Qt::RightButton);
        // Names both the button and the channel the layout assigns to it, as the two numbers need
        // not be equal.
        return std::string(next ? "next" : "previous") + " role of output " + std::to_string(output) + " (channel " +
               std::to_string(panels::OutputButtonChannel(b.Config().Layout(), output)) + ")";
    }
    case Action::InputRole: {
        if (!config)
            return "(no configuration panel)";
        const int input = int(a % uint32_t(b.Config().InputButtonCount()));
        const bool next = c % 2 == 0;
        b.ClickConfigButton(b.Config().InputButton(input), next ? Qt::LeftButton : Qt::RightButton);
        return std::string(next ? "next" : "previous") + " role of input " + std::to_string(input);
    }
    case Action::Routing: {
        if (!config)
            return "(no configuration panel)";
        const int cell = int(a % uint32_t(b.Config().RoutingCellCount()));
        const bool next = c % 2 == 0;
        // The mouse buttons are the other way round from the role buttons: here the right button
        // goes to the next source and the left one to the previous.
        b.ClickConfigButton(b.Config().RoutingCell(cell), next ? Qt::RightButton : Qt::LeftButton);
        return std::string(next ? "next" : "previous") + " source of routing cell " + std::to_string(cell);
    }
    case Action::VolumeToggle: {
        if (!config)
            return "(no configuration panel)";
        const bool subwoofer = a % 2 == 0;
        b.ClickConfigButton(subwoofer ? b.Config().SubwooferVolumeToggle() : b.Config().MasterVolumeToggle());
        return std::string("click the ") + (subwoofer ? "subwoofer" : "master") + "-volume toggle";
    }
    case Action::Reset:
        b.PressReset();
        return "press Reset";
    case Action::SaveAndChoose: {
        // Three names are shared by all saves of a sequence, so a later save can use the name of a
        // file that a slot already holds.
        const std::string name = "random-" + std::to_string(a % 3);
        const int slot = int(c % 2);
        // The second bit picks the panel and the lowest bit the slot, so both slots are reached
        // from both panels. Models without a configuration panel use the main one.
        const bool configPanel = config && c % 4 >= 2;
        const std::filesystem::path file = b.SaveAs(name);
        if (configPanel)
            b.ChooseConfigSlotFile(slot, file);
        else
            b.ChooseSlotFile(slot, file);
        return "save as " + name + " and choose it for slot " + std::to_string(slot) + " of the " +
               (configPanel ? "configuration" : "main") + " panel";
    }
    case Action::ReloadSlot: {
        const int slot = int(a % 2);
        // An empty slot is recognised by this text and is not clicked.
        if (b.Program().MemorySlots().GetSlotFile(slot) == "No File")
            return "(slot " + std::to_string(slot) + " has no file)";
        b.SelectSlot(slot);
        return "click slot " + std::to_string(slot);
    }
    case Action::Crafted: {
        // The model's setting with some fields and configuration bytes beyond what the
        // controls offer.
        settingmodel::SettingFields f = b.Model().Fields();
        // Both start as copies of the present state, so whatever the draws below leave alone keeps
        // its current value in the file.
        settingmodel::DeviceConfiguration configuration = b.Program().Configuration();
        // The contents depend on the present state and on a alone, which is why the text gives a
        // as the key to the values.
        std::mt19937 values(a);
        // Two changes, which may hit the same item, in which case the later one stands. The case
        // numbers only map draws to items, so renumbering them changes what existing seeds
        // produce.
        for (int n = 0; n < 2; ++n) {
            const auto byte = uint8_t(values());
            switch (values() % 6) {
            case 0: configuration.SetAuxGain(byte); break;
            case 1: configuration.SetControl2(byte % 5); break;
            case 4: configuration.SetControl1(byte % 5); break;
            case 2: configuration.SetReleaseTime(byte); break;
            case 3: configuration.SetImpedance(byte % 4); break;
            default: configuration.SetPowerSaveTime(int32_t(values() % 1000)); break;
            }
        }
        for (int n = 0; n < 6; ++n) {
            // The channel is drawn before the field is known and goes unused for the volume
            // sources and the routing, which has its own index. Moving the draw into the cases
            // would shift the values that follow.
            const size_t channel = values() % settingmodel::kModelChannels;
            switch (values() % 7) {
            case 0: f.gain[channel] = int32_t(values() % 200) - 100; break;
            case 5:
                f.masterVolumeSource = uint8_t(values() % 4);
                f.subwooferVolumeFlag = uint8_t(values() % 3);
                break;
            case 1: f.phase[channel] = int32_t(values() % 40); break;
            case 2: f.highpass.frequency[channel] = int32_t(values() % 2000); break;
            case 3: f.outputRoles[channel] = int32_t(values() % 30); break;
            case 4: f.routing[values() % f.routing.size()] = int32_t(values() % 14); break;
            default: f.delay[channel] = int32_t(values() % 5000); break;
            }
        }
        // The values reach the program by way of a file and a slot, so they take the loading path
        // and not a direct write to the model.
        const std::filesystem::path file = b.WriteSettingFile("crafted", f, configuration);
        const bool configPanel = config && c % 2 == 1;
        if (configPanel)
            b.ChooseConfigSlotFile(0, file);
        else
            b.ChooseSlotFile(0, file);
        return "load a crafted file (values " + std::to_string(a) + ") through slot 0 of the " +
               (configPanel ? "configuration" : "main") + " panel";
    }
    case Action::DeviceWindow: {
        b.Program().ShowDeviceConfiguration();
        // The choices below depend on which widgets are visible, so the window is given time to
        // settle before they are asked.
        b.Settle();
        std::string what;
        if (b.UsesDeviceConfigWindow()) {
            panels::TOpto& w = b.Program().DeviceConfigWindow();
            std::vector<vcl::TRadioGroup*> groups;
            for (vcl::TRadioGroup* g : {w.RadioGroup1, w.RadioGroup2, w.RadioGroup3, w.RadioGroup4, w.RadioGroup5,
                                        w.RadioGroup6, w.RadioGroup7, w.RadioGroup8, w.RadioGroup9, w.RadioGroup10,
                                        w.RadioGroup11, w.RadioGroup12, w.RadioGroup13, w.RadioGroup14,
                                        w.RadioGroup15, w.RadioGroup16})
                if (g->isVisible() && g->Count() > 0)
                    groups.push_back(g);
            std::vector<vcl::TScrollBar*> bars;
            for (vcl::TScrollBar* s : {w.ScrollBar1, w.ScrollBar2, w.ScrollBar3, w.ScrollBar4, w.ScrollBar5})
                if (s->isVisible())
                    bars.push_back(s);
            // Groups and bars share one numbering, groups first. With 3 groups and 2 bars, a = 9
            // gives 9 % 5 = 4, which is past the groups and so means bar 4 - 3 = 1.
            const size_t choices = groups.size() + bars.size();
            if (choices == 0) {
                what = "(nothing to choose in the device configuration window)";
            } else if (a % choices < groups.size()) {
                vcl::TRadioGroup* g = groups[a % choices];
                const int item = int(c % uint32_t(g->Count()));
                vcl::testing::ClickButton(*g->Button(item));
                what = "choose \"" + g->Items()[item].toStdString() + "\" in " + g->objectName().toStdString();
            } else {
                vcl::TScrollBar* s = bars[a % choices - groups.size()];
                const int position = s->Min() + int(c % uint32_t(s->Max() - s->Min() + 1));
                s->SetPosition(position);
                what = "move " + s->objectName().toStdString() + " to " + std::to_string(position);
            }
            // The window is hidden again in both branches, so the next action works on the panels
            // without it.
            w.Hide();
        } else {
            panels::TForm8& w = b.Program().OptionsWindow();
            std::vector<vcl::TCheckBox*> boxes;
            for (vcl::TCheckBox* box : {w.CheckBox1, w.CheckBox2, w.CheckBox3})
                if (box->isVisible())
                    boxes.push_back(box);
            // Relies on at least one of the three boxes being visible, as their number is the
            // divisor.
            vcl::TCheckBox* box = boxes[a % boxes.size()];
            vcl::testing::ClickButton(*box);
            what = "click \"" + box->Caption().toStdString() + "\" in the options window";
            w.Hide();
        }
        b.Settle();
        return what;
    }
    case Action::Sweep: {
        // The same keys start and stop the sweep, so the two calls must stay paired. Between them
        // come 0 to 3 ticks; with 0 the sweep is stopped right after its start.
        b.TypeSweepKeys();
        b.AdvanceSweep(int(a % 4));
        b.TypeSweepKeys();
        return "start the sweep, " + std::to_string(a % 4) + " ticks, stop it";
    }
    case Action::StoreAndReconnect:
        // One draw in three has the stored setting replaced by an older one, with c as the seed of
        // its values. The others go through an ordinary store.
        if (a % 3 == 0)
            return ReconnectToAnOlderStoredSetting(b, c);
        b.StoreAndReconnect();
        return "Store, then start the DSP tool again and connect";
    case Action::Align: {
        std::string what;
        // The returns inside the lambda leave only the lambda; the text travels out through the
        // captured string.
        b.OnTheAlignPanel([&](panels::TForm5& align) {
            if (align.RowCount() == 0) {
                what = "(the align panel has no rows)";
                return;
            }
            const int row = int(a % uint32_t(align.RowCount()));
            const panels::AlignRowWidgets& widgets = align.Row(row);
            const std::string where = " of align row " + std::to_string(row);
            // The remainder by 5 picks the control: 0 delay slider, 1 phase slider, 2 mute, 3
            // distance, 4 delay button. The slider value uses c / 5, so it does not depend on that
            // choice: c = 20 is the delay slider at 4 above its lowest, if the range reaches that
            // far.
            switch (c % 5) {
            case 0:
            case 1: {
                const int slider = c % 5 == 0 ? widgets.delaySlider : widgets.phaseSlider;
                // The test for a missing widget has to come first, because the second half uses
                // the number to look the slider up.
                if (slider == panels::NoWidget || align.Kit.Slider(slider).Disabled) {
                    what = "(no slider" + where + ")";
                    return;
                }
                const int lowest = align.Kit.GetSliderMin(slider), highest = align.Kit.GetSliderMax(slider);
                const int value = lowest + int((c / 5) % uint32_t(highest - lowest + 1));
                b.DragSliderOf(align.Kit, slider, value);
                what = std::string("drag the ") + (c % 5 == 0 ? "delay" : "phase") + " slider" + where + " to " +
                       std::to_string(value);
                return;
            }
            default: {
                const int button = c % 5 == 2 ? widgets.mute : c % 5 == 3 ? widgets.distance : widgets.delay;
                if (button == panels::NoWidget) {
                    what = "(no button" + where + ")";
                    return;
                }
                b.ClickAlignButton(button);
                what = std::string("click the ") + (c % 5 == 2 ? "mute" : c % 5 == 3 ? "distance" : "delay") +
                       " button" + where;
                return;
            }
            }
        });
        return "on the align panel: " + what + ", then back to the main panel";
    }
    case Action::FineEditAcrossBands:
        return RunFineEditAcrossBands(b, a, c);
    case Action::KindCount:
        break;
    }
    // Reached for KindCount, which is a count and which RandomAction does not produce.
    return "?";
}

// When a run fails, texts holds one entry for each action run, the failing one last, so its size
// equals failedAt. A failure with failedAt at 0 came before any action.
struct Outcome {
    bool agrees = true;
    std::string message;
    size_t failedAt = 0; // actions run before and including the failing one
    std::vector<std::string> texts;
};

// Opens the model anew for each run, so that a shortened sequence is judged from the same starting
// procedure as the full one. It stops at the first disagreement, since later actions would build
// on a state that is already wrong.
Outcome RunSequence(AgreementBench& b, const std::string& model, const std::vector<Action>& actions)
{
    Outcome outcome;
    b.saveThroughPanel = false;
    b.Open(model);
    // A disagreement the hand-over leaves is no sequence's.
    if (const ::testing::AssertionResult agrees = b.Agrees(); !agrees) {
        outcome.agrees = false;
        outcome.message = "after the hand-over, before any action:\n" + std::string(agrees.message());
        return outcome;
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        // The text is stored before the check, so the action that causes the failure is in the
        // listing too.
        outcome.texts.push_back(Run(b, actions[i]));
        const ::testing::AssertionResult agrees = b.Agrees();
        if (!agrees) {
            outcome.agrees = false;
            outcome.message = agrees.message();
            outcome.failedAt = i + 1;
            return outcome;
        }
    }
    return outcome;
}

// The kind of a disagreement: which check, and the first thing it names.
std::string KindOf(const std::string& message)
{
    // Finds the end of the second line. With no line break at all, npos + 1 wraps to 0, the search
    // finds nothing again and the whole message is used.
    const size_t line = message.find('\n', message.find('\n') + 1);
    std::string kind = message.substr(0, std::min(message.size(), line == std::string::npos ? message.size() : line));
    // Numbers vary between sequences that show the same disagreement.
    std::string shape;
    for (char ch : kind)
        if (!(ch >= '0' && ch <= '9'))
            shape += ch;
    // Messages that agree in their first 80 characters after the digits are gone count as one
    // kind.
    return shape.substr(0, 80);
}

// Drops actions one at a time while the sequence still fails: the shortest failing
// sequence this search finds.
std::vector<Action> Shrink(AgreementBench& b, const std::string& model, std::vector<Action> actions, Outcome& last)
{
    // Actions after the failing one never ran and can go at once. A failure at the hand-over
    // leaves an empty list, and the search below is skipped.
    actions.resize(last.failedAt);
    bool dropped = !actions.empty();
    // Passes repeat until one drops nothing, because removing a later action can make an earlier
    // one unnecessary.
    while (dropped) {
        dropped = false;
        for (size_t i = 0; i < actions.size() && actions.size() > 1; ++i) {
            std::vector<Action> shorter = actions;
            shorter.erase(shorter.begin() + std::ptrdiff_t(i));
            Outcome tried = RunSequence(b, model, shorter);
            // A failure before the first action says nothing about the shorter sequence and is not
            // accepted. Any other disagreement is, even of a different kind from the one being
            // shrunk, so the final message can differ from the first.
            if (!tried.agrees && tried.failedAt > 0) {
                // The shorter sequence may fail sooner than its end, which removes the rest as
                // well.
                shorter.resize(tried.failedAt);
                actions = shorter;
                // Kept in step with the actions, so that the caller's message and texts describe
                // the sequence returned.
                last = tried;
                dropped = true;
                // The next action has moved into this position, so the index must stay. At 0 the
                // unsigned value wraps round and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
    return actions;
}

// The fixture is itself the bench, so the test passes *this to the functions above.
class RandomAgreement : public AgreementBench, public ::testing::WithParamInterface<std::string> {};

TEST_P(RandomAgreement, PanelActionSequences)
{
    const std::string model = GetParam();
    const long minutes = FromEnvironment("VELTRONA_AGREEMENT_MINUTES").value_or(0);
    // An explicit count wins over the default. With minutes alone the count is no limit in
    // practice and the clock ends the run; with both set, whichever is reached first does.
    const long count = FromEnvironment("VELTRONA_AGREEMENT_SEQUENCES").value_or(minutes > 0 ? LONG_MAX : kSuiteSequences);
    const auto start = std::chrono::steady_clock::now();
    const auto inTime = [&] {
        // Thirty minutes over the 8 models are 1800 / 8 = 225 seconds each. The clock is read
        // between sequences, so one that has begun, with its shrinking, is finished past the
        // limit.
        return minutes <= 0 || std::chrono::steady_clock::now() - start <
                                   std::chrono::seconds(minutes * 60 / long(kModels.size()));
    };
    const uint32_t firstSeed = uint32_t(FromEnvironment("VELTRONA_AGREEMENT_SEED").value_or(1));
    // Gives each model its own range of seeds, 2^24 apart. The printed seed includes this part:
    // seed 16777221 for ORVEL, at index 1, is 16777216 + 5, so VELTRONA_AGREEMENT_SEED=5 with a
    // count of 1 runs that sequence again.
    const uint32_t modelSeeds = uint32_t(std::find(kModels.begin(), kModels.end(), model) - kModels.begin()) << 24;

    // The suite stops once a few kinds of disagreement are shown; a timed run goes on to
    // its end and counts the failing sequences of kinds already shown.
    std::set<std::string> seen;
    long run = 0, failing = 0;
    for (; run < count && inTime() && (minutes > 0 || int(seen.size()) < kReportedDisagreements); ++run) {
        const uint32_t seed = modelSeeds + firstSeed + uint32_t(run);
        // A new generator for each sequence, so one can be repeated from its seed without running
        // those before it.
        std::mt19937 rng(seed);
        std::vector<Action> actions;
        for (int i = 0; i < kSequenceLength; ++i)
            actions.push_back(RandomAction(rng));
        Outcome outcome = RunSequence(*this, model, actions);
        if (outcome.agrees)
            continue;
        ++failing;
        // Once the limit is reached the first test skips the insert, so the set stops growing. The
        // failure has already been counted above, whether or not it is reported.
        if (int(seen.size()) >= kReportedDisagreements || !seen.insert(KindOf(outcome.message)).second)
            continue;
        // Must come before the listing is built, because it replaces outcome with that of the
        // shortened sequence.
        const std::vector<Action> shortest = Shrink(*this, model, actions, outcome);
        std::string listing;
        for (size_t i = 0; i < outcome.texts.size(); ++i)
            listing += "\n  " + std::to_string(i + 1) + ". " + outcome.texts[i];
        // A non-fatal failure: the test is marked failed but the loop goes on to look for further
        // kinds.
        ADD_FAILURE() << model << ", seed " << seed << ": the shortest failing sequence found (" << shortest.size()
                      << " of " << kSequenceLength << " actions):" << listing << "\n" << outcome.message;
    }
    std::printf("[ %s ] %ld random sequences of %d actions in %.1f s, %ld failing\n", model.c_str(), run,
                kSequenceLength, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                failing);
}

INSTANTIATE_TEST_SUITE_P(EverySampleModel, RandomAgreement, ::testing::ValuesIn(kModels),
                         [](const auto& model) { return model.param; });

} // namespace
