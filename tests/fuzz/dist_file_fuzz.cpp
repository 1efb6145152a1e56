// A campaign's distance file (".dist") read as the campaign map screen reads it, into a 4 x 3 map
// with two cities and one defend point; then the distances the computer players ask for. A file
// of the wrong size must be refused with a reason and leave the map as it was.
#include "campaign/DistFileReader.h"
#include "campaign/HexMap.h"
#include "shell/GLayerManager.h"
#include "support/MemoryFilesystem.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        HexMap map(4, 3);
        map.AllocateCityDistances(2);
        map.AllocateDefendPointDistances(1);
        testsupport::MemoryFilesystem files;
        files.AddFile("Fuzz.dist", std::vector<u8>(data, data + size));
        DistFileReader reader(&map, 2, 1);
        const bool read = reader.Read(files, "Fuzz.dist");
        if (read != reader.Error().empty() || read != (size == DistFileReader::ExpectedSize(4, 3, 2, 1)))
            std::abort();
        u32 sum = 0;
        for (u8 row = 0; row < 3; ++row)
            for (u8 column = 0; map.IsOnMap(column, row); ++column)
                for (u8 city = 0; city < 3; ++city)
                    sum += map.HexAt(column, row)->DistanceToCityIndex(city);
        if (!read && sum != 11u * 3u * 255u)
            std::abort(); // a refused file wrote into the map
    }
    GLayerManager::DeleteInstance();
    return 0;
}
