#pragma once
// Where a click on a role button of the configuration panel takes the role: the input
// roles cycle through 0 to 19, the output roles through the layout's range with the
// channel's equaliser blocks and subwoofer capability deciding which roles it may take.
#include "settingmodel/SettingModel.h"

#include <cstdint>
#include <optional>

namespace panels {

enum class RoleStep { Next, Previous };

// The output roles a layout offers (0 to 22, 23 to 24, 25 to 26) and the channel its
// output button k shows (k, k + 5, k + 4).
struct OutputRoleRange {
    int32_t lowest;
    int32_t highest;
};
OutputRoleRange OutputRolesOffered(int layout);
int OutputButtonChannel(int layout, int k);

// The input role after a step from role. Roles outside 0 to 20 (only a damaged setting
// holds them) step to 0 (Next) or 19 (Previous).
int32_t SteppedInputRole(int32_t role, RoleStep step);

// The output role after a step of the channel's role: a channel without a second
// equaliser block keeps to the layout's two highest roles, and a subwoofer role is
// passed over on a channel that is not subwoofer-capable. Nothing when no role of the
// range qualifies: the channel then keeps its role. A role outside 0 to 26 steps as if
// it lay just outside the layout's range.
std::optional<int32_t> SteppedOutputRole(const settingmodel::SettingModel& model, int channel, int layout,
                                         RoleStep step);

} // namespace panels
