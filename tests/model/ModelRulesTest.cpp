// The model rules as one table: for each kind of model, what its firmware file,
// brand and family give the panels (logos, layouts, options) and the
// configuration (its item counts and start values).
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/ModelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using settingmodel::BrandLogo;
using settingmodel::ConfigurationItemCounts;

// Runs one parameterised test over a table of models, looking up firmware, brand and family rules
// separately and combining them where a feature needs two of them to agree. Each row gives the
// three inputs first and then the expected results. Rows are filled by position, so a new field
// must be added at the same place in each row: two swapped bools still compile. Some rows repeat a
// firmware name under another family to show which input decides.
struct ModelCase {
    const char* name;
    std::string_view firmware;
    int family;
    int brand;
    // What the rules give.
    BrandLogo logo;
    bool kv20Logo;         // main panel
    bool kv20LogoOnAlign;  // brand and family together
    bool alternativeAlign; // family and firmware together
    // Depends on the family: false in the rows of family 0, true in the others, including the
    // unknown family 7.
    bool evenEqBandsOnly;
    // PELTA.VQ1 is the one name in the table without it, and the one with speakerRoleLayout.
    bool thirdFilterStage;
    bool speakerRoleLayout;
    bool deviceConfigWindow; // whatever the family
    bool channelSwitch;
    // Family 2 wins over the firmware: CORVA.VQ1 gives {4, 2, 2} in family 0 but {2, 2, 4} in
    // family 2, the same as KV22.VQ1.
    ConfigurationItemCounts counts;
    // Follows the firmware name: 3 for CORVA.VQ1 under both its families, 0 in the other rows.
    int control1AtStart;
};

class ModelRules : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelRules, GiveEachModelItsLogosLayoutsAndOptions)
{
    const ModelCase& c = GetParam();
    const settingmodel::FirmwareRules& firmware = settingmodel::RulesOfFirmware(c.firmware);
    const settingmodel::BrandRules& brand = settingmodel::RulesOfBrand(c.brand);
    const settingmodel::FamilyRules& family = settingmodel::RulesOfFamily(c.family);

    EXPECT_EQ(brand.logo, c.logo);
    EXPECT_EQ(brand.kv20Logo, c.kv20Logo);
    // Neither rule is enough alone: ORVL.VQ1 has a brand with the logo, but its family 1 keeps it
    // off the align panel.
    EXPECT_EQ(brand.kv20Logo && family.kv20LogoOnAlign, c.kv20LogoOnAlign);
    // Family 1 allows this layout and the firmware can still refuse it: PELTA.VQ1 does, while the
    // unmatched pelta.vq1 does not.
    EXPECT_EQ(family.alternativeAlignLayout && firmware.alternativeAlignLayout, c.alternativeAlign);
    EXPECT_EQ(family.evenEqBandsOnly, c.evenEqBandsOnly);
    EXPECT_EQ(firmware.thirdFilterStage, c.thirdFilterStage);
    EXPECT_EQ(firmware.speakerRoleLayout, c.speakerRoleLayout);
    EXPECT_EQ(firmware.deviceConfigWindow, c.deviceConfigWindow);
    EXPECT_EQ(firmware.channelSwitch, c.channelSwitch);
    EXPECT_EQ(settingmodel::GetConfigurationItemCounts(c.family, c.firmware), c.counts);
    settingmodel::DeviceConfiguration configuration;
    // The start value is set by this call from the firmware name; the family plays no part in it.
    configuration.ResetDeviceConfiguration(c.firmware);
    EXPECT_EQ(configuration.GetControl1(), c.control1AtStart);
}

// The file names are compared exactly: a near miss is any other model.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelRules,
    ::testing::Values(
        ModelCase{"KV20", "KV20.VQ1", 0, 1, BrandLogo::Corva, true, true, false, false, true, false, false, false,
                  {3, 3, 3}, 0},
        ModelCase{"ORVEL", "ORVL.VQ1", 1, 1, BrandLogo::Corva, true, false, true, true, true, false, false, false,
                  {3, 3, 3}, 0},
        ModelCase{"KV22", "KV22.VQ1", 2, 2, BrandLogo::Kesh, false, false, false, true, true, false, false, false,
                  {2, 2, 4}, 0},
        ModelCase{"CORVA", "CORVA.VQ1", 0, 1, BrandLogo::Corva, true, true, false, false, true, false, true, false,
                  {4, 2, 2}, 3},
        ModelCase{"CORVA_family2", "CORVA.VQ1", 2, 1, BrandLogo::Corva, true, false, false, true, true, false, true,
                  false, {2, 2, 4}, 3},
        ModelCase{"PELTA", "PELTA.VQ1", 1, 3, BrandLogo::Pelta, false, false, false, true, false, true, true, true,
                  {3, 3, 3}, 0},
        ModelCase{"PELTA_family0", "PELTA.VQ1", 0, 3, BrandLogo::Pelta, false, false, false, false, false, true, true,
                  true, {3, 3, 3}, 0},
        ModelCase{"lower_case_pelta", "pelta.vq1", 1, 3, BrandLogo::Pelta, false, false, true, true, true, false,
                  false, false, {3, 3, 3}, 0},
        ModelCase{"no_firmware_unknown_brand_and_family", "", 7, 0, BrandLogo::Corva, false, false, false, true, true,
                  false, false, false, {3, 3, 3}, 0}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

} // namespace
