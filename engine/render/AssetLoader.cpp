/*
 * Reads whole files through the file system it was given, failing when there is none. The free
 * function lets the cache template reach the loader without including its header.
 */
#include "render/AssetLoader.h"

#include "files/FileHandle.h"
#include "files/FilesystemManager.h"

namespace Ostrel {

bool AssetLoader::ReadFile(const std::string& name, std::vector<u8>& bytes)
{
    if (!fileSystem_)
        return false;
    return FilesystemManager::ReadWholeFile(*fileSystem_, name, &bytes) == FileResult::Ok;
}

namespace Detail {
bool ReadAssetFile(const std::string& name, std::vector<u8>& bytes)
{
    return AssetLoader::Instance()->ReadFile(name, bytes);
}
} // namespace Detail

} // namespace Ostrel
