/*
 * Works out which role follows or precedes the current one when a role button is clicked, without
 * changing the model. The layout sets the range of output roles and the offset from button to
 * channel; the channel's description then narrows the choice. Input roles use one fixed cycle that
 * depends on the name table. Storing and sending the result is left to the caller.
 */
#include "panels/config/RoleStepping.h"

#include "panels/config/RoleNames.h"
#include "settingmodel/OutputRoles.h"

namespace panels {

OutputRoleRange OutputRolesOffered(int layout)
{
    switch (layout) {
    case settingmodel::kLineOutRoleLayout: return {settingmodel::kLineOutRole, settingmodel::kLineOutSubRole};
    case settingmodel::kFullSubRoleLayout: return {settingmodel::kOutFullRole, settingmodel::kOutSubRole};
    default: return {settingmodel::kNotUsedRole, settingmodel::kSubwoofer2Role};
    }
}

// The result isn't bounded here; StepOutputRole checks it with IsModelChannel before use.
int OutputButtonChannel(int layout, int k)
{
    switch (layout) {
    case settingmodel::kLineOutRoleLayout: return k + 5;
    case settingmodel::kFullSubRoleLayout: return k + 4;
    default: return k;
    }
}

int32_t SteppedInputRole(int32_t role, RoleStep step)
{
    // Indexes without a bounds check, so both loops below keep r within 0 to 20.
    auto unnamed = [](int32_t r) { return InputRoleNames[std::size_t(r)].empty(); };
    if (step == RoleStep::Next) {
        // From 19, r becomes 20, is skipped as unnamed, reaches 21 and wraps to 0.
        int32_t r = role >= 0 && role <= kHighestSteppedInputRole ? role + 1 : kHighestSteppedInputRole + 1;
        while (r <= kHighestSteppedInputRole && unnamed(r))
            ++r;
        return r > kHighestSteppedInputRole ? 0 : r;
    }
    int32_t r = role >= 0 && role <= kHighestSteppedInputRole ? role - 1 : kHighestSteppedInputRole;
    if (r < 0)
        r = kHighestSteppedInputRole;
    // From 0, r wraps to 20, which is unnamed, so the result is 19.
    while (unnamed(r)) {
        --r;
        if (r < 0)
            r = kHighestSteppedInputRole;
    }
    return r;
}

std::optional<int32_t> SteppedOutputRole(const settingmodel::SettingModel& model, int channel, int layout,
                                         RoleStep step)
{
    const auto [lowest, highest] = OutputRolesOffered(layout);
    const settingmodel::DeviceDescription& description = model.Description();
    const bool fifteenBands = description.HasSecondEqBlock(channel) == 0;
    const bool subwooferCapable = description.IsSubwooferCapable(channel) != 0;
    int32_t r = model.GetOutputType(channel);
    // One place outside the range, so the first pass lands on lowest for Next or highest for
    // Previous.
    if (r < 0 || r >= settingmodel::kOutputRoleCount)
        r = step == RoleStep::Next ? lowest - 1 : highest + 1;
    // Every pass moves one role on; after this many passes every role of the range has
    // been tried and the stepping would only go round again.
    for (int pass = 0; pass < 2 * settingmodel::kOutputRoleCount; ++pass) {
        if (step == RoleStep::Next) {
            r = r + 1 > highest ? lowest : r + 1;
            // In the 0 to 22 range, Next from 22 wraps to 0 and is lifted to 21.
            if (fifteenBands && r < highest - 1)
                r = highest - 1;
        } else {
            r = r - 1 < lowest ? highest : r - 1;
            // Going back from 21 gives 20, which jumps to 22, so the two top roles alternate.
            if (fifteenBands && r < highest - 1)
                r = highest;
        }
        if (!(settingmodel::IsSubwooferRole(r) && !subwooferCapable))
            return r;
    }
    return std::nullopt;
}

} // namespace panels
