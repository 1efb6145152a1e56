/*
 * Cuts pieces from one block by moving cursor_, which Allocate leaves on an aligned address for
 * the next call.
 */
#include "files/BumpArena.h"

#include <cstdint>

namespace Ostrel {

namespace {

std::uintptr_t AlignUp(std::uintptr_t value, std::size_t alignment)
{
    // Works for powers of two only: with 8, 13 becomes 20 & ~7 = 16, and 16 stays 16.
    return (value + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
}

} // namespace

BumpArena::BumpArena(std::size_t capacity, std::size_t alignment)
    : block_(capacity), alignment_(alignment ? alignment : 1)
{
    Reset();
}

std::size_t BumpArena::Start() const
{
    const auto base = reinterpret_cast<std::uintptr_t>(block_.data());
    return static_cast<std::size_t>(AlignUp(base, alignment_) - base);
}

u8* BumpArena::Allocate(std::size_t count)
{
    const auto base = reinterpret_cast<std::uintptr_t>(block_.data());
    const std::size_t size = block_.size();
    if (cursor_ > size || count > size - cursor_)
        return nullptr;
    // The address is aligned, not the offset, as the block itself may start unaligned. Rounding
    // can refuse a count that fits: 18 bytes of an aligned block of 20 round up to 24 at alignment
    // 8.
    const std::uintptr_t next = AlignUp(base + cursor_ + count, alignment_) - base;
    if (next > size)
        return nullptr;
    u8* result = block_.data() + cursor_;
    cursor_ = static_cast<std::size_t>(next);
    return result;
}

void BumpArena::Reset() { cursor_ = Start(); }

} // namespace Ostrel
