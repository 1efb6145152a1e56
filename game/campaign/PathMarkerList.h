#pragma once
// The markers of a path shown on the campaign map, owned by the map. The markers themselves come
// with the map's paths; the list is empty until then.
#include "core/Types.h"

class PathMarkerList {
public:
    PathMarkerList() = default;
    ~PathMarkerList() { Clear(); }
    PathMarkerList(const PathMarkerList&) = delete;
    PathMarkerList& operator=(const PathMarkerList&) = delete;

    // Detaches and deletes every marker.
    void Clear() { count_ = 0; }
    u32 Count() const { return count_; }

private:
    u32 count_ = 0;
};
