// BuildConfigPanel: the configuration panel's widgets, created once at the hand-over
// in the order that fixes their indices and which lies above which.
#include "panels/config/ConfigPanel.h"

#include "panels/LabelFaces.h"
#include "panels/SharedPanelLayout.h"
#include "panels/config/ConfigPanelLayout.h"
#include "panels/config/RoleNames.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/OutputRoles.h"

#include <algorithm>

namespace panels {

namespace {

using namespace config_layout;

constexpr vcl::TColor kSlotCaptionColour = 13311;     // red 255, green 51, blue 0
// A TColor keeps blue in the high byte and red in the low one, so 0xEFC292 is red 146, green 194,
// blue 239.
constexpr vcl::TColor kCommandCaptionColour = 0xEFC292;
// The caption argument of the buttons here that show only a picture.
const QString kNoCaption = QStringLiteral("0");

// The first input and output rows are always there; rows 2 to 7 with their input or output.
constexpr int kAlwaysBuiltRows = 2;
// Rows 0 to 3 have no row picture of their own; the pictures start with InputSel5 and OutputSel5
// at row 4. The optical inputs' roles are also stored no lower than this index.
constexpr int kRowsWithoutPicture = 4;
// The role words of the two optical inputs, after the analog ones.
constexpr int32_t kOpticalInputRoleWords[2] = {15, 18};

} // namespace

// Hiding is done by size: the picture goes to the same corner either way, but takes the hidden
// size instead of the box's. A picture that is not shown must still be passed here, or it would
// keep its design-time place and size.
void TForm7::PlaceOrHide(const QString& picture, const PanelBox& box, bool shown, PanelSize hidden)
{
    if (shown)
        Kit.PlacePicture(FormPicture(picture), box.left, box.top, box.width, box.height);
    else
        Kit.PlacePicture(FormPicture(picture), box.left, box.top, hidden.width, hidden.height);
}

// The pressed picture is found by name, so "Save" also needs "SavePressed" in the constructor's
// picture list.
int TForm7::CommandButton(const PanelBox& box, const QString& picture, WidgetAction click, WidgetAction rightClick)
{
    return Kit.CreateImageButton(box.left, box.top, box.width, box.height, &FormPicture(picture), nullptr,
                                 &FormPicture(picture + QStringLiteral("Pressed")), 0, std::move(click),
                                 std::move(rightClick), kNoCaption, vcl::clBlack);
}

void TForm7::BuildConfigPanel()
{
    // The built_ test keeps a second call from creating a second set of widgets; the model_ test
    // covers a call before Attach.
    if (built_ || !model_ || !model_->Description().HasDeviceConfiguration())
        return;
    // Set before the widgets exist because ApplyOutputRoles, at the end of this build, reaches
    // ShowOutputRoleCaptions, which returns at once while built_ is false.
    built_ = true;
    // The button captions use this stored layout; ChannelName works the layout out afresh, so it
    // also serves when the panel was never built.
    layout_ = settingmodel::OutputRoleLayout(*model_);

    vcl::TFont font = DummyLabel->Font();
    font.Height = kRunTimeLabelHeight;
    DummyLabel->SetFont(font);
    Kit.PlacePicture(FormPicture(QStringLiteral("Panel")), 0, 0, kPanelClientSize.width, kPanelClientSize.height);

    BuildRoleRows();
    // Must stand between its neighbours: the list follows the input roles, and BuildRoleRows may
    // just have stored the optical ones, while BuildRoutingCells reads the list for its captions.
    RebuildSourceList();
    BuildRoutingCells();
    BuildCommandRow();
    BuildBrandAndAbout();
    // Replaces the plain role names on the output buttons with captions that carry the channel
    // letters. It uses link_ and hooks_, so Attach and SetHooks must come before the build.
    ApplyOutputRoles();
}

void TForm7::BuildRoleRows()
{
    const settingmodel::DeviceDescription& description = model_->Description();
    const int inputs = description.GetInputCount();
    const int mixers = description.GetMixerChannelCount();

    // Input role buttons, with the masks over rows 2 and 3 and the pictures of rows 4 to 7.
    inputButtons_ = std::clamp(inputs, kAlwaysBuiltRows, kRows);
    // The clamp gives a device with one input two buttons; ShowInputRoleCaptions later updates
    // only those that have an input.
    for (int k = 0; k < inputButtons_; ++k) {
        const PanelBox box = config_layout::InputButton(k);
        const int i = Kit.CreateImageButton(box.left, box.top, box.width, box.height,
                                            &FormPicture(QStringLiteral("InputKeys")), nullptr, nullptr, 0,
                                            [this](int index) { NextInputRole(index); },
                                            [this](int index) { PreviousInputRole(index); },
                                            InputRoleName(model_->GetInputRole(k)), vcl::clWhite);
        Kit.SetCaptionHeight(i, kRoleCaptionHeight);
        // InputButton(k) adds k to this index, so the loop must create no other button between two
        // role buttons. The output buttons and routing cells depend on the same rule.
        if (k == 0)
            firstInputButton_ = i;
    }
    PlaceOrHide(QStringLiteral("Del2"), kInputRowsMask, inputs < 3);
    // With three mixers only the last of the two masked rows is missing, so the mask is cut down
    // to its lower part. The copy starts as many pixels down as row 3 lies below the top of the
    // full mask. The cut replaces the form's own picture, so it may run only once.
    if (mixers == 3) {
        vcl::TImage& mask = FormPicture(QStringLiteral("Del1"));
        const PanelBox& box = kOutputRow3Mask;
        const QImage lower = mask.Picture().Image().copy(0, box.top - kOutputRowsMask.top, box.width, box.height);
        mask.SetPicture(vcl::TPicture(lower, QStringLiteral("Del1")));
        PlaceOrHide(QStringLiteral("Del1"), box, true);
    } else {
        // Three is handled above, so the mask is shown here for two mixers or fewer.
        PlaceOrHide(QStringLiteral("Del1"), kOutputRowsMask, mixers < 4);
    }
    // Rows count from 0 and picture names from 1: with six inputs, InputSel5 and InputSel6 are
    // shown and InputSel7 and InputSel8 hidden.
    for (int row = kRowsWithoutPicture; row < kRows; ++row)
        PlaceOrHide(QStringLiteral("InputSel%1").arg(row + 1), InputRowPicture(row), inputs > row);

    // The optical inputs have no buttons: their two role words are fixed, and saved with
    // the setting.
    if (description.GetOpticalInputCount() != 0) {
        PlaceOrHide(QStringLiteral("OpticalL"), kOpticalLeft, true);
        PlaceOrHide(QStringLiteral("OpticalR"), kOpticalRight, true);
        // The optical roles follow the analog ones but never start below 4: two inputs give
        // indices 4 and 5, eight give 8 and 9.
        const int n = std::max(inputs, kRowsWithoutPicture);
        model_->SetInputRole(n, kOpticalInputRoleWords[0]);
        model_->SetInputRole(n + 1, kOpticalInputRoleWords[1]);
    } else {
        PlaceOrHide(QStringLiteral("OpticalL"), kOpticalLeft, false);
        PlaceOrHide(QStringLiteral("OpticalR"), kOpticalRight, false);
    }

    // Output role buttons; rows 4 to 7 each with its row picture.
    outputButtons_ = std::clamp(mixers, kAlwaysBuiltRows, kRows);
    // Runs over all rows, not just those with a button, because the pictures of missing rows have
    // to be hidden too.
    for (int k = 0; k < kRows; ++k) {
        if (k >= kRowsWithoutPicture) {
            // A missing row's picture is hidden; the first of them at 1 × 1.
            const PanelSize hidden = k == kRowsWithoutPicture ? PanelSize{1, 1} : PanelSize{};
            PlaceOrHide(QStringLiteral("OutputSel%1").arg(k + 1), OutputRowPicture(k), k < outputButtons_, hidden);
        }
        if (k >= outputButtons_)
            continue;
        const PanelBox box = config_layout::OutputButton(k);
        const int i = Kit.CreateImageButton(box.left, box.top, box.width, box.height,
                                            &FormPicture(QStringLiteral("OutputKeys")), nullptr, nullptr, 0,
                                            [this](int index) { NextOutputRole(index); },
                                            [this](int index) { PreviousOutputRole(index); },
                                            OutputRoleName(model_->GetOutputType(k)), vcl::clWhite);
        Kit.SetCaptionHeight(i, kRoleCaptionHeight);
        if (k == 0)
            firstOutputButton_ = i;
    }
}

// Needs outputButtons_ and sourceList_ from the earlier steps. With four slots to an output, cell
// 6 is slot 2 of output 1.
void TForm7::BuildRoutingCells()
{
    // Cell i = 4·o + s routes slot s of output o; a left click steps back, a right
    // click forward (the other way round from the role buttons).
    routingCells_ = outputButtons_ * kRoutingSlots;
    for (int i = 0; i < routingCells_; ++i) {
        const PanelBox box = config_layout::RoutingCell(i / kRoutingSlots, i % kRoutingSlots);
        const int index = Kit.CreateImageButton(
            box.left, box.top, box.width, box.height, &FormPicture(QStringLiteral("OutputKeys")), nullptr, nullptr,
            0, [this](int cell) { PreviousRouteSource(cell); }, [this](int cell) { NextRouteSource(cell); },
            InputRoleName(sourceList_.RoleShownFor(model_->GetRoutingSource(i))), vcl::clWhite);
        Kit.SetCaptionHeight(index, kRoleCaptionHeight);
        if (i == 0)
            firstRoutingCell_ = index;
    }
}

void TForm7::BuildCommandRow()
{
    using namespace shared_layout;
    CommandButton(kMinimizeButton, QStringLiteral("Line"), [this](int i) { MinimizeApplication(i); });
    CommandButton(kThirdTitleButton, QStringLiteral("Small"), {});
    CommandButton(kCloseButton, QStringLiteral("Close"), [this](int i) { CloseConfigPanel(i); });

    CommandButton(kResetButton, QStringLiteral("Reset"), [this](int i) { ResetSetting(i); });
    // Save is the one command button with a separate right-click action.
    CommandButton(kSaveButton, QStringLiteral("Save"), [this](int i) { SaveSettingAs(i); },
                  [this](int i) { ExportSdCardAndReturn(i); });
    CommandButton(kStoreButton, QStringLiteral("Store"), [this](int i) { StoreSettingToDevice(i); });
    CommandButton(kConfigDspButton, QStringLiteral("ConfigDSP"), [this](int i) { ShowMainPanel(i); });

    // Toggles and slot buttons pass a second picture; they are also the buttons that the refresh
    // methods give a state.
    auto toggle = [this](const PanelBox& box, WidgetAction action) {
        return Kit.CreateImageButton(box.left, box.top, box.width, box.height, &FormPicture(QStringLiteral("NikeOff")),
                                     &FormPicture(QStringLiteral("Nike")), nullptr, 0, std::move(action), {},
                                     kNoCaption, vcl::clBlack);
    };
    masterVolumeToggle_ = toggle(kMasterVolumeToggle, [this](int i) { MasterVolumeToggleAction(i); });
    subwooferVolumeToggle_ = toggle(kSubwooferVolumeToggle, [this](int i) { SubwooferVolumeToggleAction(i); });

    for (int slot = 0; slot < 2; ++slot) {
        const PanelBox& box = kSlotButtons[slot];
        // The caption starts as the slot's whole file text; ShowConfigSlotNames later cuts it to
        // the file name.
        slotButtons_[slot] = Kit.CreateImageButton(
            box.left, box.top, box.width, box.height, &FormPicture(QStringLiteral("Name0")),
            &FormPicture(QStringLiteral("Name1")), &FormPicture(QStringLiteral("NamePressed")), 0,
            [this](int i) { SelectMemorySlot(i); }, [this](int i) { LoadMemorySlotFile(i); },
            QString::fromStdString(slots_->GetSlotFile(slot)), kSlotCaptionColour);
    }

    auto commandNameButton = [this](const PanelBox& box, const QString& caption, WidgetAction action) {
        // Both clicks do the same. The copy must be taken before action is moved into the call
        // below.
        WidgetAction rightAction = action;
        Kit.CreateImageButton(box.left, box.top, box.width, box.height, &FormPicture(QStringLiteral("Name0")), nullptr,
                              &FormPicture(QStringLiteral("NamePressed")), 0, std::move(action), std::move(rightAction),
                              caption, kCommandCaptionColour);
    };
    commandNameButton(kAnalyzerButton, QStringLiteral("Real-Time Analyser"), [this](int i) { LaunchAnalyzer(i); });
    if (model_->Description().HasDeviceConfiguration())
        commandNameButton(kDeviceConfigButton, QStringLiteral("Device Configuration"),
                          [this](int i) { ShowDeviceConfiguration(i); });
}

void TForm7::BuildBrandAndAbout()
{
    using namespace shared_layout;
    using settingmodel::BrandLogo;
    const BrandLogo shownLogo = settingmodel::RulesOfBrand(model_->Description().GetBrandVariant()).logo;
    const std::pair<BrandLogo, QString> logos[] = {{BrandLogo::Corva, QStringLiteral("Corva")},
                                                   {BrandLogo::Kesh, QStringLiteral("Kesh")},
                                                   {BrandLogo::Pelta, QStringLiteral("Pelta")}};
    // All three logos become buttons whatever the brand, so the indices of later widgets do not
    // depend on it. Those that do not match get an empty size.
    for (const auto& [brandLogo, logo] : logos) {
        const PanelSize size = brandLogo == shownLogo ? kBrandLogoControlSize : PanelSize{};
        Kit.CreateImageButton(kBrandLogo.x, kBrandLogo.y, size.width, size.height, &FormPicture(logo), nullptr,
                              &FormPicture(logo), 0, [this](int i) { ShowAboutBox(i); }, {}, kNoCaption,
                              vcl::clBlack);
    }
    // Created after the logos, and the version label after it, so that each lies above what came
    // before.
    aboutButton_ = Kit.CreateImageButton(kAboutBox.left, kAboutBox.top, kAboutBox.width, kAboutBox.height,
                                         &FormPicture(QStringLiteral("Copy_right")), nullptr, nullptr, 0,
                                         [this](int i) { HideAboutBox(i); }, {}, kNoCaption, vcl::clBlack);
    versionLabel_ = Kit.CreatePanelLabel(QString::fromStdString(settingmodel::GetVersionText()), kVersionLabel.x,
                                         kVersionLabel.y, vcl::clWhite);
    SetAboutBoxVisible(false);
}

} // namespace panels
