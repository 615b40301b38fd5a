#include "panels/config/RouteSourceList.h"

namespace panels {

namespace {

constexpr int8_t kOpticalLeftRole = 21;
constexpr int8_t kOpticalRightRole = 22;
// Forward stepping looks at positions below this one only.
constexpr int kForwardLimit = 11;

} // namespace

int RouteSourceList::PositionOf(int32_t v) const
{
    for (int p = 0; p < kEntries; ++p)
        if (entries[std::size_t(p)].source == v)
            return p;
    return kNotInList;
}

int32_t RouteSourceList::RoleShownFor(int32_t v) const
{
    if (v < 0 || v >= kEntries)
        return 0;
    const int32_t role = entries[std::size_t(v)].role;
    return role < 0 ? 0 : role;
}

RouteSourceList BuildRouteSourceList(const settingmodel::SettingModel& model)
{
    RouteSourceList list;
    list.entries.fill({-1, -1});
    list.entries[0] = {0, 0};
    int next = 1;
    // The description's counts are held to the routing table at load (at most 8
    // analog inputs, and the optical pair only where the selector has room); the
    // bound here keeps the list's 12 entries whatever the counts.
    const int inputs = model.Description().GetInputCount();
    for (int k = 0; k < inputs && next < RouteSourceList::kEntries; ++k, ++next) {
        const int32_t role = model.GetInputRole(k);
        list.entries[std::size_t(next)] = role != 0 ? RouteSource{int8_t(k + 1), int8_t(role)} : RouteSource{0, 0};
    }
    if (model.Description().GetOpticalInputCount() != 0 && next + 1 < RouteSourceList::kEntries) {
        list.entries[std::size_t(next)] = {int8_t(next), kOpticalLeftRole};
        list.entries[std::size_t(next + 1)] = {int8_t(next + 1), kOpticalRightRole};
        next += 2;
    }
    list.count = next - 1;
    return list;
}

void ResendListedRouting(settingmodel::SettingModel& model, const RouteSourceList& list)
{
    for (int e = 0; e < settingmodel::kRoutingElements; ++e) {
        const int32_t v = model.GetRoutingSource(e);
        if (list.PositionOf(v) != RouteSourceList::kNotInList)
            model.SetRoutingSource(e, v, true);
    }
}

int CurrentRoutePosition(const RouteSourceList& list, int32_t source)
{
    // Entry 0 is "no source"; so is a negative number.
    return source <= 0 ? 0 : list.PositionOf(source);
}

int NextRoutePosition(const RouteSourceList& list, int k)
{
    for (int p = k + 1; p < kForwardLimit; ++p)
        if (list.entries[std::size_t(p)].source > 0)
            return p;
    return 0;
}

int PreviousRoutePosition(const RouteSourceList& list, int k)
{
    int p = k - 1;
    if (p < 0)
        p = RouteSourceList::kEntries - 1;
    for (; p > 0; --p)
        if (list.entries[std::size_t(p)].source > 0)
            return p;
    return 0;
}

} // namespace panels
