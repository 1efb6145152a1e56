/*
 * Answers with one shared default instance until an accessor is handed in.
 */
#include "shell/IGameModeSettings.h"

IGameModeSettings* IGameModeSettings::Get()
{
    if (accessor_)
        return accessor_();
    static IGameModeSettings none;
    return &none;
}
