#pragma once
// The list of every asset cache of the process, so that all of them can be emptied at once
// before the OpenGL context that their textures live in goes away.
#include <vector>

namespace Ostrel {

class IAssetCache {
public:
    virtual ~IAssetCache() = default;
    // Drops every cached asset (assets nobody else holds are deleted).
    virtual void Clear() = 0;
};

namespace AssetCaches {
void Register(IAssetCache* cache);
void Unregister(IAssetCache* cache);
// Empties every registered cache.
void ClearAll();
} // namespace AssetCaches

} // namespace Ostrel
