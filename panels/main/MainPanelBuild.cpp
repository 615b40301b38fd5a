// The main panel's face: the widget table that BuildMainPanel creates once at the
// hand-over, the title-bar buttons and the about box.
#include "panels/main/MainPanel.h"

#include "devicelink/session/MainPanelLink.h"
#include "panels/LabelFaces.h"
#include "panels/SharedPanelLayout.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/main/ReadoutText.h"
#include "platform/vcl/Application.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/SettingModel.h"

namespace panels {

namespace {

namespace L = main_layout;
namespace S = shared_layout;

constexpr vcl::TColor kCommandCaption = 15712914; // red 146, green 194, blue 239
// A TColor holds red in its lowest byte and blue in its third: 16711680 is 0xFF0000, pure blue,
// and 255 is pure red.
constexpr vcl::TColor kBarBlue = 16711680;
constexpr vcl::TColor kBarRed = 255;
constexpr vcl::TColor kBarBack = 0;
// The bar is created with this constant; kLevelBarThreshold in LevelBar.h holds the same 135
// separately, so a change to one does not reach the other.
constexpr int kLevelThreshold = 135;

} // namespace

// Wraps a member function as a widget action. The lambda keeps the form's address, so the action
// is valid only while the form exists.
WidgetAction TForm2::Action(void (TForm2::*handler)(int))
{
    return [this, handler](int index) { (this->*handler)(index); };
}

// Attach must have run before this, since the steps use the model, the link and the memory slots
// without a null check. The steps create widgets in a fixed order and store the indices the kit
// returns, which are what the rest of the panel uses to reach its controls.
void TForm2::BuildMainPanel()
{
    if (built_)
        return; // built once per run; later hand-overs only refresh
    const settingmodel::DeviceDescription& description = Model().Description();
    const int count = description.GetLoopChannelCount();
    const int generation = description.GetDeviceGeneration();
    const bool configuration = description.HasDeviceConfiguration() != 0;
    const int brand = description.GetBrandVariant();
    const int resolution = description.GetCrossoverResolution();

    // labelFont is a local copy, so the new height takes effect only through SetFont. It is set
    // ahead of the build steps that create captions and labels.
    vcl::TFont labelFont = DummyLabel->Font();
    labelFont.Height = kRunTimeLabelHeight;
    DummyLabel->SetFont(labelFont);

    PlacePictures(count, brand, configuration);
    BuildButtons(count, configuration);
    Crossovers.BuildCrossoverRows(resolution);
    Delay.BuildSliders(link_->GetDeviceRangeLimit());
    Volume.BuildVolume();
    Equaliser.BuildFineSection(generation, resolution, description.GetMinEqQ());
    Equaliser.BuildEqBands();
    Kit.CreateBarMeter(0, kLevelThreshold, L::kLevelBar.left, L::kLevelBar.top, L::kLevelBar.width,
                       L::kLevelBar.height, true, kBarBlue, kBarRed, kBarBack);
    BuildBrandLogos(brand);
    BuildAboutBox();
    // Set last, because FormActivate refreshes as soon as this is true and a refresh needs the
    // finished widgets.
    built_ = true;
}

void TForm2::PlacePictures(int count, int brand, bool configuration)
{
    auto place = [this](vcl::TImage* picture, const PanelBox& box) {
        Kit.PlacePicture(*picture, box.left, box.top, box.width, box.height);
    };
    place(Panel, {0, 0, kPanelClientSize.width, kPanelClientSize.height});
    // The configure button lies over most of the model logo; the rows above it would
    // peek out as a strip, so the logo stays hidden where the button is.
    const bool modelLogo = settingmodel::RulesOfBrand(brand).kv20Logo && !configuration;
    // With a device configuration the box is 0 × 0 even for a brand whose rules include the logo.
    place(KV20Logo, modelLogo ? L::kKV20Logo : PanelBox{L::kKV20Logo.left, L::kKV20Logo.top, 0, 0});
    place(BassEQ, L::kBassEq);
    place(HighEQ, L::kHighEq);
    place(Parametrik, L::kParametrik);
    place(EQDisp, L::kEqDisplay);
    place(QFacDisplay, L::kQFactorPlate);
    place(Degree, L::kDegreePlate);
    place(ChannelMask, L::ChannelMask(count));
    PaintBox1->SetBounds(L::kCurveBox.left, L::kCurveBox.top, L::kCurveBox.width, L::kCurveBox.height);
    PaintBox1->Show();
}

// Returns the kit's index for the new button, the same kind of index the actions receive. An empty
// action leaves that mouse button without a command, and a null picture means the button has no
// face for that state.
int TForm2::CreateButton(const PanelBox& box, vcl::TImage* normal, vcl::TImage* on, vcl::TImage* pressed,
                         int state, WidgetAction click, WidgetAction rightClick, const QString& caption,
                         vcl::TColor captionColour)
{
    return Kit.CreateImageButton(box.left, box.top, box.width, box.height, normal, on, pressed, state,
                                 std::move(click), std::move(rightClick), caption, captionColour);
}

void TForm2::BuildButtons(int count, bool configuration)
{
    MinimizeButton = CreateButton(S::kMinimizeButton, Line, nullptr, LinePressed, 0,
                                  Action(&TForm2::MinimizeApplication), {});
    TitleBarThirdButton = CreateButton(S::kThirdTitleButton, Small, nullptr, SmallPressed, 0, {}, {});
    CloseButton = CreateButton(S::kCloseButton, ClosePicture, nullptr, ClosePressed, 0, Action(&TForm2::CloseMainPanel), {});
    ResetButton = CreateButton(S::kResetButton, Reset, nullptr, ResetPressed, 0, Action(&TForm2::ResetSetting), {});
    // A lambda is used because SaveSettingAs returns a bool while Action accepts only void
    // handlers; the result is dropped here. The right click exports the SD card file instead.
    SaveButton = CreateButton(S::kSaveButton, Save, nullptr, SavePressed, 0,
                              [this](int index) { SaveSettingAs(index); }, Action(&TForm2::ExportSdCardFile));
    StoreButton = CreateButton(S::kStoreButton, Store, nullptr, StorePressed, 0,
                               Action(&TForm2::StoreSettingToDevice), {});
    // The crossover bypass buttons, and the delay mode buttons further down, are built by their
    // own sections but called from here, so they take their place among the form's buttons in the
    // widget order.
    Crossovers.BuildBypassButtons();
    EqBypassButton = CreateButton(L::kEqBypassButton, Bypass0, Bypass1, BypassPressed, 0,
                                  Action(&TForm2::EqBypassAction), {});
    MuteButton = CreateButton(L::kMuteButton, Mute0, Mute1, MutePressed, 0, Action(&TForm2::MuteButtonAction), {});
    Delay.BuildModeButtons();
    OverviewButton = CreateButton(L::kOverviewButton, Overview0, nullptr, OverviewPressed, 0,
                                  Action(&TForm2::ShowAlignPanel), {});
    // Both slot buttons start unlit, which agrees with selectedSlot_ starting at -1. The caption
    // is the slot's file text as stored; ShowSlotFileNames later reduces it to the name part.
    for (int slot = 0; slot < 2; ++slot)
        MemorySlotButtons[std::size_t(slot)] =
            CreateButton(S::kSlotButtons[slot], Name0, Name1, NamePressed, 0, Action(&TForm2::SelectMemorySlot),
                         Action(&TForm2::LoadMemorySlotFile),
                         QString::fromStdString(memorySlots_->GetSlotFile(slot)), readout::kColour);
    AnalyzerButton = CreateButton(S::kAnalyzerButton, Name0, nullptr, NamePressed, 0, Action(&TForm2::LaunchAnalyzer),
                                  Action(&TForm2::LaunchAnalyzer), QStringLiteral("Real-Time Analyser"),
                                  kCommandCaption);
    // Without a configuration the index stays NoWidget, so code that uses this button has to allow
    // for its absence.
    if (configuration)
        DeviceConfigButton = CreateButton(S::kDeviceConfigButton, Name0, nullptr, NamePressed, 0,
                                          Action(&TForm2::ShowDeviceConfiguration),
                                          Action(&TForm2::ShowDeviceConfiguration),
                                          QStringLiteral("Device Configuration"), kCommandCaption);
    // Channels 0 to 4 always, 5 to 7 where the model has them; then their link buttons.
    for (int c = 0; c < L::kMaxChannels; ++c) {
        // With a count of 6, channel 5 is built and the loop stops at 6; with a count of 4,
        // channels 0 to 4 are still built and it stops at 5.
        if (c >= L::kMinChannels && c >= count)
            break;
        // Channel 0 starts lit. Only the first index is stored and the others are found as first +
        // c, so no other widget may be created inside this loop.
        const int index = CreateButton(L::ChannelButton(c), Channel0, Channel1, ChannelPressed, c == 0 ? 1 : 0,
                                       Action(&TForm2::SelectChannel), {},
                                       QString::fromStdString(Model().Description().GetChannelName(c)),
                                       readout::kColour);
        Kit.SetCaptionHeight(index, kChannelCaptionHeight);
        if (c == 0)
            FirstChannelButton = index;
    }
    // A second loop keeps the link buttons' indices consecutive too. Its bound must match the one
    // above, so that each channel button has a link button.
    for (int c = 0; c < L::kMaxChannels; ++c) {
        if (c >= L::kMinChannels && c >= count)
            break;
        const int index = CreateButton(L::LinkButton(c), Link0, Link1, nullptr, c == 0 ? 1 : 0,
                                       Action(&TForm2::LinkButtonAction), {});
        if (c == 0)
            FirstLinkButton = index;
    }
    if (configuration)
        ConfigureButton = CreateButton(L::kConfigureButton, Configure, nullptr, ConfigurePressed, 0,
                                       Action(&TForm2::ShowConfigPanel), {});
}

// Horizontal sliders share one off knob, whereas CreateVerticalSlider lets its caller choose the
// picture. The fixed false and true in the two kit calls select the direction.
int TForm2::CreateHorizontalSlider(const PanelBox& track, int minimum, int maximum, int initial, WidgetAction action)
{
    return Kit.CreateImageSlider(track.left, track.top, track.width, track.height, minimum, maximum, initial, false,
                                 SliderHorizontal, SliderHorizontalActive, kHorizontalKnobSize.width,
                                 kHorizontalKnobSize.height, std::move(action), SliderHorizontalOff);
}

int TForm2::CreateVerticalSlider(const PanelBox& track, int minimum, int maximum, int initial, WidgetAction action,
                                 vcl::TImage* offKnob)
{
    return Kit.CreateImageSlider(track.left, track.top, track.width, track.height, minimum, maximum, initial, true,
                                 SliderVertical, SliderVerticalActive, kVerticalKnobSize.width,
                                 kVerticalKnobSize.height, std::move(action), offKnob);
}

int TForm2::CreateLabel(const QString& text, PanelPoint at, vcl::TColor colour)
{
    return Kit.CreatePanelLabel(text, at.x, at.y, colour);
}

void TForm2::BuildBrandLogos(int brand)
{
    // Only one logo has a size; the other two are 0 × 0.
    const settingmodel::BrandLogo logo = settingmodel::RulesOfBrand(brand).logo;
    std::array<vcl::TImage*, 3> order{Kesh, Corva, Pelta};
    if (logo == settingmodel::BrandLogo::Pelta)
        order = {Pelta, Kesh, Corva};
    // Corva stands at position 1 of the default order, so 1 is shown for it. Pelta has been moved
    // to position 0, and for any other value position 0 is Kesh. BrandLogoButtons therefore
    // follows this order, not a fixed brand per entry.
    const int shown = logo == settingmodel::BrandLogo::Corva ? 1 : 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const PanelSize size = int(k) == shown ? S::kBrandLogoControlSize : PanelSize{0, 0};
        // The same picture serves as normal and pressed face, so a press does not change the
        // logo's look.
        BrandLogoButtons[k] = CreateButton(BoxAt(L::kBrandLogo, size), order[k], nullptr, order[k], 0,
                                           Action(&TForm2::ShowAboutBox), {});
    }
}

void TForm2::BuildAboutBox()
{
    // The box is itself a button, so a click on it closes it again.
    AboutBoxButton = CreateButton(L::kAboutBox, Copy_right, nullptr, nullptr, 0, Action(&TForm2::HideAboutBox), {});
    VersionLabel = CreateLabel(QString::fromStdString(settingmodel::GetVersionText()), L::kVersionLabel, readout::kWhite);
    // Runs after both indices are stored, since hiding looks up the button and the label by them.
    // The about box thus starts hidden.
    HideAboutBox(AboutBoxButton);
}

void TForm2::CloseMainPanel(int)
{
    // The form's close request runs the stop sequence, which ends the program.
    Close();
}

void TForm2::MinimizeApplication(int)
{
    vcl::Application().Minimize();
}

// The index passed in is that of the clicked logo, so it is ignored and the stored indices are
// used. Picture and version label are separate widgets and must be shown and hidden together.
void TForm2::ShowAboutBox(int)
{
    Kit.Button(AboutBoxButton).Image->Show();
    Kit.PanelLabel(VersionLabel).Label->Show();
}

void TForm2::HideAboutBox(int)
{
    Kit.Button(AboutBoxButton).Image->Hide();
    Kit.PanelLabel(VersionLabel).Label->Hide();
}

} // namespace panels
