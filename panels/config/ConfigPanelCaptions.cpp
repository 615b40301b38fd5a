// What the configuration panel's buttons and cells show, and the channel names the
// output roles give the main and align panels.
#include "panels/config/ConfigPanel.h"

#include "panels/config/RoleNames.h"
#include "panels/config/RoleStepping.h"
#include "platform/vcl/Rtl.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/OutputRoles.h"

#include <filesystem>

namespace panels {

namespace {

// The file-name part of a slot's path ("No File" stays as it is).
QString FileNamePart(const std::string& path)
{
    return vcl::QStringOf(std::filesystem::path(path).filename().string());
}

} // namespace

void TForm7::SetConfigButtonCaption(int index, const QString& text)
{
    if (index < 0 || index >= Kit.ButtonCount())
        return;
    if (vcl::TLabel* label = Kit.Button(index).CaptionLabel)
        label->SetCaption(text);
}

QString TForm7::InputButtonCaption(int input) const
{
    return ChannelLetterPrefix(layout_, input) + InputRoleName(model_->GetInputRole(input));
}

QString TForm7::OutputButtonCaption(int channel) const
{
    return ChannelLetterPrefix(layout_, channel) + OutputRoleName(model_->GetOutputType(channel)) +
           ChannelLetterSuffix(layout_, channel);
}

QString TForm7::ChannelName(int channel) const
{
    return OutputRoleName(model_->GetOutputType(channel)) +
           ChannelLetterSuffix(settingmodel::OutputRoleLayout(*model_), channel);
}

void TForm7::NameChannel(int channel)
{
    // Only the channels the panels loop over have a channel button and an align row.
    if (channel < 0 || channel >= model_->LoopChannelCount())
        return;
    const QString name = ChannelName(channel);
    hooks_.SetChannelButtonCaption(channel, name);
    hooks_.SetAlignChannelName(channel, name);
}

void TForm7::ShowInputRoleCaptions()
{
    if (!built_)
        return;
    const int inputs = std::min(model_->Description().GetInputCount(), inputButtons_);
    for (int k = 0; k < inputs; ++k)
        SetConfigButtonCaption(InputButton(k), InputButtonCaption(k));
}

void TForm7::ShowOutputRoleCaptions()
{
    if (!built_)
        return;
    const int outputs = std::min(model_->Description().GetMixerChannelCount(), outputButtons_);
    for (int k = 0; k < outputs; ++k)
        SetConfigButtonCaption(OutputButton(k), OutputButtonCaption(OutputButtonChannel(layout_, k)));
}

void TForm7::ShowRoutingCaptions()
{
    if (!built_)
        return;
    for (int i = 0; i < routingCells_; ++i)
        SetConfigButtonCaption(RoutingCell(i), InputRoleName(sourceList_.RoleShownFor(model_->GetRoutingSource(i))));
}

void TForm7::PushChannelNames()
{
    if (!model_->Description().HasDeviceConfiguration())
        return;
    for (int channel = 0; channel < model_->LoopChannelCount(); ++channel)
        NameChannel(channel);
    ShowOutputRoleCaptions();
}

void TForm7::RefreshConfigCaptions()
{
    if (built_) {
        for (int slot = 0; slot < 2; ++slot)
            Kit.SetButtonState(slotButtons_[slot], 0);
        const int selected = hooks_.GetSelectedSlot();
        if (selected == 0 || selected == 1)
            Kit.SetButtonState(slotButtons_[selected], 1);
        // A reset or a loaded setting brings input roles of its own: the cells' choices
        // follow them. Nothing is sent; the whole setting has gone out with them.
        sourceList_ = BuildRouteSourceList(*model_);
        ShowRoutingCaptions();
        ShowOutputRoleCaptions();
        ShowInputRoleCaptions();
        RefreshVolumeToggles();
    }
    hooks_.RefreshOptionsForm();
}

void TForm7::RefreshConfigPanel()
{
    RefreshConfigCaptions();
    PushChannelNames();
}

void TForm7::ShowConfigSlotNames()
{
    if (!built_)
        return;
    for (int slot = 0; slot < 2; ++slot)
        SetConfigButtonCaption(slotButtons_[slot], FileNamePart(slots_->GetSlotFile(slot)));
}

void TForm7::RefreshVolumeToggles()
{
    if (!built_)
        return;
    const settingmodel::DeviceConfigurationContext context = ConfigurationContext();
    const uint8_t master = settingmodel::IsMasterVolumeRemote(context, *configuration_, model_->GetMasterVolumeSource());
    Kit.SetButtonState(masterVolumeToggle_, master == 1 ? 1 : 0);
    Kit.SetButtonState(subwooferVolumeToggle_,
                       settingmodel::IsSubwooferVolumeRemote(context, *configuration_,
                                                             model_->GetSubwooferVolumeControl()));
}

void TForm7::RebuildSourceList()
{
    sourceList_ = BuildRouteSourceList(*model_);
    ResendListedRouting(*model_, sourceList_);
}

void TForm7::ResetRouting()
{
    settingmodel::ResetRouting(*model_);
}

void TForm7::ApplyOutputRoles()
{
    settingmodel::ApplyOutputRoles(*model_, link_->IsStoredSettingLoaded());
    // The names follow the roles as they now are (an out-of-range role has become 0).
    for (int channel = 0; channel < model_->LoopChannelCount(); ++channel)
        NameChannel(channel);
    ShowOutputRoleCaptions();
}

void TForm7::ResetRoutingAndRoles()
{
    ResetRouting();
    ApplyOutputRoles();
}

} // namespace panels
