// The costs file ("schema.cfg"), read as the game reads it at start-up over a fixed rules
// schema, then the cost and prerequisite questions the game asks of the tables.
#include "FuzzSupport.h"
#include "RulesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::LoadAndAskRules(fuzzing::SmallRulesSchema(), std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
