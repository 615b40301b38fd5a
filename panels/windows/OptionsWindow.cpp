/*
 * Builds the options window and keeps its three check boxes and the setting model in step, in both
 * directions. A click first settles the boxes, then stores the value they show in the model, has
 * the volume toggles refreshed, and last tells the model to send it. Activation runs the other
 * way: the boxes are set from the model through silent calls, so that no click handling runs and
 * nothing is stored or sent.
 */
#include "panels/windows/OptionsWindow.h"

#include "panels/windows/WindowFonts.h"
#include "settingmodel/DeviceConfigurationHooks.h"

namespace panels {

namespace {

// These numbers are the model's own source values: they go to SetMasterVolumeSource as they are
// and come back as the cases in RefreshOptionsForm, so they can't be renumbered here alone.
enum MasterVolumeSource : uint8_t { kNoMasterVolumeSource = 0, kMasterVolumeKnob = 1, kTrackedAnalogSignal = 2 };

// The description of this model family has no tracked analog signal.
constexpr char kNoTrackingModelLetter = 'F';

vcl::TCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& caption, QRect bounds)
{
    auto* box = new vcl::TCheckBox(parent, caption);
    box->SetName(name);
    box->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    box->SetFont(DeviceWindowFont(vcl::clWhite));
    return box;
}

} // namespace

// The model and the configuration are held by reference and must outlive the window. The click
// handlers are bound only after all three boxes exist, because a master-box handler touches the
// other box as well.
TForm8::TForm8(settingmodel::VolumeSourceEdits& model, const settingmodel::DeviceConfiguration& configuration,
               std::function<char()> modelLetter, DeviceWindowHooks hooks)
    : vcl::TForm(QStringLiteral("Device Configuration")), model_(model), configuration_(configuration),
      modelLetter_(std::move(modelLetter)), hooks_(std::move(hooks))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(715, 249);
    SetColor(vcl::clBlack);

    Label1 = new vcl::TLabel(this, QStringLiteral("Device Configuration"));
    Label1->SetName(QStringLiteral("Label1"));
    Label1->SetFont(DeviceWindowFont(vcl::clWhite, true));
    Label1->SetLeft(242);
    Label1->SetTop(7);

    GroupBox2 = new vcl::TGroupBox(this, QStringLiteral(" Volume Control "));
    GroupBox2->SetName(QStringLiteral("GroupBox2"));
    GroupBox2->SetFont(DeviceWindowFont(vcl::clWhite, true));
    GroupBox2->SetBounds(46, 38, 603, 129);

    CheckBox1 = MakeCheckBox(GroupBox2, QStringLiteral("CheckBox1"), QStringLiteral("Master Volume"), {39, 39, 218, 31});
    CheckBox3 = MakeCheckBox(GroupBox2, QStringLiteral("CheckBox3"),
                             QStringLiteral("Track Analog Signal for Volume Control"), {258, 39, 316, 31});
    CheckBox2 =
        MakeCheckBox(GroupBox2, QStringLiteral("CheckBox2"), QStringLiteral("Subwoofer Volume"), {39, 79, 248, 31});

    CheckBox1->OnClick = vcl::Bind(this, &TForm8::CheckBox1Click);
    CheckBox3->OnClick = vcl::Bind(this, &TForm8::CheckBox3Click);
    CheckBox2->OnClick = vcl::Bind(this, &TForm8::CheckBox2Click);
    OnActivate = vcl::Bind(this, &TForm8::FormActivate);
}

void TForm8::ApplyMasterVolumeMode()
{
    // Reads the boxes, not the model: with both clear, as after unticking the ticked one, the
    // source stays 0. If both were ticked the knob would win, so the handlers clear the other box
    // before they call this.
    uint8_t source = kNoMasterVolumeSource;
    if (CheckBox1->Checked())
        source = kMasterVolumeKnob;
    else if (CheckBox3->Checked())
        source = kTrackedAnalogSignal;
    model_.SetMasterVolumeSource(source);
    hooks_.RefreshVolumeToggles();
}

// The two master boxes lock each other out; the window's own change of the other box
// must not run that box's click handling, or the two would toggle each other.
void TForm8::CheckBox1Click(vcl::TObject*)
{
    CheckBox3->SetCheckedSilently(false);
    ApplyMasterVolumeMode();
    model_.SendMasterVolumeSource();
}

void TForm8::CheckBox3Click(vcl::TObject*)
{
    CheckBox1->SetCheckedSilently(false);
    ApplyMasterVolumeMode();
    model_.SendMasterVolumeSource();
}

void TForm8::CheckBox2Click(vcl::TObject*)
{
    model_.SetSubwooferVolumeControl(CheckBox2->Checked() ? 1 : 0);
    hooks_.RefreshVolumeToggles();
    model_.SendSubwooferVolumeRouting();
}

void TForm8::RefreshOptionsForm()
{
    // Without a model-letter function the tracking box is shown. The letter is asked for again at
    // every refresh, so a changed description takes effect then.
    CheckBox3->SetVisible(!modelLetter_ || modelLetter_() != kNoTrackingModelLetter);

    const settingmodel::DeviceConfigurationContext context = settingmodel::ConfigurationContextOf(model_);
    switch (settingmodel::IsMasterVolumeRemote(context, configuration_, model_.GetMasterVolumeSource())) {
    case kNoMasterVolumeSource:
        CheckBox1->SetCheckedSilently(false);
        CheckBox3->SetCheckedSilently(false);
        break;
    case kMasterVolumeKnob:
        CheckBox1->SetCheckedSilently(true);
        CheckBox3->SetCheckedSilently(false);
        break;
    case kTrackedAnalogSignal:
        CheckBox1->SetCheckedSilently(false);
        CheckBox3->SetCheckedSilently(true);
        break;
    default: // a source this window has no box for: the boxes stay as they are
        break;
    }
    CheckBox2->SetCheckedSilently(
        settingmodel::IsSubwooferVolumeRemote(context, configuration_, model_.GetSubwooferVolumeControl()) != 0);
}

void TForm8::FormActivate(vcl::TObject*)
{
    RefreshOptionsForm();
}

} // namespace panels
