// LAUNCHER.INI, read from its folder as the game reads it at start-up, then the flags it asks.
#include "FuzzSupport.h"
#include "shell/LauncherSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::WriteScratchFile("LAUNCHER.INI", data, size);
    LauncherSettings launcher;
    if (!launcher.Load(fuzzing::ScratchFolder(), "LAUNCHER.INI"))
        return 0;
    (void)launcher.Flag("Fullscreen");
    (void)launcher.Flag("EnableSound");
    (void)launcher.Flag("WideScreen");
    return 0;
}
