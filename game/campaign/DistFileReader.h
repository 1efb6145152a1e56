#pragma once
// Reads a campaign's ".dist" file: two header bytes, then per hex (rows in order, odd rows one
// hex shorter) one distance byte per city and one per defend point. A file whose size does not
// match the map is refused whole, before any hex is written.
#include "core/Types.h"

#include <string>

namespace Ostrel {
class FilesystemManager;
}
class HexMap;

class DistFileReader {
public:
    static constexpr u32 HeaderSize = 2;

    DistFileReader(HexMap* map, u32 cityCount, u32 defendPointCount)
        : map_(map), cityCount_(cityCount), defendPointCount_(defendPointCount)
    {
    }
    ~DistFileReader() { map_ = nullptr; }

    // The size a matching file has.
    static u64 ExpectedSize(u8 width, u8 height, u32 cityCount, u32 defendPointCount);
    bool Read(Ostrel::FilesystemManager& fileSystem, const std::string& name);
    const std::string& Error() const { return error_; }

private:
    HexMap* map_;
    u32 cityCount_;
    u32 defendPointCount_;
    std::string error_;
};
