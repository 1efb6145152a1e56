/*
 * Fills the hexes of a map with their distances to cities and defend points. Read compares the
 * file's size with ExpectedSize before its loop, so the byte reads there stay inside the image and
 * need no check of their own.
 */
#include "campaign/DistFileReader.h"

#include "campaign/DataSerializationUtils.h"
#include "campaign/HexMap.h"

u64 DistFileReader::ExpectedSize(u8 width, u8 height, u32 cityCount, u32 defendPointCount)
{
    // Each odd row lacks one hex, so height / 2 hexes drop out: a 10 by 5 map has 50 - 2 = 48, and
    // with 3 cities and 2 points needs 2 + 48 * 5 = 242 bytes.
    const u64 hexes = static_cast<u64>(width) * height - height / 2;
    return HeaderSize + hexes * (cityCount + defendPointCount);
}

bool DistFileReader::Read(Ostrel::FilesystemManager& fileSystem, const std::string& name)
{
    DataSerializationUtils file(fileSystem, name);
    if (!map_ || file.Failed()) {
        error_ = map_ ? file.Error() : name + ": there is no map to fill";
        return false;
    }
    const u64 expected = ExpectedSize(map_->Width(), map_->Height(), cityCount_, defendPointCount_);
    if (file.Size() != expected) {
        error_ = name + ": the file holds " + std::to_string(file.Size()) + " bytes, not the " +
                 std::to_string(expected) + " its map needs";
        return false;
    }
    // Steps over the header; its value is not used.
    file.ReadU16();
    for (u8 row = 0; row < map_->Height(); ++row) {
        for (u8 column = 0; map_->IsOnMap(column, row); ++column) {
            CampaignNode* node = map_->HexAt(column, row);
            for (u32 city = 0; city < cityCount_; ++city)
                node->SetDistanceToCityIndex(static_cast<u8>(city), file.ReadU8());
            for (u32 point = 0; point < defendPointCount_; ++point)
                node->SetDistanceToDefendPointIndex(static_cast<u8>(point), file.ReadU8());
        }
    }
    return true;
}
