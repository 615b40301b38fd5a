#pragma once
// What the configuration panel asks of the other windows: the main and align panels'
// channel names and refresh, and the main panel's commands that the panel repeats. The
// program fills in every one (its test checks UnwiredHooks); an empty hook does nothing (GetSelectedSlot then reads −1,
// SaveSettingAs false).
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

    void SetChannelButtonCaption(int channel, const QString& name) const
    {
        if (setChannelButtonCaption)
            setChannelButtonCaption(channel, name);
    }
    void SetAlignChannelName(int channel, const QString& name) const
    {
        if (setAlignChannelName)
            setAlignChannelName(channel, name);
    }
    void UpdateMainPanel() const { Run(updateMainPanel); }
    void ApplyLowPassType() const { Run(applyLowPassType); }
    void ApplyHighPassType() const { Run(applyHighPassType); }
    void ResetSetting() const { Run(resetSetting); }
    bool SaveSettingAs() const { return saveSettingAs && saveSettingAs(); }
    void ExportSdCardFile() const { Run(exportSdCardFile); }
    void StoreSettingToDevice() const { Run(storeSettingToDevice); }
    void SetSelectedSlot(int slot) const
    {
        if (setSelectedSlot)
            setSelectedSlot(slot);
    }
    int GetSelectedSlot() const { return getSelectedSlot ? getSelectedSlot() : -1; }
    void ShowSlotFileNames() const { Run(showSlotFileNames); }
    void LaunchAnalyzer() const { Run(launchAnalyzer); }
    void ShowMainPanel() const { Run(showMainPanel); }
    void ShowDeviceConfiguration() const { Run(showDeviceConfiguration); }
    void RefreshOptionsForm() const { Run(refreshOptionsForm); }

    // The hooks left empty, by name. The program wires every one; its test checks that
    // this list is empty, so that a forgotten hook fails there instead of doing nothing.
    std::vector<std::string_view> UnwiredHooks() const
    {
        std::vector<std::string_view> unwired;
        auto note = [&unwired](const auto& hook, std::string_view name) {
            if (!hook)
                unwired.push_back(name);
        };
        note(setChannelButtonCaption, "setChannelButtonCaption");
        note(setAlignChannelName, "setAlignChannelName");
        note(updateMainPanel, "updateMainPanel");
        note(applyLowPassType, "applyLowPassType");
        note(applyHighPassType, "applyHighPassType");
        note(resetSetting, "resetSetting");
        note(saveSettingAs, "saveSettingAs");
        note(exportSdCardFile, "exportSdCardFile");
        note(storeSettingToDevice, "storeSettingToDevice");
        note(setSelectedSlot, "setSelectedSlot");
        note(getSelectedSlot, "getSelectedSlot");
        note(showSlotFileNames, "showSlotFileNames");
        note(launchAnalyzer, "launchAnalyzer");
        note(showMainPanel, "showMainPanel");
        note(showDeviceConfiguration, "showDeviceConfiguration");
        note(refreshOptionsForm, "refreshOptionsForm");
        return unwired;
    }

private:
    static void Run(const std::function<void()>& hook)
    {
        if (hook)
            hook();
    }
};

} // namespace panels
