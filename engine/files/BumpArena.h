#pragma once
// Bump allocator over one fixed block: allocations move a cursor forward, Reset gives all of
// them back at once. A scratch space for whole-file reads that are parsed and then dropped.
#include "core/Types.h"

#include <cstddef>
#include <vector>

namespace Ostrel {

class BumpArena {
public:
    // capacity bytes; alignment is a power of two (1 when 0 is given).
    BumpArena(std::size_t capacity, std::size_t alignment);

    // count bytes at the cursor; the cursor moves to the next multiple of the alignment past
    // them. Null (and nothing moves) when that passes the end of the block.
    u8* Allocate(std::size_t count);
    // Puts the cursor back to the start (raised to the alignment).
    void Reset();

    std::size_t Alignment() const { return alignment_; }
    std::size_t Used() const { return cursor_ - Start(); }

private:
    std::size_t Start() const;

    std::vector<u8> block_;
    std::size_t alignment_;
    std::size_t cursor_ = 0; // offset into block_
};

} // namespace Ostrel
