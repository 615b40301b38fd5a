#pragma once
// The rules that set the models apart, in one table each: what a firmware file
// brings beyond its description, which logos a brand shows, and what a device
// family lays out differently. The panels and the senders ask these instead of
// comparing file names and numbers themselves.
#include <array>
#include <string_view>

namespace settingmodel {

// Firmware file names whose models differ from the others.
inline constexpr std::string_view kCorvaFirmware = "CORVA.VQ1";
inline constexpr std::string_view kPeltaFirmware = "PELTA.VQ1";

// What a model's firmware file brings beyond its description.
struct FirmwareRules {
    std::string_view firmwareFileName;
    // The device configuration's optical layout on family 0: Control 1 starts at
    // "Off", and Control 1 and 2 decide whether the master and subwoofer volumes
    // follow the remote control.
    bool opticalConfiguration = false;
    // Output channels E and F: the impedance byte switches the 5/6 channel mode,
    // the remote-control flag goes out inverted as a plain word, the outputs after
    // the fourth mix in every input, and the window shows "Channel Switch".
    bool channelSwitch = false;
    // The role buttons take the speaker layout whatever the description's family.
    bool speakerRoleLayout = false;
    // The crossovers offer a third filter stage where the description has one.
    bool thirdFilterStage = true;
    // The align panel takes the alternative layout on family 1.
    bool alternativeAlignLayout = true;
    // "Device Configuration" opens the device configuration window on every family.
    bool deviceConfigWindow = false;
};

inline constexpr FirmwareRules kOtherFirmwareRules{};

inline constexpr std::array<FirmwareRules, 2> kFirmwareRules{{
    {.firmwareFileName = kCorvaFirmware, .opticalConfiguration = true, .deviceConfigWindow = true},
    {.firmwareFileName = kPeltaFirmware,
     .channelSwitch = true,
     .speakerRoleLayout = true,
     .thirdFilterStage = false,
     .alternativeAlignLayout = false,
     .deviceConfigWindow = true},
}};

// The row of a firmware file name (compared exactly); every other file gets kOtherFirmwareRules.
const FirmwareRules& RulesOfFirmware(std::string_view firmwareFileName);

// The three brand logos of the panels' logo corner (each opens the about box).
enum class BrandLogo { Corva, Kesh, Pelta };

// What a brand variant of the description shows.
struct BrandRules {
    int brandVariant;
    BrandLogo logo;
    // The KV20 logo on the main panel (on the align panel only on family 0).
    bool kv20Logo;
};

inline constexpr BrandRules kOtherBrandRules{0, BrandLogo::Corva, false};

inline constexpr std::array<BrandRules, 3> kBrandRules{{
    {1, BrandLogo::Corva, true},
    {2, BrandLogo::Kesh, false},
    {3, BrandLogo::Pelta, false},
}};

// The row of a brand variant; any other variant gets kOtherBrandRules.
const BrandRules& RulesOfBrand(int brandVariant);

// What a device family of the description lays out differently.
struct FamilyRules {
    int family;
    // The align panel's alternative row layout (where the firmware allows it).
    bool alternativeAlignLayout;
    // The brand's KV20 logo also on the align panel.
    bool kv20LogoOnAlign;
    // Without a second EQ block the main panel offers only the bands up to its
    // family-0 limit; on the other families only the even bands.
    bool evenEqBandsOnly;
};

inline constexpr FamilyRules kOtherFamilyRules{-1, false, false, true};

inline constexpr std::array<FamilyRules, 3> kFamilyRules{{
    {0, false, true, false},
    {1, true, false, true},
    {2, false, false, true},
}};

// The row of a device family; any other family gets kOtherFamilyRules.
const FamilyRules& RulesOfFamily(int family);

} // namespace settingmodel
