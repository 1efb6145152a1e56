// The XDG user-dirs file (${XDG_CONFIG_HOME}/user-dirs.dirs), read to find the documents
// folder the save folder lies under.
#include "FuzzSupport.h"
#include "files/SaveFolder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool environment = [] {
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("XDG_CONFIG_HOME", fuzzing::ScratchFolder().c_str(), 1);
        setenv("HOME", "/home/player", 1);
        return true;
    }();
    (void)environment;
    fuzzing::WriteScratchFile("user-dirs.dirs", data, size);
    (void)Ostrel::DocumentsFolder();
    (void)Ostrel::SaveFolder(false);
    return 0;
}
