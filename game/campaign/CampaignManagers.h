#pragma once
// The campaign's owners of cities, armies and players, and the campaign rules. They are filled
// by the rules schema and the campaign maps; each owns what it holds.
#include "campaign/Army.h"
#include "campaign/City.h"
#include "campaign/Player.h"
#include "core/Singleton.h"

#include <map>
#include <memory>
#include <vector>

class CitiesManager : public Ostrel::Singleton<CitiesManager> {
public:
    virtual ~CitiesManager() = default;
    // Appends a new city to its owner's list (the order the nation acquired them).
    City* AddCity(Player* owner);
    // A nation without a record has no cities.
    const std::vector<City*>& CitiesOf(i32 nation) const;
    // 0 = the best city score among the players; 99 when the player is not in the list. The list
    // is the players manager's, sorted on first use.
    u8 PlayerRank(Player* player);

private:
    std::map<i32, std::vector<City*>> byNation_;
    std::vector<std::unique_ptr<City>> owned_;
    std::vector<Player*> ranked_;
    u8 rankedOnce_ = 0;
};

class ArmiesManager : public Ostrel::Singleton<ArmiesManager> {
public:
    virtual ~ArmiesManager() = default;
    Army* AddArmy(Player* owner);
    // Every nation has an entry (an empty one until it gets an army).
    std::vector<Army*>& ArmiesOf(i32 nation) { return byNation_[nation]; }
    // The place by descending military strength, sorted on first use; the list size when absent.
    u8 PlayerRank(Player* player);

private:
    std::map<i32, std::vector<Army*>> byNation_;
    std::vector<std::unique_ptr<Army>> owned_;
    std::vector<Player*> ranked_;
    u8 rankedOnce_ = 0;
};

class PlayersManager : public Ostrel::Singleton<PlayersManager> {
public:
    virtual ~PlayersManager() = default;
    // Appends a player with the next index.
    Player* AddPlayer(i32 nation, bool playable);
    // The players whose playable flag is set, in index order.
    void PlayablePlayers(std::vector<Player*>& out) const;
    // Null when the index is not below the player count.
    Player* PlayerAt(u8 index) const;
    u8 PlayerCount() const { return static_cast<u8>(players_.size()); }
    std::vector<Player*> Players() const;

private:
    std::vector<std::unique_ptr<Player>> players_;
};

class CampaignRules : public Ostrel::Singleton<CampaignRules> {};
