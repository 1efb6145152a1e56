#pragma once
// A computer player's record of one of its cities and the choices it makes for it: what to build
// next, which unit to recruit, and the clearing of the city at the start of a campaign. The plans
// and choice lists of the full city AI come with the computer players' turns; until then the
// choices are the simplest sound ones (the first buildable level, a random recruitable unit).
#include "campaign/CampaignIds.h"
#include "campaign/UnitTypes.h"

class City;
class Player;

class CityAI {
public:
    CityAI(City* city, Player* owner) : city_(city), owner_(owner) {}

    City* GetCity() const { return city_; }
    Player* Owner() const { return owner_; }
    PlayerIndex OwnerIndex() const;

    // Orders the first level the city can build. With force the level is raised at once and
    // costs nothing (a start bonus); without it the city's task is ordered and paid as usual.
    void ChooseAndStartBuilding(u8 force);
    // A random type among those the city's buildings allow (29 when there is none).
    UnitTypeId ChooseUnitToRecruit(u8 unused);
    // With city management: every building but the town hall goes, level by level, unrefunded.
    void DemolishAllBuildings();
    // With city management: picks the city's random choice group (no choice lists yet).
    void PickChoiceList() {}

private:
    City* city_;
    Player* owner_;
};
