#pragma once
// The sources a routing cell of the configuration panel can take: entry 0 is "no
// source", entries 1 to I the analog inputs (each with its input role, or (0, 0) while
// the input has no role), then the optical left and right channels when the device has
// optical inputs. Positions not in use are free (−1, −1). A routing element's source
// number is the position of its entry.
#include "settingmodel/SettingModel.h"

#include <array>
#include <cstdint>

namespace panels {

struct RouteSource {
    int8_t source = -1; // source number: 0 none, 1..I analog, then optical; −1 free
    int8_t role = -1;   // input role shown for it
};

struct RouteSourceList {
    static constexpr int kEntries = 12;
    // The position a search that finds nothing reports.
    static constexpr int kNotInList = kEntries;

    std::array<RouteSource, kEntries> entries{};
    // Entries in use after entry 0.
    int32_t count = 0;

    // The first position whose source number is v, or kNotInList.
    int PositionOf(int32_t v) const;
    // The role a cell routed from source v shows: the role at position v, 0 when that
    // entry is free or outside the list.
    int32_t RoleShownFor(int32_t v) const;
};

// The list for the description's inputs and the model's input roles (steps 1 to 4 of
// RebuildSourceList).
RouteSourceList BuildRouteSourceList(const settingmodel::SettingModel& model);

// Sends again every routing element whose source is one of the list's source numbers
// (its selector and its channel's mixer gain). An element whose source is in no entry
// keeps its routing in the model and in the processor.
void ResendListedRouting(settingmodel::SettingModel& model, const RouteSourceList& list);

// Where a routing cell's source steps to from the current position k of its source:
// the next position (right click) or the previous one (left click) that has a source,
// past the end to no source (position 0) and back from no source to the last one.
int CurrentRoutePosition(const RouteSourceList& list, int32_t source);
int NextRoutePosition(const RouteSourceList& list, int k);
int PreviousRoutePosition(const RouteSourceList& list, int k);

} // namespace panels
