#pragma once
// The configuration panel (TForm7, "ConfigPanel"): the role of every analog input, the
// routing of up to four sources into every output channel's mixer, and the role of
// every output, which also names the channel on the main and align panels and brings
// default crossover filters. It repeats the main panel's file, slot, store and reset
// commands and carries the master and subwoofer volume toggles.
//
// Created hidden at start-up with its design-time pictures; built once, at the
// hand-over, and only when the description has the configuration flag. Without the
// build no operation touches its widgets: the role operations still store and name the
// channels.
#include "devicelink/session/ConfigPanelLink.h"
#include "panels/FormPictures.h"
#include "panels/PanelBox.h"
#include "panels/PanelForm.h"
#include "panels/config/ConfigPanelHooks.h"
#include "panels/config/RouteSourceList.h"
#include "panels/kit/PanelWidgetKit.h"
#include "platform/vcl/Dialogs.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/VolumeKnobs.h"

namespace panels {

class TForm7 final : public PanelForm {
public:
    TForm7();

    // The program-wide objects the panel works on; before anything below is called.
    void Attach(settingmodel::SettingModel& model, settingmodel::DeviceConfiguration& configuration,
                devicelink::ConfigPanelLink& link, settingmodel::MemorySlots& memorySlots);
    void SetHooks(ConfigPanelHooks hooks) { hooks_ = std::move(hooks); }

    // ---- offered to the other windows
    // Creates the panel's widgets (once; nothing without the configuration flag).
    void BuildConfigPanel();
    // The default routing and roles; stores only. Nothing without the configuration flag.
    void ResetRouting();
    // Clamps the output roles to the layout, names the main and align panels' channels
    // and, unless the setting was read back from the processor, loads each role's
    // default crossovers. Stores only.
    void ApplyOutputRoles();
    // ResetRouting, then ApplyOutputRoles (the setting model's reset).
    void ResetRoutingAndRoles();
    // The output role names to the main and align panels (with the configuration flag).
    void PushChannelNames();
    // A role name with the channel's letters, as the main and align panels show it.
    QString ChannelName(int channel) const;
    // RefreshConfigCaptions, then PushChannelNames (after the main panel's slot
    // selection and Reset).
    void RefreshConfigPanel();
    // Slot buttons, routing, output and input captions, volume toggles, options window.
    void RefreshConfigCaptions();
    // The two slot buttons show the file-name part of their slots' files.
    void ShowConfigSlotNames();
    // The volume toggles follow the model (and the device configuration).
    void RefreshVolumeToggles();
    // Rebuilds the routing cells' choices and sends the routing elements again.
    void RebuildSourceList();

    void ShowInputRoleCaptions();
    void ShowOutputRoleCaptions();
    void ShowRoutingCaptions();
    // Sets the text of a button's caption label (a button without one keeps none).
    void SetConfigButtonCaption(int index, const QString& text);

    // ---- window handlers
    void FormActivate(vcl::TObject* Sender);
    void FormKeyUp(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);

    // ---- state, for the program and for tests
    bool IsBuilt() const { return built_; }
    // The role-button layout (settingmodel::OutputRoleLayout).
    int Layout() const { return layout_; }
    int InputButtonCount() const { return inputButtons_; }
    int OutputButtonCount() const { return outputButtons_; }
    int RoutingCellCount() const { return routingCells_; }
    int InputButton(int k) const { return firstInputButton_ + k; }
    int OutputButton(int k) const { return firstOutputButton_ + k; }
    int RoutingCell(int i) const { return firstRoutingCell_ + i; }
    int SlotButton(int slot) const { return slotButtons_[slot]; }
    int MasterVolumeToggle() const { return masterVolumeToggle_; }
    int SubwooferVolumeToggle() const { return subwooferVolumeToggle_; }
    int AboutButton() const { return aboutButton_; }
    int VersionLabel() const { return versionLabel_; }
    int DeviceNameLabel() const { return deviceNameLabel_; }
    int DeviceNameTailLabel() const { return deviceNameTailLabel_; }
    const RouteSourceList& SourceList() const { return sourceList_; }
    // A design-time picture by its name ("Panel", "Del1", "InputSel5", "Nike", ...).
    vcl::TImage& FormPicture(const QString& name) const;
    // This panel's own file dialog for the slot files.
    vcl::TOpenDialog OpenDialog1;

private:
    FormPictures pictures_;

public:
    PanelWidgetKit Kit;

private:
    // Widget actions.
    void NextInputRole(int index);
    void PreviousInputRole(int index);
    void StepInputRole(int index, bool next);
    void NextOutputRole(int index);
    void PreviousOutputRole(int index);
    void StepOutputRole(int index, bool next);
    void NextRouteSource(int index);
    void PreviousRouteSource(int index);
    void StepRouteSource(int index, bool next);
    void MinimizeApplication(int index);
    void CloseConfigPanel(int index);
    void ResetSetting(int index);
    void SaveSettingAs(int index);
    void ExportSdCardAndReturn(int index);
    void StoreSettingToDevice(int index);
    void ShowMainPanel(int index);
    void MasterVolumeToggleAction(int index);
    void SubwooferVolumeToggleAction(int index);
    void VolumeToggleAction(settingmodel::VolumeToggle toggle, bool ticked);
    void SelectMemorySlot(int index);
    void LoadMemorySlotFile(int index);
    void LaunchAnalyzer(int index);
    void ShowDeviceConfiguration(int index);
    void ShowAboutBox(int index);
    void HideAboutBox(int index);

    // Building, step by step.
    void BuildRoleRows();
    void BuildRoutingCells();
    void BuildCommandRow();
    void BuildBrandAndAbout();
    int CommandButton(const PanelBox& box, const QString& picture, WidgetAction click,
                      WidgetAction rightClick = {});
    void PlaceOrHide(const QString& picture, const PanelBox& box, bool shown, PanelSize hidden = {});

    // The slot of a slot button's index (−1: none).
    int SlotOfButton(int index) const;
    void NameChannel(int channel);
    // An input or output role button's caption: the role's name with the channel's letters.
    QString InputButtonCaption(int input) const;
    QString OutputButtonCaption(int channel) const;
    void SetAboutBoxVisible(bool visible);
    settingmodel::DeviceConfigurationContext ConfigurationContext() const;

    settingmodel::SettingModel* model_ = nullptr;
    settingmodel::DeviceConfiguration* configuration_ = nullptr;
    devicelink::ConfigPanelLink* link_ = nullptr;
    settingmodel::MemorySlots* slots_ = nullptr;
    ConfigPanelHooks hooks_;

    bool built_ = false;
    int layout_ = 0;
    RouteSourceList sourceList_;
    int inputButtons_ = 0;
    int outputButtons_ = 0;
    int routingCells_ = 0;
    int firstInputButton_ = NoWidget;
    int firstOutputButton_ = NoWidget;
    int firstRoutingCell_ = NoWidget;
    int slotButtons_[2] = {NoWidget, NoWidget};
    int masterVolumeToggle_ = NoWidget;
    int subwooferVolumeToggle_ = NoWidget;
    int aboutButton_ = NoWidget;
    int versionLabel_ = NoWidget;
    int deviceNameLabel_ = NoWidget;
    int deviceNameTailLabel_ = NoWidget;
};

} // namespace panels
