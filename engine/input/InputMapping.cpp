/*
 * Looks raw keys up in table 1, which the first MapKey call creates; an unmapped key gives 0.
 */
#include "input/InputMapping.h"

namespace Ostrel {

void InputMapping::MapKey(u32 rawKey, u8 code)
{
    if (tables_.size() < 2)
        tables_.resize(2);
    tables_[1][static_cast<u8>(rawKey & 0xFF)] = code;
}

u8 InputMapping::Translate(u8 rawKey) const
{
    if (tables_.size() < 2)
        return 0;
    auto it = tables_[1].find(rawKey);
    return it == tables_[1].end() ? 0 : it->second;
}

} // namespace Ostrel
