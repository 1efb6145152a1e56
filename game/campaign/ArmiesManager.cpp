/*
 * Owns the armies of a campaign and keeps the lists by nation, the list of armies on the map and
 * the hexes in step as armies arrive, move and leave. Ownership lies in owned_ alone; byOwner_,
 * all_, waiting_, current_ and the last-moved slots hold plain pointers, so an army has to leave
 * them before it is destroyed. An army that has yet to appear sits in waiting_ until OnTurn finds
 * it ready and BringArmyOntoMap passes it through AddArmy again. The rest answers questions about
 * unit ratings, army limits, player ranks and the next army to select.
 */
#include "campaign/ArmiesManager.h"

#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/ICampaignAI.h"
#include "campaign/PlayersManager.h"
#include "core/GameRandom.h"
#include "shell/GameTexts.h"

#include <algorithm>

namespace {
// A random walk gives up after this many draws; the army then waits another turn.
constexpr u32 MaxPlacementSteps = 1000;
// Without a map the walk keeps to columns and rows 0..50.
constexpr u8 WalkLimitWithoutMap = 51;

// Removes the first match and keeps the order of the others, on which army names and cycling
// depend. An item that is absent is ignored.
template <class T>
void EraseOne(std::vector<T*>& list, T* item)
{
    const auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end())
        list.erase(at);
}

template <class T>
bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The given army's position in the list, or the list's size.
size_t PlaceIn(const std::vector<Army*>& list, const Army* army)
{
    return static_cast<size_t>(std::find(list.begin(), list.end(), army) - list.begin());
}
} // namespace

ArmiesManager::~ArmiesManager()
{
    Clear();
}

ArmiesManager::ArmiesByOwner ArmiesManager::EmptyNationEntries()
{
    ArmiesByOwner entries;
    // Indexing alone creates the entry, so each nation starts with an empty list.
    for (NationId nation = 0; nation < NationEntries; ++nation)
        entries[nation];
    return entries;
}

// --- Set-up and tear-down ------------------------------------------------------------------

void ArmiesManager::Init(ArmiesByOwner armies, UnitTypeTable table)
{
    DeleteAllArmies();
    byOwner_.clear();
    unitTypes_ = std::move(table);
    lastMovedFirstHuman_ = nullptr;
    lastMovedOthers_ = nullptr;
    for (auto& [nation, list] : armies) {
        std::vector<Army*>& mine = byOwner_[nation];
        for (std::unique_ptr<Army>& army : list) {
            // The plain pointers are taken before the move below, which leaves army null. Moving a
            // unique_ptr does not move the army itself, so they stay valid.
            mine.push_back(army.get());
            all_.push_back(army.get());
            army->StartTurn();
            owned_.push_back(std::move(army));
        }
    }
    PlaceArmiesOnMap();
    // Needs the new unit table, which was stored above.
    UpdateMaxUnitRating();
}

void ArmiesManager::SetPlayers()
{
    players_ = PlayersManager::Instance()->AllPlayers();
    // The fresh list is in no order of strength, so the next PlayerRank must sort it.
    playersSorted_ = false;
}

// Init and this may come in either order: each ends by placing the armies, and placing does
// nothing while there is no map.
void ArmiesManager::AttachHexMap(HexMap* map, IMapScroll* scroller)
{
    hexMap_ = map;
    scroller_ = scroller;
    PlaceArmiesOnMap();
}

void ArmiesManager::PlaceArmiesOnMap()
{
    for (Army* army : all_)
        PutOnHex(army);
}

void ArmiesManager::PutOnHex(Army* army)
{
    if (!hexMap_)
        return;
    // A position without a node is passed over; the army then stays in the lists but is not shown
    // on a hex.
    if (CampaignNode* node = hexMap_->HexAtCoord(army->Position())) {
        node->AttachRenderable(army);
        node->SetArmy(army);
    }
}

void ArmiesManager::TakeOffHex(Army* army)
{
    if (!hexMap_)
        return;
    if (CampaignNode* node = hexMap_->HexAtCoord(army->Position())) {
        node->DetachRenderable(army);
        // Several armies can be drawn on one hex while only one is recorded as standing there. An
        // army that was merely passing must not clear the record of the one that stays.
        if (node->army == army)
            node->SetArmy(nullptr);
    }
}

void ArmiesManager::DetachHexMap()
{
    if (hexMap_)
        for (Army* army : all_)
            TakeOffHex(army);
    hexMap_ = nullptr;
}

void ArmiesManager::Clear()
{
    lastMovedFirstHuman_ = nullptr;
    lastMovedOthers_ = nullptr;
    // Nothing may be left pointing at a deleted army.
    current_ = nullptr;
    DeleteAllArmies();
    DetachHexMap();
    players_.clear();
}

// The pointer lists are emptied before owned_ destroys the armies. The nations' entries in
// byOwner_ stay, with empty lists.
void ArmiesManager::DeleteAllArmies()
{
    for (auto& [nation, list] : byOwner_)
        list.clear();
    all_.clear();
    waiting_.clear();
    owned_.clear();
}

void ArmiesManager::RefreshAllMapIcons()
{
    for (Army* army : all_)
        army->RefreshMapIcon();
}

void ArmiesManager::ReleaseAllMapIcons()
{
    for (Army* army : all_)
        army->ReleaseMapIcon();
}

// --- Unit types ----------------------------------------------------------------------------

UnitTypeRecord& ArmiesManager::UnitTypeRecordOf(const i32& type)
{
    // A type the table lacks is added with a default record, so asking for it changes the table,
    // unlike UnitTypeRating below.
    return unitTypes_.try_emplace(static_cast<u32>(type), UnitTypeRecord{}).first->second;
}

f32 ArmiesManager::UnitTypeRating(UnitTypeId type, u8 level)
{
    // A type the table lacks rates 0, as its class-100 record would; the table is left as it is.
    const auto found = unitTypes_.find(static_cast<u32>(type));
    // Works on a copy, because ApplyLevelUps alters the record it is given and the table must keep
    // the base values.
    UnitTypeRecord record = found == unitTypes_.end() ? UnitTypeRecord{} : found->second;
    ApplyLevelUps(record, level);
    return RecordRating(record);
}

// Takes the highest rating of the unit types at level 2. A record edited later through
// UnitTypeRecordOf does not change this figure until the method runs again.
void ArmiesManager::UpdateMaxUnitRating()
{
    maxUnitRating_ = 0.0f;
    for (UnitTypeId type = 0; type < UnitTypes::Count; ++type)
        maxUnitRating_ = std::max(maxUnitRating_, UnitTypeRating(type, 2));
}

// --- Queries -------------------------------------------------------------------------------

Army* ArmiesManager::ArmyAt(u16 packedHex, NationId owner)
{
    const HexCoord hex = HexCoord::FromPacked(packedHex);
    const auto standsThere = [hex](const Army* army) { return army->Position() == hex; };
    // With an owner given, that nation's army is preferred where two stand on the same hex; if it
    // has none there, the search falls back to all armies on the map. Waiting armies are not in
    // either list and are not found.
    if (owner != NoNation) {
        const std::vector<Army*>& mine = ArmiesOf(owner);
        const auto found = std::find_if(mine.begin(), mine.end(), standsThere);
        if (found != mine.end())
            return *found;
    }
    const auto found = std::find_if(all_.begin(), all_.end(), standsThere);
    return found == all_.end() ? nullptr : *found;
}

const std::vector<Army*>& ArmiesManager::ArmiesOf(NationId nation)
{
    // Indexing adds an empty list for a nation not seen before. The caller gets the live list,
    // which changes as armies are added or removed.
    return byOwner_[nation];
}

bool ArmiesManager::HasArmyUnknownTo(NationId owner, Player* player)
{
    const std::vector<Army*>& armies = ArmiesOf(owner);
    return std::any_of(armies.begin(), armies.end(), [player](const Army* army) { return !army->IsKnownBy(player); });
}

u8 ArmiesManager::ArmyCapOf(NationId nation)
{
    const CitiesManager* cities = CitiesManager::Instance();
    const u8 cityCount = static_cast<u8>(cities->AllCities().size());
    // Also guards the division below.
    if (cityCount == 0)
        return 0;
    // The share per city is rounded down before it is multiplied. If the map allowed 40 armies and
    // had 12 cities, each city would count for 3, and a nation with 4 cities could have 12 armies
    // rather than 13.
    return static_cast<u8>(cities->CitiesOf(nation).size() * (MaxArmiesOnMap / cityCount));
}

bool ArmiesManager::CanCreateArmy(NationId nation)
{
    if (ArmiesOf(nation).size() >= ArmyCapOf(nation))
        return false;
    PlayersManager* players = PlayersManager::Instance();
    Player* asking = players->PlayerByNation(nation);
    // Places are held back for the players counted as having only cities, so that others cannot
    // fill the map first. A player in that position is asking for its own place and needs no
    // reserve: with one place left and one such player, that player may create an army and the
    // others may not.
    const u32 reserve = asking && HasCitiesButNoArmies(asking) ? 0 : players->CountCityOnlyPlayers();
    return all_.size() + reserve < MaxArmiesOnMap;
}

u32 ArmiesManager::PlayerRank(Player* player)
{
    // Sorting is put off until a rank is asked for and then reused until SetPlayers or OnTurn
    // marks it stale. Rank 0 is the strongest, equal strengths keep their previous order, and an
    // unknown player gets the number of players.
    if (!playersSorted_) {
        std::stable_sort(players_.begin(), players_.end(),
                         [](Player* a, Player* b) { return a->MilitaryStrength() > b->MilitaryStrength(); });
        playersSorted_ = true;
    }
    return static_cast<u32>(std::find(players_.begin(), players_.end(), player) - players_.begin());
}

// --- Changes -------------------------------------------------------------------------------

void ArmiesManager::AddArmy(std::unique_ptr<Army> owned, const HexCoord& hex, bool notifyAI)
{
    Army* army = owned.get();
    owned_.push_back(std::move(owned));
    army->SetPositionHex(hex);
    // An army still waiting is owned and has its position, but gets no name, hex or place in the
    // map lists, and the AI is not told of it.
    if (GameModeSettings::Instance()->SpecialRules() && army->IsWaitingToAppear()) {
        waiting_.push_back(army);
        return;
    }
    std::vector<Army*>& mine = byOwner_[army->Owner()];
    mine.push_back(army);
    // The name follows from the place in the nation's list, so the army must already be in it: the
    // third army gets the ordinal for 3.
    army->SetName(OrdinalText(static_cast<u8>(mine.size())));
    all_.push_back(army);
    PutOnHex(army);
    if (notifyAI)
        ICampaignAI::Get()->OnArmyAdded(army);
}

// Hands ownership to the caller and leaves the pointer lists alone; the caller must have cleared
// those or be about to add the army again. The result is null for an army not held here.
std::unique_ptr<Army> ArmiesManager::Release(Army* army)
{
    const auto at = std::find_if(owned_.begin(), owned_.end(), [army](const auto& p) { return p.get() == army; });
    if (at == owned_.end())
        return nullptr;
    std::unique_ptr<Army> kept = std::move(*at);
    owned_.erase(at);
    return kept;
}

void ArmiesManager::RemoveArmy(Army* army)
{
    // The slot may hold another nation's army, so it is cleared only if it holds this one.
    if (LastMovedArmy(army->Owner()) == army)
        SetLastMovedArmy(army->Owner(), nullptr);
    if (current_ == army)
        current_ = nullptr;
    TakeOffHex(army);
    // An army that is not on the map, such as a waiting one, goes no further and is not destroyed.
    if (!Holds(all_, army))
        return;
    EraseOne(all_, army);
    EraseOne(byOwner_[army->Owner()], army);
    RenameArmies(army->Owner());
    ICampaignAI::Get()->OnArmyRemoved(army);
    // The returned owner is dropped at once, which destroys the army. This must stay last, since
    // the lists, the names and the AI call above still use it.
    Release(army);
}

// Closes the gap after a removal: when the second of three armies goes, the third takes the second
// ordinal.
void ArmiesManager::RenameArmies(NationId nation)
{
    u8 n = 0;
    for (Army* army : ArmiesOf(nation))
        army->SetName(OrdinalText(++n));
}

void ArmiesManager::MoveArmy(Army* army, const HexCoord& to)
{
    if (hexMap_) {
        const std::unique_ptr<ArmyMovementCostAlg> costs = MakeMovementCostAlg(hexMap_, army);
        const u8 cost = costs->CostAt(to.column, to.row);
        // Stops at 0 instead of wrapping: with 3 points left and a cost of 5, the u8 result would
        // otherwise be 254.
        army->movementLeft = army->movementLeft > cost ? static_cast<u8>(army->movementLeft - cost) : 0;
    }
    // The hexes know their army (the path searches price a hex by who stands on it); an army
    // passing a friend's hex leaves the friend standing there.
    const HexCoord from = army->Position();
    army->SetPositionHex(to);
    if (hexMap_) {
        if (CampaignNode* old = hexMap_->HexAtCoord(from)) {
            old->DetachRenderable(army);
            if (old->army == army)
                old->SetArmy(nullptr);
        }
        if (CampaignNode* now = hexMap_->HexAtCoord(to)) {
            now->AttachRenderable(army);
            if (!now->army)
                now->SetArmy(army);
        }
    }
    if (scroller_) {
        Ostrel::Vector2 at;
        HexMap::HexPosition(at, to);
        scroller_->ScrollTo(at, nullptr, false);
    }
}

// Looks for a free hex by a random walk from the army's own position, then moves the army from the
// waiting list to the map. On failure nothing has changed and the army is still waiting.
bool ArmiesManager::BringArmyOntoMap(Army* army)
{
    if (all_.size() >= MaxArmiesOnMap)
        return false;
    const auto fits = [this](u8 column, u8 row) {
        return hexMap_ ? hexMap_->HexAt(column, row) != nullptr
                       : column < WalkLimitWithoutMap && row < WalkLimitWithoutMap;
    };
    HexCoord hex = army->Position();
    u32 steps = 0;
    while (ArmyAt(hex) != nullptr) {
        if (++steps > MaxPlacementSteps)
            return false;
        // Two draws a step: the first picks row or column, the second a shift of -1, 0 or 1. With
        // 5 and 6 the row changes by -1, as 5 is odd and 6 % 3 is 0. A shift of 0 or a step off
        // the map leaves the hex as it was but still counts towards the limit.
        const u32 r1 = GameRandom::Next();
        const u32 r2 = GameRandom::Next();
        const i32 d = static_cast<i32>(r2 % 3) - 1;
        HexCoord next = hex;
        if (r1 % 2 == 1)
            next.row = static_cast<u8>(next.row + d);
        else
            next.column = static_cast<u8>(next.column + d);
        if (fits(next.column, next.row))
            hex = next;
    }
    EraseOne(waiting_, army);
    army->RefreshMapIcon();
    // Ownership has to be taken out first, because AddArmy stores the army in owned_ again.
    std::unique_ptr<Army> owned = Release(army);
    AddArmy(std::move(owned), hex, true);
    return true;
}

bool ArmiesManager::IsFirstHumanNation(NationId nation) const
{
    const std::vector<Player*>& humans = PlayersManager::Instance()->HumanPlayers();
    return !humans.empty() && humans.front()->NationId() == nation;
}

Army* ArmiesManager::LastMovedArmy(NationId nation) const
{
    // The first human player has a slot to itself; all other nations share the second, so the
    // answer for one of them can be an army of another.
    return IsFirstHumanNation(nation) ? lastMovedFirstHuman_ : lastMovedOthers_;
}

void ArmiesManager::SetLastMovedArmy(NationId nation, Army* army)
{
    (IsFirstHumanNation(nation) ? lastMovedFirstHuman_ : lastMovedOthers_) = army;
}

// --- Current army --------------------------------------------------------------------------

Army* ArmiesManager::CycleArmy(Player* player, bool next)
{
    if (current_ && current_->Owner() == player->NationId())
        current_ = next ? NextArmy(current_, true, false) : PreviousArmy(current_);
    else
        current_ = FirstArmy(player, false);
    return current_;
}

Army* ArmiesManager::FirstArmy(Player* player, bool onlyMovable)
{
    for (Army* army : ArmiesOf(player->NationId()))
        if (!onlyMovable || army->CanStillMove())
            return army;
    return nullptr;
}

Army* ArmiesManager::NextArmy(Army* army, bool onlyMovable, bool onlyMultiUnit)
{
    const std::vector<Army*>& list = ArmiesOf(army->Owner());
    const size_t start = PlaceIn(list, army);
    if (start == list.size())
        return nullptr;
    // Begins after the given army and wraps round without coming back to it: in a list of four,
    // starting at index 2, it tries 3, 0 and 1. A lone army therefore gives null.
    for (size_t step = 1; step < list.size(); ++step) {
        Army* candidate = list[(start + step) % list.size()];
        if ((!onlyMovable || candidate->CanStillMove()) && (!onlyMultiUnit || candidate->UnitCount() > 1))
            return candidate;
    }
    return nullptr;
}

Army* ArmiesManager::PreviousArmy(Army* army)
{
    const std::vector<Army*>& list = ArmiesOf(army->Owner());
    const size_t at = PlaceIn(list, army);
    if (at == list.size())
        return nullptr;
    // Wraps from the first army to the last, so a lone army is its own predecessor.
    return at == 0 ? list.back() : list[at - 1];
}

// --- Turn step -----------------------------------------------------------------------------

void ArmiesManager::OnTurn(NationId nation)
{
    // Uses find rather than ArmiesOf, so an unknown nation does not gain an entry.
    const auto entry = byOwner_.find(nation);
    if (entry == byOwner_.end())
        return;
    for (Army* army : entry->second) {
        army->StartTurn();
        if (hexMap_)
            hexMap_->RefreshMarker(army->Position());
    }
    // Ready armies are collected first because BringArmyOntoMap erases from waiting_, which would
    // upset the loop over it. They have already started their turn here, and they join the
    // nation's list only after the loop above, so none starts it twice.
    std::vector<Army*> appeared;
    for (Army* army : waiting_) {
        if (army->Owner() != nation)
            continue;
        army->StartTurn();
        if (army->flags & ArmyFlag::Appeared)
            appeared.push_back(army);
    }
    for (Army* army : appeared)
        BringArmyOntoMap(army);
    playersSorted_ = false;
}
