#pragma once

// Loads the rules schema ("test.sch") into the cities and armies managers and the battleground
// templates; false when the file cannot be read.
bool LoadRulesSchema();
