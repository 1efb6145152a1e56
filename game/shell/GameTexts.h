#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// Every text the game shows, by text group and index, from the language files.
class GameTexts : public Ostrel::Singleton<GameTexts> {
public:
    void SetLanguage(u32 language) { language_ = language; }
    u32 Language() const { return language_; }
    void LoadGroups() {}
    void UnloadGroups() {}

private:
    u32 language_ = 2;
};
