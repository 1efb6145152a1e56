/*
 * Keeps a list of non-owning cache pointers and clears them together. A cache must unregister
 * before it dies, since clearing calls through every pointer.
 */
#include "render/AssetCaches.h"

#include <algorithm>

namespace Ostrel::AssetCaches {
namespace {
std::vector<IAssetCache*>& Caches()
{
    // Built on first use. A static cache that registers in its constructor is therefore destroyed
    // before the list and can still unregister.
    static std::vector<IAssetCache*> caches;
    return caches;
}
} // namespace

void Register(IAssetCache* cache)
{
    Caches().push_back(cache);
}

void Unregister(IAssetCache* cache)
{
    std::vector<IAssetCache*>& caches = Caches();
    caches.erase(std::remove(caches.begin(), caches.end(), cache), caches.end());
}

void ClearAll()
{
    for (IAssetCache* cache : Caches())
        cache->Clear();
}

} // namespace Ostrel::AssetCaches
