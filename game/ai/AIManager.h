#pragma once
#include "core/Singleton.h"

// The computer players and the diplomacy between nations.
class AIManager : public Ostrel::Singleton<AIManager> {
public:
    virtual ~AIManager() = default;
};

// The city AI's choice tables.
class AIChoiceTable : public Ostrel::Singleton<AIChoiceTable> {};
