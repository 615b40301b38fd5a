#pragma once
// The names of the input and output roles as the configuration panel's buttons and
// routing cells show them (their blanks centre them on the buttons), and the channel
// letters that go before or after them.
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

namespace panels {

// Input role r (the setting's 16-bit input role word) is named InputRoleNames[r]. Role 20
// has the empty name and is never offered; 21 and 22 are the optical inputs' roles.
inline constexpr int kInputRoleNameCount = 23;
extern const std::array<std::string_view, kInputRoleNameCount> InputRoleNames;
// Output role r (the channel's output type) is named OutputRoleNames[r].
inline constexpr int kOutputRoleNameCount = 27;
extern const std::array<std::string_view, kOutputRoleNameCount> OutputRoleNames;

// The highest input role the input buttons step through (Rear Fill's place, empty, is skipped).
inline constexpr int32_t kHighestSteppedInputRole = 20;

// The name of a role; a role outside the table (only a damaged setting holds one) is
// shown as role 0, "Not_used".
QString InputRoleName(int32_t role);
QString OutputRoleName(int32_t role);

// The letters of channel position p in a layout of the role buttons: in layout 0 a
// prefix ("A" for 0), in layout 1 from position 5 and in layout 2 from position 4 a
// suffix with one blank ("A " for 5 in layout 1, "E " for 4 in layout 2); otherwise empty.
QString ChannelLetterPrefix(int layout, int p);
QString ChannelLetterSuffix(int layout, int p);

} // namespace panels
