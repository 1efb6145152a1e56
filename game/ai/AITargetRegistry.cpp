/*
 * Owns the targets, kept apart by player and by kind. The lookup functions create a target the
 * first time a player asks for it and return the same one afterwards. Bulk deletion, resetting and
 * updating visit only the players listed as computers. Returned pointers do not own anything and
 * last until the target is erased or its registry is cleared or resized. ResizeTargetRegistries
 * prepares the maps for the current players, and ClearTargetRegistries empties them.
 */
#include "ai/AITargetRegistry.h"

#include "campaign/Army.h"
#include "campaign/City.h"
#include "campaign/PlayersManager.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// One map per player index from a key to an owned target.
template <class Key, class Target, class Order = std::less<Key>>
class Registry {
public:
    // The object is used only when the key is new; for a known key the existing target is returned
    // unchanged.
    template <class Object>
    Target* For(PlayerIndex player, const Key& key, Object object)
    {
        // A player index past the end grows the list: index 3 with two maps makes four. Targets
        // are held by pointer, so those already handed out stay valid when the maps move.
        if (player >= maps_.size())
            maps_.resize(player + 1u);
        auto& map = maps_[player];
        auto at = map.find(key);
        if (at == map.end())
            at = map.emplace(key, std::make_unique<Target>(object)).first;
        return at->second.get();
    }
    void Resize(size_t players)
    {
        // Clearing first destroys the old targets; resizing alone would keep them for the players
        // that remain.
        maps_.clear();
        maps_.resize(players);
    }
    void Clear() { maps_.clear(); }
    std::size_t Count(PlayerIndex player) const { return player < maps_.size() ? maps_[player].size() : 0; }
    // Unlike For, this creates nothing, so asking whether a target exists leaves the registry as
    // it was.
    Target* Find(PlayerIndex player, const Key& key) const
    {
        if (player >= maps_.size())
            return nullptr;
        const auto at = maps_[player].find(key);
        return at == maps_[player].end() ? nullptr : at->second.get();
    }
    void Erase(PlayerIndex player, const Key& key)
    {
        if (player < maps_.size())
            maps_[player].erase(key);
    }
    // Empties the maps but keeps their places, whereas Clear also removes the places.
    void DeleteForComputers()
    {
        ForComputers([](auto& map) { map.clear(); });
    }
    void ResetForComputers()
    {
        ForEachTarget([](AITarget& target) { target.Reset(); });
    }
    void UpdateForComputers()
    {
        ForEachTarget([](AITarget& target) { target.UpdateValue(); });
    }

private:
    // The bounds test lets this run before the registries are sized, or when a computer player has
    // no map yet.
    template <class Action>
    void ForComputers(Action action)
    {
        for (const Player* player : PlayersManager::Instance()->ComputerPlayers())
            if (player->Index() < maps_.size())
                action(maps_[player->Index()]);
    }
    template <class Action>
    void ForEachTarget(Action action)
    {
        // Targets are visited in key order, which is the same on each run for the same keys. The
        // action must not add or erase targets of this registry, as that could invalidate the
        // loop.
        ForComputers([&action](auto& map) {
            for (auto& entry : map)
                action(*entry.second);
        });
    }

    std::vector<std::map<Key, std::unique_ptr<Target>, Order>> maps_;
};

struct Registries {
    Registry<u32, ArmyTarget> armies;
    Registry<u8, CityTarget> cities;
    Registry<HexCoord, DefendPointTarget, HexCoordOrder> defendPoints;
    // Records whether ResizeTargetRegistries has run since the last clearing. For does not consult
    // it and can add maps either way.
    bool sized = false;
};

Registries& All()
{
    // Built on the first call, so it does not depend on the order in which other global objects
    // are set up.
    static Registries registries;
    return registries;
}

} // namespace

ArmyTarget* ArmyTargetFor(Army* army, PlayerIndex player)
{
    return All().armies.For(player, army->Serial(), army);
}

CityTarget* CityTargetFor(City* city, PlayerIndex player) { return All().cities.For(player, city->Id(), city); }

DefendPointTarget* DefendPointTargetFor(const HexCoord* hex, PlayerIndex player)
{
    // The hex serves as both key and object, and both are stored by value, so the caller's pointer
    // is not kept.
    return All().defendPoints.For(player, *hex, *hex);
}

void ResizeTargetRegistries()
{
    const size_t players = PlayersManager::Instance()->PlayerCount();
    All().armies.Resize(players);
    All().cities.Resize(players);
    All().defendPoints.Resize(players);
    All().sized = true;
}

void ClearTargetRegistries()
{
    if (!All().sized)
        return;
    // Only computer players make targets, so emptying every player's registry deletes theirs.
    All().armies.Clear();
    All().cities.Clear();
    All().defendPoints.Clear();
    All().sized = false;
}

bool TargetRegistriesSized() { return All().sized; }

// Maps of players who are not computers keep their targets here, unlike in ClearTargetRegistries.
void DeleteArmyTargets() { All().armies.DeleteForComputers(); }
void DeleteCityTargets() { All().cities.DeleteForComputers(); }
void DeleteDefendPointTargets() { All().defendPoints.DeleteForComputers(); }

void ResetArmyTargets() { All().armies.ResetForComputers(); }
void ResetCityTargets() { All().cities.ResetForComputers(); }
void ResetDefendPointTargets() { All().defendPoints.ResetForComputers(); }

// Each kind's Reset also refreshes its value, so UpdateAllTargetValues is not needed straight
// afterwards.
void ResetAllTargets()
{
    ResetArmyTargets();
    ResetCityTargets();
    ResetDefendPointTargets();
}

void UpdateArmyTargetValues() { All().armies.UpdateForComputers(); }
void UpdateCityTargetValues() { All().cities.UpdateForComputers(); }
void UpdateDefendPointTargetValues() { All().defendPoints.UpdateForComputers(); }

// Refreshes values without touching assigned strength, so it can run while armies are already
// committed.
void UpdateAllTargetValues()
{
    UpdateArmyTargetValues();
    UpdateCityTargetValues();
    UpdateDefendPointTargetValues();
}

std::size_t CountTargets(PlayerIndex player)
{
    // A player without a map counts as having no targets.
    return All().armies.Count(player) + All().cities.Count(player) + All().defendPoints.Count(player);
}

// Reads the serial from the army, so it must be called while the army still exists. The target
// holds a plain pointer to it, which a later Reset or UpdateValue would follow.
void DeleteArmyTargetOn(const Army* army, PlayerIndex player) { All().armies.Erase(player, army->Serial()); }
void DeleteCityTargetOn(const City* city, PlayerIndex player) { All().cities.Erase(player, city->Id()); }
// Gives null when the player has no target on the city, where CityTargetFor would make one.
CityTarget* FindCityTargetOn(const City* city, PlayerIndex player) { return All().cities.Find(player, city->Id()); }
