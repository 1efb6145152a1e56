#pragma once
// The built data folder (VELTRUM_DATA_DIR) as the asset loader's file system, as the game sees it:
// the working folder is the data folder and packages are opened by name from it. Made after the
// OpenGL screen and destroyed before it: the destructor empties every asset cache while the
// textures' context still exists.
#include "files/CompressedFilesystemManager.h"
#include "support/TempFolder.h"

namespace testsupport {

class DataFolderAssets {
public:
    DataFolderAssets();
    ~DataFolderAssets();
    DataFolderAssets(const DataFolderAssets&) = delete;
    DataFolderAssets& operator=(const DataFolderAssets&) = delete;

    // True when the data folder has been built (it holds the "font" package).
    static bool Built();

private:
    ScopedCurrentFolder folder_;
    Ostrel::CompressedFilesystemManager fileSystem_;
};

} // namespace testsupport
