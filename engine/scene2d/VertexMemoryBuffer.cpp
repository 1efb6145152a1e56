/*
 * Keeps vertex attributes in separate zero-filled arrays and derives the number of vertices from
 * the writes made. The base class holds the capacity, the unit and an optional raw block, while
 * the derived class owns the attribute arrays and their counters. A refill starts with Reset,
 * which reaches the derived arrays through the virtual calls in ResetBase, and then writes
 * attributes by index.
 */
#include "scene2d/VertexMemoryBuffer.h"

#include <algorithm>

namespace Ostrel {

IVertex_MemoryBuffer::IVertex_MemoryBuffer(u32 capacity, u32 unit, u32 storageMode)
    : capacity_(capacity), unit_(unit), storageMode_(storageMode), unitByte_(static_cast<u8>(unit))
{
    AllocateRawBlock();
}

void IVertex_MemoryBuffer::ResetBase(u32 capacity, u32 unit, u32 storageMode)
{
    capacity_ = capacity;
    unit_ = unit;
    storageMode_ = storageMode;
    vertexCount_ = 0;
    ResetCounters();
    unitByte_ = static_cast<u8>(unit);
    AllocateRawBlock();
    Resize(capacity);
}

void IVertex_MemoryBuffer::AllocateRawBlock()
{
    // The size uses the unit's low byte: capacity 100 with unit 24 gives 2400 bytes, or 4800 in
    // double mode.
    const std::size_t bytes = static_cast<std::size_t>(capacity_) * unitByte_;
    rawBlock_.clear();
    rawBlock_.shrink_to_fit();
    if (storageMode_ == RawBlock)
        rawBlock_.resize(bytes);
    else if (storageMode_ == DoubleRawBlock)
        rawBlock_.resize(2 * bytes);
}

VertexPositionColorTexture_MemoryBuffer::VertexPositionColorTexture_MemoryBuffer(u32 capacity, u32 unit,
                                                                                 u32 storageMode)
    : IVertex_MemoryBuffer(capacity, unit, storageMode)
{
    // Virtual calls made in the base constructor would not reach this class, so the arrays are
    // allocated here.
    if (capacity != 0)
        Resize(capacity);
}

void VertexPositionColorTexture_MemoryBuffer::Resize(u32 capacity)
{
    // Discards the earlier contents but leaves the write counters and vertex count alone; Reset
    // clears those as well.
    capacity_ = capacity;
    positions_.assign(static_cast<std::size_t>(capacity) * 3, 0.0f);
    colours_.assign(static_cast<std::size_t>(capacity) * 3, 0);
    texCoords_.assign(static_cast<std::size_t>(capacity) * 2, 0.0f);
}

u32 VertexPositionColorTexture_MemoryBuffer::ResetCounters()
{
    positionsWritten_ = 0;
    coloursWritten_ = 0;
    texCoordsWritten_ = 0;
    return 0;
}

void VertexPositionColorTexture_MemoryBuffer::Reset(u32 capacity, u32 unit, u32 storageMode)
{
    ResetBase(capacity, unit, storageMode);
}

void VertexPositionColorTexture_MemoryBuffer::Counted(u32& counter)
{
    ++counter;
    // Counters count writes, not distinct indices: 4 positions, 4 colours and 3 texture
    // coordinates give 4, and writing one of the positions again gives 5.
    vertexCount_ = std::max({positionsWritten_, coloursWritten_, texCoordsWritten_});
}

void VertexPositionColorTexture_MemoryBuffer::WritePosition(u32 index, f32 x, f32 y, f32 z)
{
    if (index >= capacity_)
        return;
    f32* position = &positions_[static_cast<std::size_t>(index) * 3];
    position[0] = x;
    position[1] = y;
    position[2] = z;
    Counted(positionsWritten_);
}

void VertexPositionColorTexture_MemoryBuffer::WriteColour(u32 index, u8 r, u8 g, u8 b)
{
    if (index >= capacity_)
        return;
    u8* colour = &colours_[static_cast<std::size_t>(index) * 3];
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    Counted(coloursWritten_);
}

void VertexPositionColorTexture_MemoryBuffer::WriteTexCoord(u32 index, f32 u, f32 v)
{
    if (index >= capacity_)
        return;
    f32* coordinate = &texCoords_[static_cast<std::size_t>(index) * 2];
    coordinate[0] = u;
    coordinate[1] = v;
    Counted(texCoordsWritten_);
}

} // namespace Ostrel
