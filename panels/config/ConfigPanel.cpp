// The configuration panel's window: its design-time pictures, the program-wide objects
// it works on, and what happens when it becomes active.
#include "panels/config/ConfigPanel.h"

#include "panels/config/ConfigPanelLayout.h"
#include "settingmodel/DeviceConfigurationHooks.h"

namespace panels {

namespace {

// A device name as the processor sends it may hold zero bytes: the text ends at the first.
QString DisplayedName(const std::string& name)
{
    return QString::fromLatin1(name.c_str());
}

} // namespace

TForm7::TForm7()
    : PanelForm(QStringLiteral("ConfigPanel")),
      pictures_(*this, pictures::Form::Config,
                {// The background, then the masks and row pictures that the build places
                 // over it, then those that only lend their bitmaps to the buttons.
                 "Panel", "Del2", "Del1", "InputSel5", "InputSel6", "InputSel7", "InputSel8", "OpticalL",
                 "OpticalR", "OutputSel5", "OutputSel6", "OutputSel7", "OutputSel8", "InputKeys", "OutputKeys",
                 "Line", "LinePressed", "Small", "SmallPressed", "Close", "ClosePressed", "Reset", "ResetPressed",
                 "Save", "SavePressed", "Store", "StorePressed", "ConfigDSP", "ConfigDSPPressed", "NikeOff", "Nike",
                 "Name0", "Name1", "NamePressed", "Corva", "Kesh", "Pelta", "Copy_right"}),
      Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, nullptr, true})
{
    // Here the click event of the form itself performs a pending click.
    OnClick = vcl::Bind(&Kit, &PanelWidgetKit::DummyClick);
    OnActivate = vcl::Bind(this, &TForm7::FormActivate);
    OnKeyUp = vcl::Bind(this, &TForm7::FormKeyUp);
}

void TForm7::Attach(settingmodel::SettingModel& model, settingmodel::DeviceConfiguration& configuration,
                    devicelink::ConfigPanelLink& link, settingmodel::MemorySlots& memorySlots)
{
    model_ = &model;
    configuration_ = &configuration;
    link_ = &link;
    slots_ = &memorySlots;
}

vcl::TImage& TForm7::FormPicture(const QString& name) const
{
    return *pictures_[name];
}

settingmodel::DeviceConfigurationContext TForm7::ConfigurationContext() const
{
    return settingmodel::ConfigurationContextOf(*model_);
}

void TForm7::FormActivate(vcl::TObject*)
{
    if (!built_)
        return;
    RefreshConfigCaptions();
    const QString name = DisplayedName(link_->GetDeviceName());
    const QString tail = DisplayedName(link_->GetDeviceNameTail());
    // The two labels are made at the first activation; later ones only set their texts.
    if (deviceNameLabel_ == NoWidget) {
        deviceNameLabel_ = Kit.CreatePanelLabel(name, config_layout::kDeviceNameLabel.x,
                                                config_layout::kDeviceNameLabel.y, vcl::clWhite);
        deviceNameTailLabel_ = Kit.CreatePanelLabel(tail, config_layout::kDeviceNameTailLabel.x,
                                                    config_layout::kDeviceNameTailLabel.y, vcl::clWhite);
        Kit.PanelLabel(deviceNameLabel_).Label->Show();
        Kit.PanelLabel(deviceNameTailLabel_).Label->Show();
    } else {
        Kit.PanelLabel(deviceNameLabel_).Label->SetCaption(name);
        Kit.PanelLabel(deviceNameTailLabel_).Label->SetCaption(tail);
    }
}

void TForm7::FormKeyUp(vcl::TObject*, vcl::WORD& Key, vcl::TShiftState)
{
    // The arrows step the keyboard-selected slider as on the other panels; this panel
    // has no sliders, so nothing moves.
    Kit.StepSelectedSliderByArrow(Key);
}

} // namespace panels
