/*
 * Keeps the campaign's players and works out from them whose turn follows, when to offer the end
 * of a turn and what a turn costs. One list owns the player objects; the full, computer and human
 * lists hold plain pointers to them. A player's index is its position in the full list, and
 * lookups, turn order and the finance records all depend on that, so players are only appended or
 * cleared together. Players start as computers and MakeHuman moves them across. Whether a player
 * is alive is tested afresh on each request, since cities and armies change hands during play.
 */
#include "campaign/PlayersManager.h"

#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/ICampaignAI.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

#include <algorithm>

namespace {
constexpr u32 TurnOfMessage = 49;
constexpr u32 FinancesMessage = 69;

// Compares pointers, not indexes, so a different object with the same index is not found. Absent
// players, null included, give -1.
template <class List>
i32 PlaceOf(const List& list, const Player* player)
{
    const auto at = std::find(list.begin(), list.end(), player);
    return at == list.end() ? -1 : static_cast<i32>(at - list.begin());
}

// Players of the list for which the test holds.
template <class Test>
u32 CountIf(const std::vector<Player*>& list, Test test)
{
    return static_cast<u32>(std::count_if(list.begin(), list.end(), test));
}
} // namespace

PlayersManager::PlayersManager()
{
    all_.reserve(16);
}

PlayersManager::~PlayersManager() = default;

// --- Creation ------------------------------------------------------------------------------

void PlayersManager::AddComputerPlayer(NationId nation, bool playable)
{
    // A nation can be added once; a second call changes nothing, not even the playable flag.
    if (PlayerByNation(nation))
        return;
    // The size is read before the player is appended, so the fourth player gets index 3 and also
    // sits at place 3.
    owned_.push_back(ICampaignAI::Get()->CreateComputerPlayer(static_cast<PlayerIndex>(all_.size()), nation));
    Player* player = owned_.back().get();
    all_.push_back(player);
    // This list runs parallel to the full one and must grow with it, because PlayablePlayers reads
    // both with the same position.
    playable_.push_back(playable);
    computers_.push_back(player);
}

void PlayersManager::MakeHuman(Player* player)
{
    // An index outside the list or one already human is left alone, so no player takes two human
    // slots.
    if (!PlayerAt(player->Index()) || IsHumanIndex(player->Index()))
        return;
    RemoveFromComputers(player);
    // The pointer comes from the full list rather than from the argument, which keeps later
    // pointer comparisons valid. Human slots follow the order of these calls.
    humans_.push_back(PlayerAt(player->Index()));
}

void PlayersManager::RemoveFromComputers(Player* player)
{
    const auto at = std::find_if(computers_.begin(), computers_.end(),
                                 [player](const Player* p) { return p->Index() == player->Index(); });
    if (at != computers_.end())
        computers_.erase(at);
}

void PlayersManager::Clear()
{
    all_.clear();
    playable_.clear();
    computers_.clear();
    humans_.clear();
    finances_.clear();
    awaitingHex_ = nullptr;
    // The owner list goes last, so the other lists never hold pointers to destroyed players.
    owned_.clear();
}

// --- Lookups -------------------------------------------------------------------------------

void PlayersManager::PlayablePlayers(std::vector<Player*>& out) const
{
    out.clear();
    for (size_t i = 0; i < all_.size(); ++i)
        if (playable_[i])
            out.push_back(all_[i]);
}

Player* PlayersManager::PlayerAt(u8 index) const
{
    return index < all_.size() ? all_[index] : nullptr;
}

Player* PlayersManager::PlayerByNation(NationId nation) const
{
    const i32 index = IndexOfNation(nation);
    return index < 0 ? nullptr : all_[static_cast<size_t>(index)];
}

i32 PlayersManager::IndexOfNation(NationId nation) const
{
    const auto at = std::find_if(all_.begin(), all_.end(), [nation](const Player* p) { return p->NationId() == nation; });
    return at == all_.end() ? -1 : static_cast<i32>(at - all_.begin());
}

Player* PlayersManager::ComputerPlayerAt(u8 index) const
{
    return IsHumanIndex(index) ? nullptr : PlayerAt(index);
}

Player* PlayersManager::FindComputerPlayer(const Player* player) const
{
    const auto at = std::find_if(computers_.begin(), computers_.end(),
                                 [player](const Player* p) { return p->Index() == player->Index(); });
    return at == computers_.end() ? nullptr : *at;
}

bool PlayersManager::IsHumanIndex(u8 index) const
{
    return HumanSlot(index) >= 0;
}

bool PlayersManager::IsHumanNation(NationId nation) const
{
    return std::any_of(humans_.begin(), humans_.end(), [nation](const Player* p) { return p->NationId() == nation; });
}

bool PlayersManager::IsComputerIndex(u8 index) const
{
    // The range test matters: an index beyond the list is not human either, and would otherwise
    // count as a computer.
    return index < all_.size() && !IsHumanIndex(index);
}

i32 PlayersManager::HumanSlot(u8 index) const
{
    const auto at = std::find_if(humans_.begin(), humans_.end(), [index](const Player* p) { return p->Index() == index; });
    return at == humans_.end() ? -1 : static_cast<i32>(at - humans_.begin());
}

i32 PlayersManager::HumanSlotOf(const Player* player) const
{
    // Matches by pointer, where HumanSlot matches by index.
    return PlaceOf(humans_, player);
}

Player* PlayersManager::HumanAt(u8 slot) const
{
    return slot < humans_.size() ? humans_[slot] : nullptr;
}

bool PlayersManager::IsAliveAt(u8 index) const
{
    const Player* player = PlayerAt(index);
    return player && IsPlayerAlive(player);
}

bool PlayersManager::IsNationAlive(NationId nation) const
{
    const Player* player = PlayerByNation(nation);
    return player && IsPlayerAlive(player);
}

u32 PlayersManager::CountLivingHumans() const
{
    return CountIf(humans_, IsPlayerAlive);
}

u32 PlayersManager::CountLivingComputers() const
{
    return CountIf(computers_, IsPlayerAlive);
}

u32 PlayersManager::CountCityOnlyPlayers() const
{
    return CountIf(all_, HasCitiesButNoArmies);
}

// --- Turn order ----------------------------------------------------------------------------

void PlayersManager::SetRoundStart(const Player* player)
{
    roundStart_ = player->Index();
}

Player* PlayersManager::NextLivingPlayer(const Player* player) const
{
    if (all_.empty())
        return nullptr;
    // Without a current player the first in the list is returned, alive or not.
    if (!player)
        return all_.front();
    const size_t count = all_.size();
    // Starts after the given player and wraps round: with four players and index 2, it tries 3, 0
    // and 1.
    for (size_t step = 1; step < count; ++step) {
        Player* candidate = all_[(player->Index() + step) % count];
        if (IsPlayerAlive(candidate))
            return candidate;
    }
    // Nobody else is alive, so the player follows itself; its own state is not tested.
    return PlayerAt(player->Index());
}

bool PlayersManager::IsRoundStart(const Player* player) const
{
    const Player* opener = PlayerAt(roundStart_);
    if (!opener)
        return false;
    if (IsPlayerAlive(opener))
        return opener->Index() == player->Index();
    // A dead opener passes its role to the next living player. If player 1 opened and is dead
    // while 2 lives, the round starts at 2.
    const Player* next = NextLivingPlayer(opener);
    return next && next->Index() == player->Index();
}

u32 PlayersManager::ComputerTurnsLeftInRound(const Player* player) const
{
    if (IsRoundStart(player))
        return 0;
    // The given player counts itself if it is a computer, and the opener is not counted. With four
    // living players, opener 0 and computers 1 to 3, the result is 3 for player 1 and 1 for player
    // 3.
    u32 turns = 0;
    const Player* at = player;
    // Every living player is met within one round; the bound keeps a round without its opener
    // from running on.
    for (size_t step = 0; step < all_.size() && at && !IsRoundStart(at); ++step) {
        if (IsComputerIndex(at->Index()))
            ++turns;
        at = NextLivingPlayer(at);
    }
    return turns;
}

// --- End-turn offer ------------------------------------------------------------------------

void PlayersManager::CheckAllMovesDone(Player* player)
{
    if (!campaignScreen_)
        return;
    // A new army still waiting to be placed has not moved yet: the offer waits for its hex.
    if (awaitingHex_ && awaitingHex_->Owner() == player->NationId())
        return;
    const std::vector<Army*>& armies = player->Armies();
    // An army counts as unmoved only while its full movement is left: 8 of 8 holds the offer back,
    // 3 of 8 does not. A player without armies passes this test.
    if (std::any_of(armies.begin(), armies.end(),
                    [](const Army* army) { return army->movementLeft >= army->movementPerTurn; }))
        return;
    if (!GameModeSettings::Instance()->SpecialRules()) {
        const std::vector<City*>& cities = player->Cities();
        if (std::any_of(cities.begin(), cities.end(),
                        [](const City* city) { return !city->HasTask() && !city->IsLockedAfterCapture(); })) {
            // An idle city makes the offer due again, so once it has been given a task the prompt
            // can appear a second time in the same turn.
            movesDonePrompted_ = false;
            return;
        }
    }
    if (movesDonePrompted_)
        return;
    // Set before the offer is made, so a further call while it is showing does not repeat it.
    movesDonePrompted_ = true;
    campaignScreen_->OfferEndTurn();
}

// --- Finances ------------------------------------------------------------------------------

TurnFinances PlayersManager::UpkeepBases(const Player* player) const
{
    // Collects plain sums before any upkeep rate is applied; UpkeepShares does that afterwards.
    TurnFinances bases;
    for (const City* city : player->Cities()) {
        bases.income = static_cast<u16>(bases.income + city->Income());
        bases.buildingUpkeep = static_cast<u16>(bases.buildingUpkeep + city->BuildingUpkeepBase());
        bases.garrisonUpkeep = static_cast<u16>(bases.garrisonUpkeep + city->Garrison()->UpkeepBase());
    }
    for (const Army* army : player->Armies())
        bases.armyUpkeep = static_cast<u16>(bases.armyUpkeep + army->UpkeepBase());
    // An army still waiting for its hex already costs its owner field upkeep.
    if (awaitingHex_ && awaitingHex_->Owner() == player->NationId())
        bases.armyUpkeep = static_cast<u16>(bases.armyUpkeep + awaitingHex_->UpkeepBase());
    return bases;
}

u16 PlayersManager::TurnUpkeep(Player* player) const
{
    // Computer players are charged nothing here, although UpkeepShares would still work out
    // figures for them.
    if (IsComputerIndex(player->Index()))
        return 0;
    const TurnFinances shares = UpkeepShares(player);
    return static_cast<u16>(shares.armyUpkeep + shares.garrisonUpkeep + shares.buildingUpkeep);
}

TurnFinances PlayersManager::UpkeepShares(const Player* player) const
{
    // The rates apply to the summed bases, not to each army or city, so any rounding happens once
    // per kind. Income passes through unchanged.
    TurnFinances shares = UpkeepBases(player);
    shares.armyUpkeep = CitiesManager::UpkeepShare(CitiesManager::FieldArmyUpkeepRate, shares.armyUpkeep);
    shares.garrisonUpkeep = CitiesManager::UpkeepShare(CitiesManager::GarrisonUpkeepRate, shares.garrisonUpkeep);
    shares.buildingUpkeep = CitiesManager::UpkeepShare(CitiesManager::BuildingUpkeepRate, shares.buildingUpkeep);
    return shares;
}

// Stores a snapshot under the player's index and replaces the previous one. No gold is moved.
void PlayersManager::RecordTurnFinances(Player* player) { finances_[player->Index()] = UpkeepShares(player); }

// Null until RecordTurnFinances has run for this player. The pointer refers to the stored record,
// so it must not be kept past Clear.
const TurnFinances* PlayersManager::FinancesOf(const Player* player) const
{
    const auto found = finances_.find(player->Index());
    return found == finances_.end() ? nullptr : &found->second;
}

void PlayersManager::ShowTurnFinances(Player* player, u8 flag)
{
    const TurnFinances* record = FinancesOf(player);
    if (!record)
        return;
    const GameTexts* texts = GameTexts::Instance();
    const char16_t* nation = texts->NationName(player->NationId());
    // Garrison and field army upkeep are shown as one figure. With income 100, buildings 20,
    // garrisons 15 and armies 30, upkeep is 45 and the balance 35; with income 40 the signed
    // balance is -25.
    const i32 upkeep = record->garrisonUpkeep + record->armyUpkeep;
    const i32 balance = record->income - record->buildingUpkeep - upkeep;
    const std::u16string text = texts->MessageText(TurnOfMessage, nation ? nation : u"") + u"\n" +
                                texts->MessageText(FinancesMessage, i32{record->income},
                                                   i32{record->buildingUpkeep}, upkeep, balance);
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {},
                                   flag);
}
