// The role buttons and routing cells of the configuration panel: a click steps the
// role or source, stores it in the setting and sends what it changes.
#include "panels/config/ConfigPanel.h"

#include "panels/config/RoleNames.h"
#include "panels/config/RoleStepping.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/OutputRoles.h"

namespace panels {

void TForm7::NextInputRole(int index) { StepInputRole(index, true); }
void TForm7::PreviousInputRole(int index) { StepInputRole(index, false); }

void TForm7::StepInputRole(int index, bool next)
{
    // Only the speaker layout lets the user choose the inputs' roles.
    if (layout_ != settingmodel::kSpeakerRoleLayout)
        return;
    const int k = index - firstInputButton_;
    const int32_t role = SteppedInputRole(model_->GetInputRole(k), next ? RoleStep::Next : RoleStep::Previous);
    model_->SetInputRole(k, role);
    SetConfigButtonCaption(index, InputButtonCaption(k));
    RebuildSourceList();
    ShowRoutingCaptions();
}

void TForm7::NextOutputRole(int index) { StepOutputRole(index, true); }
void TForm7::PreviousOutputRole(int index) { StepOutputRole(index, false); }

void TForm7::StepOutputRole(int index, bool next)
{
    const int channel = OutputButtonChannel(layout_, index - firstOutputButton_);
    if (!settingmodel::IsModelChannel(channel))
        return;
    const std::optional<int32_t> role =
        SteppedOutputRole(*model_, channel, layout_, next ? RoleStep::Next : RoleStep::Previous);
    // No role of the range fits this channel: it keeps its role and nothing is sent.
    if (!role)
        return;
    model_->SetOutputType(channel, *role);
    SetConfigButtonCaption(index, OutputButtonCaption(channel));
    NameChannel(channel);
    settingmodel::ApplyOutputRoleDefaults(*model_, channel, *role);

    model_->SendAllCrossovers();
    // The subwoofer flag decides where the channel's bands lie.
    model_->SendChannelEq(channel);
    hooks_.UpdateMainPanel();
    model_->SendAllPhases();
    model_->SendSubwooferVolumeRouting();
    const settingmodel::DeviceConfigurationContext context = ConfigurationContext();
    settingmodel::SendOptoChannelFlags(context, *configuration_);
    settingmodel::SendSubwooferChannelSwitches(context, *configuration_,
                                               settingmodel::GetConfigurationItemCounts(context).control2);
}

void TForm7::NextRouteSource(int index) { StepRouteSource(index, true); }
void TForm7::PreviousRouteSource(int index) { StepRouteSource(index, false); }

void TForm7::StepRouteSource(int index, bool next)
{
    const int element = index - firstRoutingCell_;
    const int k = CurrentRoutePosition(sourceList_, model_->GetRoutingSource(element));
    const int p = next ? NextRoutePosition(sourceList_, k) : PreviousRoutePosition(sourceList_, k);
    const RouteSource& entry = sourceList_.entries[std::size_t(p)];
    model_->SetRoutingSource(element, entry.source, true);
    SetConfigButtonCaption(index, InputRoleName(entry.role));
}

} // namespace panels
