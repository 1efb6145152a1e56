#pragma once
// Turns a file name into a loaded asset through the cache of the asset's kind. A failed load is
// retried after purging the unused assets of that kind, then after reloading all of them.
#include "core/Singleton.h"
#include "render/AssetsManager.h"

#include <string>
#include <vector>

namespace Ostrel {

class FilesystemManager;

class AssetLoader : public Singleton<AssetLoader> {
public:
    AssetLoader() = default;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // The asset of kind T for the file: the cached one when there is one; empty when the file
    // cannot be read (or the loader is disabled or has no file system); otherwise the asset,
    // which stays unloaded (and uncached) when every retry failed, so callers test IsLoaded.
    template <class T>
    RefPtr<T> Load(const std::string& name, const RefPtr<IObject>& parameters = nullptr)
    {
        if (!enabled_)
            return nullptr;
        AssetsManager<T>& manager = AssetsManager<T>::Instance();
        if (RefPtr<T> cached = manager.Find(name))
            return cached;
        std::vector<u8> bytes;
        if (!ReadFile(name, bytes))
            return nullptr;
        const u32 size = static_cast<u32>(bytes.size());
        RefPtr<T> asset = manager.LoadFromMemory(bytes.data(), size, name, parameters);
        if (asset && !noRetry_ && !asset->IsLoaded()) {
            manager.PurgeUnused();
            asset = manager.LoadFromMemory(bytes.data(), size, name, parameters);
            if (!asset->IsLoaded() && manager.ReloadAll(parameters))
                asset = manager.LoadFromMemory(bytes.data(), size, name, parameters);
        }
        return asset;
    }

    // The whole file through the file system; false when it is missing, empty or unreadable.
    bool ReadFile(const std::string& name, std::vector<u8>& bytes);

    void SetFileSystem(FilesystemManager* fileSystem) { fileSystem_ = fileSystem; }
    FilesystemManager* FileSystem() const { return fileSystem_; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    bool IsEnabled() const { return enabled_ != 0; }
    void SetNoRetry(bool noRetry) { noRetry_ = noRetry ? 1 : 0; }
    bool NoRetry() const { return noRetry_ != 0; }

    // Engine teardown: forgets the file system.
    void Clear() { fileSystem_ = nullptr; }

private:
    FilesystemManager* fileSystem_ = nullptr;
    u8 enabled_ = 0;
    u8 noRetry_ = 0;
};

} // namespace Ostrel
