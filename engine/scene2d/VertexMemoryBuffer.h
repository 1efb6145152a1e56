#pragma once
// Vertex arrays kept in memory and drawn with client-side vertex arrays (the glyph meshes of
// texts). Writing an attribute of vertex i stores it at index i and counts it; the vertex count
// drawn is the largest of the attribute counters.
#include "core/Types.h"

#include <vector>

namespace Ostrel {

class IVertex_MemoryBuffer {
public:
    // Storage modes: no raw block, a block of capacity x unit byte bytes, or twice that.
    enum StorageMode : u32 { NoRawBlock = 0, RawBlock = 1, DoubleRawBlock = 2 };

    IVertex_MemoryBuffer(u32 capacity, u32 unit, u32 storageMode);
    virtual ~IVertex_MemoryBuffer() = default;

    // Reallocates the arrays for capacity vertices (contents undefined).
    virtual void Resize(u32 capacity) = 0;
    // Sets the write counters to 0; returns 0.
    virtual u32 ResetCounters() = 0;

    u32 Unit() const { return unit_; }
    u32 GetStorageMode() const { return storageMode_; }
    u8 UnitByte() const { return unitByte_; }
    u32 Capacity() const { return capacity_; }
    u32 VertexCount() const { return vertexCount_; }
    void SetVertexCount(u32 count) { vertexCount_ = count; }
    std::size_t RawBlockSize() const { return rawBlock_.size(); }

protected:
    // Stores the three values, empties the vertex count and counters, and reallocates the raw
    // block and the arrays.
    void ResetBase(u32 capacity, u32 unit, u32 storageMode);

    u32 capacity_;
    u32 vertexCount_ = 0;

private:
    void AllocateRawBlock();

    u32 unit_;
    u32 storageMode_;
    u8 unitByte_;
    std::vector<u8> rawBlock_;
};

// Positions (3 f32), colours (3 u8: red, green, blue) and texture coordinates (2 f32) per vertex.
class VertexPositionColorTexture_MemoryBuffer : public IVertex_MemoryBuffer {
public:
    // Arrays are allocated only when capacity is not 0.
    VertexPositionColorTexture_MemoryBuffer(u32 capacity, u32 unit, u32 storageMode);

    void Resize(u32 capacity) override;
    u32 ResetCounters() override;
    // Re-initialises the buffer for capacity vertices: vertex count 0, counters 0.
    void Reset(u32 capacity, u32 unit, u32 storageMode);

    // Each writes one attribute of vertex index; an index at or past the capacity is ignored.
    void WritePosition(u32 index, f32 x, f32 y, f32 z);
    void WriteColour(u32 index, u8 r, u8 g, u8 b);
    void WriteTexCoord(u32 index, f32 u, f32 v);

    bool HasArrays() const { return !positions_.empty(); }
    f32* Positions() { return positions_.data(); }
    const f32* Positions() const { return positions_.data(); }
    const u8* Colours() const { return colours_.data(); }
    f32* TexCoords() { return texCoords_.data(); }
    const f32* TexCoords() const { return texCoords_.data(); }
    u32 PositionsWritten() const { return positionsWritten_; }
    u32 ColoursWritten() const { return coloursWritten_; }
    u32 TexCoordsWritten() const { return texCoordsWritten_; }

    // Written by the text shape; drawing uses the vertex count.
    u32 requestedVertexCount = 0;

private:
    void Counted(u32& counter);

    std::vector<f32> positions_;
    std::vector<u8> colours_;
    std::vector<f32> texCoords_;
    u32 positionsWritten_ = 0;
    u32 coloursWritten_ = 0;
    u32 texCoordsWritten_ = 0;
};

} // namespace Ostrel
