#pragma once
// Spying on another nation: what a mission on one city, all cities, one army or all armies costs,
// how likely it is to succeed and how badly a computer nation takes a caught spy. The mission is
// paid before its outcome is known, then one draw of the game's random generator decides it.
#include "campaign/CampaignIds.h"
#include "core/Types.h"

class Player;

class SpyMission {
public:
    enum Kind : u8 { OneCity, AllCities, OneArmy, AllArmies, KindCount };
    struct Terms {
        u16 cost;
        u32 chance; // out of 100
        bool severe; // spying on a whole nation
    };

    static constexpr Terms TermsOf(Kind kind)
    {
        constexpr Terms terms[KindCount] = {{150, 75, false}, {400, 60, true}, {75, 75, false}, {500, 60, true}};
        return terms[kind];
    }
    // The treasury must stay above the cost: strictly greater.
    static bool Affordable(u16 treasury, Kind kind);
    // Charges the spy's nation and rolls once: true when the spy succeeds.
    static bool PayAndRoll(const Player& spy, Kind kind);
    // A caught spy: a computer victim takes it as a hostile act; a human one loses nothing. True
    // when the relation was told.
    static bool Caught(const Player& spy, PlayerIndex victim, Kind kind);
};
