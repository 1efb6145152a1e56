#pragma once
// Every player of the current campaign, which of them are human and which computer players; the
// lookups by index and nation, who is alive, whose turn comes next, the end-turn offer when all
// of a human's armies have moved, and each human player's turn finances.
#include "campaign/CampaignIds.h"
#include "campaign/ICampaignScreen.h"
#include "campaign/Player.h"
#include "core/Singleton.h"

#include <map>
#include <memory>
#include <vector>


// What a human player's turn brought in and cost, shown when its next turn starts.
struct TurnFinances {
    u16 income = 0;
    u16 buildingUpkeep = 0;
    u16 garrisonUpkeep = 0;
    u16 armyUpkeep = 0;
    bool operator==(const TurnFinances&) const = default;
};

class PlayersManager : public Ostrel::Singleton<PlayersManager> {
public:
    PlayersManager();
    virtual ~PlayersManager();
    PlayersManager(const PlayersManager&) = delete;
    PlayersManager& operator=(const PlayersManager&) = delete;

    // Creation. A nation that has a player already gets no second one.
    void AddComputerPlayer(NationId nation, bool playable);
    void MakeHuman(Player* player);
    void RemoveFromComputers(Player* player);
    void Clear();

    // Lists and lookups.
    const std::vector<Player*>& AllPlayers() const { return all_; }
    const std::vector<Player*>& ComputerPlayers() const { return computers_; }
    const std::vector<Player*>& HumanPlayers() const { return humans_; }
    u8 PlayerCount() const { return static_cast<u8>(all_.size()); }
    void PlayablePlayers(std::vector<Player*>& out) const;
    // Null for an index without a player.
    Player* PlayerAt(u8 index) const;
    Player* PlayerByNation(NationId nation) const;
    // -1 when no player has the nation.
    i32 IndexOfNation(NationId nation) const;
    Player* ComputerPlayerAt(u8 index) const;
    Player* FindComputerPlayer(const Player* player) const;
    bool IsHumanIndex(u8 index) const;
    bool IsHumanNation(NationId nation) const;
    bool IsComputerIndex(u8 index) const;
    // The place in the human list; -1 when not human.
    i32 HumanSlot(u8 index) const;
    i32 HumanSlotOf(const Player* player) const;
    // Null for a place outside the human list.
    Player* HumanAt(u8 slot) const;
    // False for an index or nation without a player.
    bool IsAliveAt(u8 index) const;
    bool IsNationAlive(NationId nation) const;
    u32 CountLivingHumans() const;
    u32 CountLivingComputers() const;
    u32 CountCityOnlyPlayers() const;

    // Turn order: index order, wrapping round, the dead skipped.
    void SetRoundStart(const Player* player);
    PlayerIndex RoundStart() const { return roundStart_; }
    bool IsRoundStart(const Player* player) const;
    Player* NextLivingPlayer(const Player* player) const;
    u32 ComputerTurnsLeftInRound(const Player* player) const;

    // The end-turn offer, made once a turn.
    void SetCampaignScreen(ICampaignScreen* screen) { campaignScreen_ = screen; }
    void ResetMovesDonePrompt() { movesDonePrompted_ = false; }
    bool MovesDonePrompted() const { return movesDonePrompted_; }
    void CheckAllMovesDone(Player* player);

    // Finances of a human player: the upkeep is the one the economy step charges.
    u16 TurnUpkeep(Player* player) const;
    // A new army that waits for its hex belongs to no army list and no garrison for that while,
    // but its units are paid for all the same: it counts as the field army it is about to be.
    void SetArmyAwaitingHex(const Army* army) { awaitingHex_ = army; }
    const Army* ArmyAwaitingHex() const { return awaitingHex_; }
    void RecordTurnFinances(Player* player);
    // Null when none was recorded.
    const TurnFinances* FinancesOf(const Player* player) const;
    void ShowTurnFinances(Player* player, u8 flag);

private:
    // The upkeep sums of the player's buildings, garrisons and field armies.
    TurnFinances UpkeepBases(const Player* player) const;
    // Its income and the upkeep of each kind.
    TurnFinances UpkeepShares(const Player* player) const;

    std::vector<std::unique_ptr<Player>> owned_;
    std::vector<Player*> all_;
    std::vector<bool> playable_;
    std::vector<Player*> computers_;
    std::vector<Player*> humans_;
    std::map<PlayerIndex, TurnFinances> finances_;
    PlayerIndex roundStart_ = 0;
    ICampaignScreen* campaignScreen_ = nullptr;
    bool movesDonePrompted_ = false;
    const Army* awaitingHex_ = nullptr;
};
