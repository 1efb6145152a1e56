#pragma once
#include "core/Types.h"

#include <map>
#include <vector>

namespace Ostrel {

// Translates raw keys (virtual-key numbers, mouse buttons 212-219, wheel 220/221) into the input
// codes chosen by whoever installs the mapping. Table 1 is the one in use.
class InputMapping {
public:
    void MapKey(u32 rawKey, u8 code);
    u8 Translate(u8 rawKey) const;

private:
    std::vector<std::map<u8, u8>> tables_;
};

} // namespace Ostrel
