/*
 * Points the shared asset loader at the data folder for the lifetime of one object, then disables
 * it again.
 */
#include "support/DataFolderAssets.h"

#include "render/AssetCaches.h"
#include "render/AssetLoader.h"

#include <filesystem>

namespace testsupport {

DataFolderAssets::DataFolderAssets() : folder_(VELTRUM_DATA_DIR)
{
    Ostrel::AssetLoader* loader = Ostrel::AssetLoader::Instance();
    loader->SetFileSystem(&fileSystem_);
    loader->SetEnabled(true);
}

DataFolderAssets::~DataFolderAssets()
{
    Ostrel::AssetCaches::ClearAll();
    Ostrel::AssetLoader* loader = Ostrel::AssetLoader::Instance();
    // The loader is shared and keeps a pointer to the member fileSystem_, which is about to be
    // destroyed.
    loader->SetFileSystem(nullptr);
    loader->SetEnabled(false);
}

bool DataFolderAssets::Built()
{
    return std::filesystem::is_regular_file(std::filesystem::path(VELTRUM_DATA_DIR) / "font");
}

} // namespace testsupport
