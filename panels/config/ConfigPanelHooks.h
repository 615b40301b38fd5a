#pragma once
// What the configuration panel asks of the other windows: the main and align panels'
// channel names and refresh, and the main panel's commands that the panel repeats. The
// program fills in every one (its test checks UnwiredHooks); a call of an empty one is
// reported and does nothing (GetSelectedSlot then reads −1, SaveSettingAs false).
#include "panels/UnwiredHook.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace panels {

struct ConfigPanelHooks {
    // A channel's name on the main panel's channel button (leading blanks removed there)
    // and on the align panel's row (blanks kept).
    std::function<void(int channel, const QString& name)> setChannelButtonCaption;
    std::function<void(int channel, const QString& name)> setAlignChannelName;
    // The main panel's refresh after the setting changed under it.
    std::function<void()> updateMainPanel;
    std::function<void()> applyLowPassType;
    std::function<void()> applyHighPassType;
    // The main panel's commands.
    std::function<void()> resetSetting;
    std::function<bool()> saveSettingAs;
    std::function<void()> exportSdCardFile;
    std::function<void()> storeSettingToDevice;
    std::function<void(int slot)> setSelectedSlot;
    std::function<int()> getSelectedSlot;
    std::function<void()> showSlotFileNames;
    std::function<void()> launchAnalyzer;
    // Windows.
    std::function<void()> showMainPanel;
    std::function<void()> showDeviceConfiguration;
    std::function<void()> refreshOptionsForm;
    // The device configuration window shows the configuration, whose changes were sent.
    std::function<void()> showSentDeviceConfiguration;

    void SetChannelButtonCaption(int channel, const QString& name) const
    {
        CallHook(setChannelButtonCaption, "setChannelButtonCaption", channel, name);
    }
    void SetAlignChannelName(int channel, const QString& name) const
    {
        CallHook(setAlignChannelName, "setAlignChannelName", channel, name);
    }
    void UpdateMainPanel() const { CallHook(updateMainPanel, "updateMainPanel"); }
    void ApplyLowPassType() const { CallHook(applyLowPassType, "applyLowPassType"); }
    void ApplyHighPassType() const { CallHook(applyHighPassType, "applyHighPassType"); }
    void ResetSetting() const { CallHook(resetSetting, "resetSetting"); }
    bool SaveSettingAs() const { return CallHookOr(false, saveSettingAs, "saveSettingAs"); }
    void ExportSdCardFile() const { CallHook(exportSdCardFile, "exportSdCardFile"); }
    void StoreSettingToDevice() const { CallHook(storeSettingToDevice, "storeSettingToDevice"); }
    void SetSelectedSlot(int slot) const { CallHook(setSelectedSlot, "setSelectedSlot", slot); }
    int GetSelectedSlot() const { return CallHookOr(-1, getSelectedSlot, "getSelectedSlot"); }
    void ShowSlotFileNames() const { CallHook(showSlotFileNames, "showSlotFileNames"); }
    void LaunchAnalyzer() const { CallHook(launchAnalyzer, "launchAnalyzer"); }
    void ShowMainPanel() const { CallHook(showMainPanel, "showMainPanel"); }
    void ShowDeviceConfiguration() const { CallHook(showDeviceConfiguration, "showDeviceConfiguration"); }
    void RefreshOptionsForm() const { CallHook(refreshOptionsForm, "refreshOptionsForm"); }
    void ShowSentDeviceConfiguration() const { CallHook(showSentDeviceConfiguration, "showSentDeviceConfiguration"); }

    // The hooks left empty, by name (see UnwiredHookNames).
    std::vector<std::string_view> UnwiredHooks() const { return UnwiredHookNames(*this); }

    // Every hook with its name, for the shared code in UnwiredHook.h and for tests.
    template <class Self, class Visit> static void ForEachHook(Self& self, Visit&& visit)
    {
        visit(self.setChannelButtonCaption, "setChannelButtonCaption");
        visit(self.setAlignChannelName, "setAlignChannelName");
        visit(self.updateMainPanel, "updateMainPanel");
        visit(self.applyLowPassType, "applyLowPassType");
        visit(self.applyHighPassType, "applyHighPassType");
        visit(self.resetSetting, "resetSetting");
        visit(self.saveSettingAs, "saveSettingAs");
        visit(self.exportSdCardFile, "exportSdCardFile");
        visit(self.storeSettingToDevice, "storeSettingToDevice");
        visit(self.setSelectedSlot, "setSelectedSlot");
        visit(self.getSelectedSlot, "getSelectedSlot");
        visit(self.showSlotFileNames, "showSlotFileNames");
        visit(self.launchAnalyzer, "launchAnalyzer");
        visit(self.showMainPanel, "showMainPanel");
        visit(self.showDeviceConfiguration, "showDeviceConfiguration");
        visit(self.refreshOptionsForm, "refreshOptionsForm");
        visit(self.showSentDeviceConfiguration, "showSentDeviceConfiguration");
    }
};

} // namespace panels
