#pragma once
// A computer player's record of one of its cities: what the city does next (recruit, build, or
// either), the unit chosen for its garrison, its place in the building plans, the weights of its
// unit choice, and the turns before an army may be summoned out of its garrison. Each turn the
// city recruits or builds along its plan (CityAI.cpp: the turn and recruitment; CityAIPlans.cpp:
// the plans, demolition and the Vault request). Nothing acts while city management is off.
#include "campaign/BuildingRules.h"
#include "campaign/CampaignIds.h"
#include "campaign/UnitTypes.h"

#include <vector>

class AIPlayer;
class City;
class CityAIManager;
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
    bool operator==(const CityAISaved&) const = default;
};

class CityAI {
public:
    static constexpr f32 BuildWeight = 45.0f;
    static constexpr f32 RecruitWeight = 55.0f;
    static constexpr f32 ThreatBuildWeight = 25.0f;
    static constexpr f32 ThreatRecruitWeight = 75.0f;

    // A new record: undecided, the two unit weights drawn around their centres, then (with city
    // management) a plan for the city's buildings and its unit-building order.
    CityAI(City* city, CityAIManager* manager);
    // A record read from a save: its plan kept, its blocked flag recomputed.
    CityAI(City* city, CityAIManager* manager, const CityAISaved& saved);

    City* GetCity() const { return city_; }
    Player* Owner() const;
    AIPlayer* Computer() const;
    PlayerIndex OwnerIndex() const;
    const CityAISaved& Saved() const { return saved_; }
    CityAIMode Mode() const { return saved_.mode; }
    void SetMode(CityAIMode mode) { saved_.mode = mode; }
    bool FromSave() const { return planFromSave_; }
    f32 BuildWeightNow() const { return buildWeight_; }
    f32 RecruitWeightNow() const { return recruitWeight_; }

    // Summoning waits the balance value's turns after this.
    void StartSummonDelay();
    bool SummonDelayOver() const { return saved_.summonDelay == 0; }
    void CountDownSummonDelay();

    // The city's turn. A second pass in the same turn (a plan step ran out) does not count the
    // summon delay down again.
    void TakeTurn(bool again = false);
    CityAIMode ChooseMode();
    void Recruit();
    // By recruit score (strength and rarity), one draw favouring the first places; 29 when none.
    UnitTypeId ChooseUnitToRecruit(u8 addBasic);
    bool CanRecruit(bool barracksOnly) const;
    bool CanBuild(bool anySlot) const;
    bool IsSafe(bool humanArmyNear) const;
    bool HasUnitBuilding() const;
    u8 GarrisonSize() const;

    // Plans.
    // With force (a start bonus) the next planned level stands at once and costs nothing.
    void ChooseAndStartBuilding(u8 force);
    void PickChoiceList();
    void SetPlan(u8 group, u8 choice, u8 step);
    void AdvancePlanStep();
    bool PlanIncludes(BuildingType type) const;
    const std::vector<BuildingLevel>& PlanList() const;
    const std::vector<BuildingType>& UnitBuildingOrder() const { return unitBuildingOrder_; }
    bool PlanFinished() const { return planFinished_; }
    void RequestVault() { vaultWanted_ = true; }
    bool VaultWanted() const { return vaultWanted_; }
    bool IsBlocked() const { return blocked_; }
    BuildingLevel NextPlannedBuilding() const;
    bool IsAttainable(const BuildingLevel& goal) const;
    bool CanRaiseVault() const;
    BuildingType UniqueBuildingType() const;
    BuildingType ResolvePlanType(u32 type) const;
    void DemolishUnplannedBuilding();
    // With city management: every building but the town hall goes, unrefunded.
    void DemolishAllBuildings();
    u32 CountBuildingsOutsidePlan(const std::vector<BuildingLevel>& list) const;
    void UpdateBlocked();

private:
    void SetUpPlan();
    void ChoosePlan();
    void OrderUnitBuildings();
    void UpdateThreatWeights(bool humanNear);
    // The garrison rules of the turn; true when they decided the mode.
    bool ApplyGarrisonRules(bool humanNear);
    void Act();
    // The Vault request; true when the building step ends with it.
    bool ServeVaultRequest();
    BuildingLevel AdjustTarget(BuildingLevel target);
    void PlaceForced(const BuildingLevel& target);
    void OrderOrWait(const BuildingLevel& target);
    void FinishPlanStep(bool force);
    u8 Level(BuildingType type) const;
    bool Has(BuildingType type) const;

    City* city_;
    CityAIManager* manager_;
    CityAISaved saved_;
    std::vector<BuildingType> unitBuildingOrder_;
    bool planFinished_ = false;
    bool planFromSave_ = false;
    bool blocked_ = false;
    bool vaultWanted_ = false;
    f32 buildWeight_ = BuildWeight;
    f32 recruitWeight_ = RecruitWeight;
};
