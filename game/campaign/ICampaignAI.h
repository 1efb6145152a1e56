#pragma once
// What the campaign model tells the computer players and asks of them: a notice after each change
// to an army or a city, the diplomacy the path costs and the map markers read, the switch and the
// map-action flags that let the computer players run, and the balance values. The computer
// players' manager implements it and hands itself in through SetAccessor when its library is part
// of the program; the model reaches the computer players only through here. Without them the
// notices go nowhere, nobody is at war, only a mover's own armies let it pass, and the balance
// values keep their defaults, and computer nations are plain players.
#include "campaign/AIParams.h"
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "core/HandedIn.h"
#include "core/Types.h"

#include <cstddef>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Army;
class City;
class Player;
class Serializable;

class ICampaignAI : public HandedIn<ICampaignAI> {
public:
    virtual ~ICampaignAI() = default;

    // Notices, each after its change.
    virtual void OnArmyAdded(Army*) {}
    virtual void OnArmyChanged(Army*) {}
    virtual void OnGarrisonChanged(Army*) {}
    virtual void OnArmyMoved(Army*, const std::list<HexCoord>&) {}
    virtual void OnArmyRemoved(Army*) {}
    virtual void OnCityCaptured(City*, NationId) {}

    // 1 at war, 0 not.
    virtual i32 GetDiplomaticState(PlayerIndex, PlayerIndex) const { return 0; }
    virtual void SetRelation(PlayerIndex, PlayerIndex, f32) {}
    // The cost when the occupant is the mover's (or friendly to it); else 255 (impassable).
    virtual u8 CostThroughArmy(u8 cost, PlayerIndex mover, Army* occupant) const;
    // The defend point's place in the list; 255 for a hex that is none.
    virtual u8 GetDefendPointIndex(const HexCoord&) const { return 255; }
    virtual void SetAIEnabled(bool) {}
    virtual void AddMapActionFlags(u8) {}
    virtual const AIParams& Params() const;
    // The player of a computer nation, with the state its turns need.
    virtual std::unique_ptr<Player> CreateComputerPlayer(PlayerIndex index, NationId nation) const;

    // The records a save slot keeps of the computer players: one per computer player, then the
    // manager's 496 bytes (without computer players: none, and the manager's bytes stay 0).
    static constexpr u16 ManagerRecordSize = 496;
    // The computer player's record; null for a player that has none.
    virtual Serializable* ComputerRecord(Player*) const { return nullptr; }
    virtual u16 ComputerRecordSize(std::size_t /*citiesOwned*/) const { return 0; }
    // What a computer player's record holds that no campaign can; empty when it is sound.
    virtual std::string CheckComputerRecord(std::span<const u8>, std::size_t /*otherPlayers*/,
                                            const std::vector<u8>& /*ownedCityIds*/) const
    {
        return {};
    }
    virtual std::vector<u8> ManagerRecord() { return {}; }
    virtual std::string CheckManagerRecord(std::span<const u8>, u8 /*players*/) const { return {}; }
    virtual void ReadManagerRecord(std::span<const u8>) {}

    // Get() gives the computer players handed in (created on first use, as their manager is);
    // without them an instance of this class itself, with the answers above.
};
