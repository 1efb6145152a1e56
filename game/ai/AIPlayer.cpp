// The computer player's set-up, the model's notices, its diplomacy memory and its saved record.
#include "ai/AIPlayer.h"

#include "ai/AITargetRegistry.h"
#include "campaign/CampaignManagers.h"

#include <algorithm>

// Sets up a computer player, keeps its grudges and peace-offer turns, and turns them with the city
// decisions into a saved record and back. Ordering armies by serial number keeps the walk through
// the player's army maps and sets independent of memory addresses. Serialize and Deserialize must
// agree on the number of players, the skipped own index and the owned cities, because the record's
// size and layout follow from them.
bool ArmySerialLess::operator()(const Army* a, const Army* b) const
{
    return a->Serial() < b->Serial();
}

AIPlayer::AIPlayer(PlayerIndex index, ::NationId nation) : Player(index, nation) {}

AIPlayer::~AIPlayer() = default;

void AIPlayer::Init(HexMap* map, ArmyCommands* commands, CampaignObjectives* objectives, MapScroller* scroller)
{
    hexMap_ = map;
    commands_ = commands;
    objectives_ = objectives;
    scroller_ = scroller;
    // Resized only when not yet sized, so the Init of a further computer player leaves the
    // registries alone.
    if (!TargetRegistriesSized())
        ResizeTargetRegistries();
    grudgeCountdown_.assign(PlayersManager::Instance()->PlayerCount(), 0);
    minArmySize_ = 6;
    maxArmySize_ = 0;
    cityAI_.Init();
    peaceOfferTurn_[0] = 0;
    peaceOfferTurn_[1] = 0;
}

void AIPlayer::NoteOwnArmy(Army* army)
{
    // Ownership is compared by nation, not by player index; a null or foreign army is ignored.
    if (army && army->Owner() == NationId())
        NoteArmyStrength(army);
}

// --- Diplomacy memory ----------------------------------------------------------------------

u16 AIPlayer::PeaceOfferTurn(PlayerIndex human) const
{
    const i32 slot = PlayersManager::Instance()->HumanSlot(human);
    // Only two human positions are kept. Any other player reads 0, which HasPeaceOfferPending
    // takes as no offer.
    return slot >= 0 && slot < 2 ? peaceOfferTurn_[slot] : 0;
}

void AIPlayer::SetPeaceOfferTurn(PlayerIndex human, u16 turn)
{
    const i32 slot = PlayersManager::Instance()->HumanSlot(human);
    if (slot >= 0 && slot < 2)
        peaceOfferTurn_[slot] = turn;
}

u8 AIPlayer::GrudgeCountdown(PlayerIndex other) const
{
    return other < grudgeCountdown_.size() ? grudgeCountdown_[other] : 0;
}

void AIPlayer::SetGrudgeCountdown(PlayerIndex other, u8 turns)
{
    // Writing index 5 into a list of 4 grows it to 6, and the skipped index 4 reads 0.
    if (other >= grudgeCountdown_.size())
        grudgeCountdown_.resize(other + 1u, 0);
    grudgeCountdown_[other] = turns;
}

// --- Record --------------------------------------------------------------------------------

AIPlayerRecord AIPlayer::MakeRecord() const
{
    AIPlayerRecord record;
    const u8 players = PlayersManager::Instance()->PlayerCount();
    // The own index is left out, so player 1 of 4 saves the countdowns of 0, 2 and 3 in that
    // order.
    for (PlayerIndex i = 0; i < players; ++i)
        if (i != Index())
            record.grudgeCountdowns.push_back(GrudgeCountdown(i));
    record.peaceOfferTurn[0] = peaceOfferTurn_[0];
    record.peaceOfferTurn[1] = peaceOfferTurn_[1];
    // One entry per owned city, in the records' order; a city without a record yet (taken while
    // no notice reached this player) is saved undecided.
    for (const auto& city : cityAI_.Records())
        if (city->GetCity()->Owner() == NationId())
            record.cities.push_back({city->GetCity()->Id(), city->Saved()});
    // SerializedSize counts every owned city, so those the first loop did not find must be added
    // to match the allocated size.
    for (const City* city : Cities())
        if (!cityAI_.FindRecord(city))
            record.cities.push_back({city->Id(), CityAISaved{}});
    return record;
}

const u8* AIPlayer::Serialize(u16& size)
{
    // The buffer must have its full size before the record is written into it. The returned
    // pointer leads into this object's buffer and is not the caller's to free.
    size = SerializedSize();
    Allocate(size);
    MakeRecord().Write(*this);
    return Buffer().data();
}

bool AIPlayer::Deserialize(std::vector<u8> image)
{
    const u8 players = PlayersManager::Instance()->PlayerCount();
    // The owned cities set the expected size and the ids accepted, so city ownership must be
    // restored before this is called.
    const std::vector<City*>& owned = Cities();
    if (image.size() < SerializedSize())
        return false;
    Attach(std::move(image));
    AIPlayerRecord record;
    // Guards the unsigned subtraction, which would wrap to a huge count with 0 players.
    const std::size_t others = players > 0 ? players - 1u : 0u;
    std::vector<u8> ids;
    for (const City* city : owned)
        ids.push_back(city->Id());
    // Both checks come before the first assignment below, so a refused record leaves grudges,
    // offers and city records as they were.
    if (!record.Read(*this, others, owned.size()) || !record.Check(ids).empty())
        return false;
    grudgeCountdown_.assign(players, 0);
    std::size_t next = 0;
    // Undoes the skipping in MakeRecord: for player 1 of 4, entries 0, 1 and 2 go to players 0, 2
    // and 3, and the own slot stays 0.
    for (PlayerIndex i = 0; i < players; ++i)
        if (i != Index())
            grudgeCountdown_[i] = record.grudgeCountdowns[next++];
    peaceOfferTurn_[0] = record.peaceOfferTurn[0];
    peaceOfferTurn_[1] = record.peaceOfferTurn[1];
    // The old records go first, so that loaded ones do not end up beside them.
    cityAI_.DeleteRecords();
    for (const AIPlayerRecord::CityEntry& entry : record.cities)
        cityAI_.AddLoadedRecord(CitiesManager::Instance()->CityById(entry.cityId), entry.saved);
    return true;
}

u16 AIPlayer::SerializedSize() const
{
    return RecordSizeFor(Cities().size());
}
