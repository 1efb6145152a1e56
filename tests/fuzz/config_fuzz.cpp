// The engine settings file (config/config.xml), read as the engine reads it at start-up, then
// the look-ups the engine makes in it.
#include "FuzzSupport.h"
#include "core/ConfigStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::MemoryFilesystem files;
    files.AddFile("config/config.xml", fuzzing::Bytes(data, size));
    Ostrel::ConfigStore store;
    if (!store.Load(files, "config/config.xml"))
        return 0;
    const Ostrel::ConfigSection* pc = store.FindSection(Ostrel::ConfigStore::PlatformPC);
    if (pc) {
        (void)pc->FindInt("width");
        (void)pc->FindInt("height");
        (void)pc->FindBool("fullscreen");
        for (const auto& [name, value] : pc->Entries())
            (void)(value.IsString() ? value.AsString().size() : value.Bits());
    }
    return 0;
}
