/*
 * Scans a constant rule table for a key and falls back to a default row, so a lookup never fails.
 */
#include "settingmodel/ModelRules.h"

namespace settingmodel {

const FirmwareRules& RulesOfFirmware(std::string_view firmwareFileName)
{
    // Bound by reference, since a returned loop copy would dangle.
    for (const FirmwareRules& rules : kFirmwareRules) {
        if (rules.firmwareFileName == firmwareFileName)
            return rules;
    }
    return kOtherFirmwareRules;
}

const BrandRules& RulesOfBrand(int brandVariant)
{
    for (const BrandRules& rules : kBrandRules) {
        if (rules.brandVariant == brandVariant)
            return rules;
    }
    return kOtherBrandRules;
}

const FamilyRules& RulesOfFamily(int family)
{
    for (const FamilyRules& rules : kFamilyRules) {
        if (rules.family == family)
            return rules;
    }
    // Family 3, for example, ends here with evenEqBandsOnly true.
    return kOtherFamilyRules;
}

} // namespace settingmodel
