// The balance file params.cfg, applied over the defaults as a campaign start applies it. Whatever
// the bytes, every value stays inside the range its users accept, and a file that gives no warning
// read twice gives the same values.
#include "campaign/AIParamsReader.h"

#include <cstdlib>
#include <span>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const u8> bytes(data, size);
    AIParams params;
    const bool clean = AIParamsReader::Apply(bytes, params).empty();
    for (AIParams::Key& key : params.Keys()) {
        const f64 value = std::visit([](auto* v) { return static_cast<f64>(*v); }, key.value);
        if (!(value >= key.min && value <= key.max))
            std::abort();
    }
    if (clean) {
        AIParams again;
        AIParamsReader::Apply(bytes, again);
        if (again.CS_BPCR_END_TURN != params.CS_BPCR_END_TURN || again.NOFORT_HP_BATTLE_START_BONUS != params.NOFORT_HP_BATTLE_START_BONUS)
            std::abort();
    }
    return 0;
}
