#pragma once

// Fills the tactical AI's static tables once.
void InitTacticalAIStageNames();
bool TacticalAITablesReady();
