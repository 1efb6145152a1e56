// One army record of a save slot, read into a new army of a three-player campaign with two human
// players, as the save loader reads it; an accepted record is written again, and the written record
// must read back to the same bytes.
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/PlayersManager.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlayersManager* players = PlayersManager::Instance();
    for (NationId nation : {4, 6, 9})
        players->AddComputerPlayer(nation, true);
    players->MakeHuman(players->PlayerAt(1));
    players->MakeHuman(players->PlayerAt(2));
    UnitTypeTable table;
    for (u32 type = 0; type < static_cast<u32>(UnitTypes::Count); ++type)
        table[type] = {UnitTypeClass(static_cast<i32>(type)), 2, 3, 4, 5, 0, 0, 0};
    ArmiesManager::Instance()->Init(ArmiesManager::EmptyNationEntries(), table);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Army army(55, false, 0);
    if (!army.DeserializeFrom(std::span<const u8>(data, size)))
        return 0;
    if (army.UnitCount() > Army::MaxUnits || army.KnownBy().size() > 2)
        std::abort();
    army.ComputeStrengthRatings();
    const std::vector<u8> written = army.SerializeToBytes();
    Army again(55, false, 0);
    if (written.size() != Army::RecordSize || !again.DeserializeFrom(written) || again.SerializeToBytes() != written)
        std::abort();
    return 0;
}
