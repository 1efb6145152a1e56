// The rules schema ("test.sch"), read as the game reads it at start-up beside a fixed costs file,
// then the cost and prerequisite questions the game asks of the tables.
#include "FuzzSupport.h"
#include "RulesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::LoadAndAskRules(fuzzing::Bytes(data, size), fuzzing::SmallCostsFile);
    return 0;
}
