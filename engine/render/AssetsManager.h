#pragma once
// One cache per asset kind T: every request for the same file name returns the same object while
// it stays cached. An asset enters the cache only when its first load succeeds and leaves it on a
// purge (when the cache holds the last reference) or when the cache is emptied.
#include "core/IObject.h"
#include "core/RefPtr.h"
#include "render/AssetCaches.h"
#include "render/IFileObserver.h"

#include <map>
#include <string>
#include <vector>

namespace Ostrel {

namespace Detail {
// Reads the whole file through the asset loader's file system; false when it cannot be read.
bool ReadAssetFile(const std::string& name, std::vector<u8>& bytes);
} // namespace Detail

template <class T>
class AssetsManager : public IFileObserver, public IAssetCache {
public:
    // The manager of kind T, created on first use and destroyed at process exit.
    static AssetsManager& Instance()
    {
        static AssetsManager manager;
        return manager;
    }

    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;
    ~AssetsManager() override { AssetCaches::Unregister(this); }

    // The cached asset, or empty.
    RefPtr<T> Find(const std::string& name) const
    {
        auto entry = cache_.find(name);
        return entry == cache_.end() ? RefPtr<T>() : entry->second;
    }

    // Creates (or finds), loads and caches one asset from bytes already read. A failed load
    // returns the unloaded asset, which a new asset keeps out of the cache.
    RefPtr<T> LoadFromMemory(const u8* buffer, u32 size, const std::string& name, const RefPtr<IObject>& parameters)
    {
        RefPtr<T> asset = Find(name);
        const bool isNew = !asset;
        if (isNew)
            asset = new T();
        asset->SetFileName(name);
        if (!asset->IsLoaded()) {
            if (asset->Load(buffer, size, parameters))
                asset->SetLoaded(true);
            else
                asset->SetFileName(std::string());
        }
        if (asset->IsLoaded() && isNew)
            cache_.emplace(name, asset);
        return asset;
    }

    // Drops every entry held by nobody but the cache, deleting those assets.
    void PurgeUnused()
    {
        scratch_.clear();
        for (const auto& [name, asset] : cache_) {
            if (asset->RefCount() == 1)
                scratch_.push_back(name);
        }
        for (const std::string& name : scratch_)
            cache_.erase(name);
        scratch_.clear();
    }

    // Unloads every cached asset and loads each again from its file, keeping each object's
    // identity. False at the first file that cannot be read or does not load; the entries before
    // it stay reloaded and the rest unloaded.
    bool ReloadAll(const RefPtr<IObject>& parameters)
    {
        std::vector<std::string> names;
        for (const auto& entry : cache_)
            names.push_back(entry.first);
        for (const std::string& name : names)
            UnloadAsset(*cache_[name]);
        for (const std::string& name : names) {
            std::vector<u8> bytes;
            if (!Detail::ReadAssetFile(name, bytes))
                return false;
            RefPtr<T> asset = LoadFromMemory(bytes.data(), static_cast<u32>(bytes.size()), name, parameters);
            if (asset)
                cache_[name] = asset;
            if (!asset || !asset->IsLoaded())
                return false;
        }
        return true;
    }

    void OnFileChanged(const FileChangeRecord& record) override
    {
        for (const ReloadRecord& reload : reloads_) {
            if (reload.fileName == record.fileName)
                LoadFromMemory(reload.buffer, reload.size, reload.fileName, reload.parameters);
        }
    }

    void Clear() override { cache_.clear(); }

    std::size_t Count() const { return cache_.size(); }

private:
    struct ReloadRecord {
        const u8* buffer = nullptr;
        u32 size = 0;
        std::string fileName;
        RefPtr<IObject> parameters;
    };

    AssetsManager() { AssetCaches::Register(this); }

    static void UnloadAsset(T& asset)
    {
        if (!asset.IsLoaded())
            return;
        asset.Unload();
        asset.SetLoaded(false);
        asset.SetFileName(std::string());
    }

    // Ordered by unsigned byte comparison of the names (std::string compares bytes as unsigned).
    std::map<std::string, RefPtr<T>> cache_;
    std::vector<std::string> scratch_;
    std::vector<ReloadRecord> reloads_;
};

} // namespace Ostrel
