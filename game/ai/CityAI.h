#pragma once
// A computer player's record of one of its cities: what the city does next (recruit, build, or
// either), the unit chosen for its garrison, its place in the building plans, the weights of its
// unit choice, and the turns before an army may be summoned out of its garrison. Also the choices
// the campaign rules use at a campaign's start (the first buildable level, a random recruitable
// unit) until the full city AI replaces them.
#include "campaign/CampaignIds.h"
#include "campaign/UnitTypes.h"

class City;
class Player;

enum class CityAIMode : u32 { Recruit = 0, Build = 1, RecruitElseBuild = 2, Undecided = 3 };

// What a saved record holds.
struct CityAISaved {
    CityAIMode mode = CityAIMode::Undecided;
    UnitTypeId unitToRecruit = UnitTypes::Empty;
    f32 strengthWeight = 0.0f;
    f32 varietyWeight = 0.0f;
    u8 planGroup = 0;
    u8 planChoice = 0;
    u8 planStep = 0;
    u8 summonDelay = 0;
};

class CityAI {
public:
    static constexpr f32 BuildWeight = 45.0f;
    static constexpr f32 RecruitWeight = 55.0f;

    // A new record: undecided, plan (0, 0, 0), the two unit weights drawn around their centres
    // (two draws of the game random generator).
    CityAI(City* city, Player* owner);
    // A record read from a save.
    CityAI(City* city, Player* owner, const CityAISaved& saved);

    City* GetCity() const { return city_; }
    Player* Owner() const { return owner_; }
    PlayerIndex OwnerIndex() const;
    const CityAISaved& Saved() const { return saved_; }
    bool FromSave() const { return planFromSave_; }
    f32 BuildWeightNow() const { return buildWeight_; }
    f32 RecruitWeightNow() const { return recruitWeight_; }

    // Summoning waits the balance value's turns after this.
    void StartSummonDelay();
    bool SummonDelayOver() const { return saved_.summonDelay == 0; }
    // Once per city turn.
    void CountDownSummonDelay();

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
    CityAISaved saved_;
    bool planFromSave_ = false;
    f32 buildWeight_ = BuildWeight;
    f32 recruitWeight_ = RecruitWeight;
};
