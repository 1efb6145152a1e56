#include "battle/TacticalAI.h"

namespace {
bool tablesReady = false;
}

void InitTacticalAIStageNames()
{
    tablesReady = true;
}

bool TacticalAITablesReady()
{
    return tablesReady;
}
