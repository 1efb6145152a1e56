// The values a city derives from its buildings: income, growth, population cap, build-time
// reduction, garrison bonuses, treasury cap, invested value and the base of the building upkeep.
// Byte sums wrap at 256, the income is computed in single precision and truncated toward zero.
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"

namespace {
// The effect of a building level; levels above 2 apply nothing.
template <class Apply>
void ForLevel(const Building* building, Apply&& apply)
{
    // A null building is skipped, so the result of FindBuilding can be passed in untested. The
    // level bound also keeps the lookups into the three-entry tables below within range.
    if (building && building->Level() <= 2)
        apply(building->Level());
}

// The sum is made in 32 bits and only its low byte is kept, so 250 + 20 gives 14.
u8 AddByte(u8 a, u32 b) { return static_cast<u8>(a + b); }

// A non-negative float truncated toward zero, kept as the 16-bit number it wraps to.
u16 Whole16(f32 value) { return static_cast<u16>(static_cast<i32>(value)); }
} // namespace

// Gives the additive steps of ApplyBuildingEffects and RecountBuilt a fresh start; without it each
// recomputation would pile its bonuses onto the last one. The population cap is not reset here, as
// the TownHall step assigns it.
void City::ResetValues()
{
    incomePerPopulation_ = 1.0f;
    marketFactor_ = 0.0f;
    buildTimeReduction_ = 0;
    incomeMultiplier_ = 1.0f;
    unitBonusDefence_ = 0;
    unitBonusAttack_ = 0;
    growth_ = 0;
    innGold_ = 0;
    unitBonusAll_ = 0;
    investedValue_ = 0;
    baseIncome_ = 5;
}

// The order of the steps counts: TownHall and Houses assign the cap and the growth, and the Well
// and the unique building then add to them. Turned round, the assignments would wipe out the
// additions. A level 2 TownHall, a level 1 Well and a level 1 unique building give 100 + 20 + 40 =
// 160.
void City::ApplyBuildingEffects()
{
    ForLevel(FindBuilding(BuildingTypes::TownHall), [this](u8 level) {
        static constexpr u8 Caps[] = {25, 50, 100};
        populationCap_ = Caps[level];
    });
    ForLevel(FindBuilding(BuildingTypes::Quarry), [this](u8 level) {
        if (level < 2)
            buildTimeReduction_ = static_cast<u8>(level + 1);
    });
    const Building* houses = FindBuilding(BuildingTypes::Houses);
    ForLevel(houses, [this](u8 level) {
        static constexpr u8 Growth[] = {2, 3, 5};
        growth_ = Growth[level];
    });
    ForLevel(FindBuilding(BuildingTypes::Well), [this](u8 level) {
        growth_ = AddByte(growth_, 1);
        if (level >= 1)
            populationCap_ = AddByte(populationCap_, 20);
    });
    ForLevel(FindBuilding(BuildingTypes::Fortification), [this](u8 level) {
        // Levels 0, 1 and 2 give defence 1, 1, 2 and attack 0, 1, 1.
        unitBonusDefence_ = level == 2 ? 2 : 1;
        if (level >= 1)
            unitBonusAttack_ = 1;
    });
    // Gold for each unit of the garrison, as Income multiplies it by the garrison size: 4, 6 or 8.
    ForLevel(FindBuilding(BuildingTypes::Inn), [this](u8 level) { innGold_ = static_cast<u8>(4 + 2 * level); });
    ForLevel(FindBuilding(BuildingTypes::Market), [this](u8 level) { marketFactor_ = 0.5f * static_cast<f32>(level + 1); });
    ForLevel(FindBuilding(BuildingTypes::Mine), [this, houses](u8 level) {
        incomePerPopulation_ += 0.5f;
        // Adds to the 5 set by ResetValues. With Houses at level 2 that is 5 + 2 * 15 + 15 = 50.
        if (level >= 1 && houses)
            baseIncome_ = AddByte(baseIncome_, houses->Level() * 15u + 15u);
        if (level == 2)
            incomeMultiplier_ += 0.1f;
    });
    // The first unique building found is the one that counts, since the loop stops after it.
    // Levels 0 and 1 raise the income per head by 1 or 2, while level 2 gives the unit bonus
    // instead.
    for (BuildingType type = BuildingTypes::FirstUnique; type <= BuildingTypes::LastUnique; ++type) {
        const Building* unique = FindBuilding(type);
        if (!unique)
            continue;
        ForLevel(unique, [this](u8 level) {
            populationCap_ = AddByte(populationCap_, 20u * (level + 1u));
            if (level < 2)
                incomePerPopulation_ += static_cast<f32>(level + 1);
            else
                unitBonusAll_ = AddByte(unitBonusAll_, 1);
        });
        break;
    }
}

// The count starts anew here, but the invested value is only added to, so ResetValues must run
// first or the value would double.
void City::RecountBuilt()
{
    builtCount_ = 0;
    for (u8 slot = SlotCount; slot-- > 0;) {
        const Building* building = slots_[slot].get();
        if (!building || building->Type() == BuildingTypes::EmptyBuildingSlot)
            continue;
        ++builtCount_;
        investedValue_ = static_cast<u16>(investedValue_ + CostOfLevels(building->Type(), building->Level()));
    }
}

void City::RecomputeValues()
{
    ResetValues();
    ApplyBuildingEffects();
    RecountBuilt();
    CitiesManager* cities = CitiesManager::Instance();
    cities->MarkRankingUnsorted();
    cities->RecomputeTreasuryCap(owner_);
}

// With population 50, market factor 1.0, 1.5 per head, three units at 4 gold and base 5, the sum
// is 50 + 75 + 12 + 5 = 142. A multiplier of 1.1 makes it 156.2, returned as 156.
i16 City::Income() const
{
    const f32 p = static_cast<f32>(population_);
    // Each share is cut to a whole number before the sum, so 25 people at 0.5 bring 12, not 12.5.
    const u16 fromMarket = Whole16(p * marketFactor_);
    const u16 fromPeople = Whole16(p * incomePerPopulation_);
    const f32 sum = static_cast<f32>(fromMarket) + static_cast<f32>(GarrisonSize() * innGold_) +
                    static_cast<f32>(fromPeople) + static_cast<f32>(baseIncome_);
    return static_cast<i16>(static_cast<i32>(sum * incomeMultiplier_));
}

u16 City::TreasuryCap() const
{
    static constexpr u16 ByVaultLevel[] = {300, 600, 1000};
    const Building* vault = FindBuilding(BuildingTypes::Vault);
    return vault && vault->Level() <= 2 ? ByVaultLevel[vault->Level()] : 120;
}

u16 City::BuildingUpkeepBase() const
{
    // A computer player's cities count no upkeep. A negative index, an owner who is no listed
    // player, skips that question and the sum is made as usual.
    const i32 index = OwnerIndex();
    if (index >= 0 && PlayersManager::Instance()->IsComputerIndex(static_cast<u8>(index)))
        return 0;
    u16 sum = 0;
    for (const auto& building : slots_) {
        if (!building || building->Type() == BuildingTypes::EmptyBuildingSlot)
            continue;
        BuildingLevelCost cost;
        CitiesManager::Instance()->GetBuildingCost(cost, building->Type(), building->Level(), false);
        sum = static_cast<u16>(sum + cost.cost);
    }
    return sum;
}

void City::GrowPopulation()
{
    // A population already above the cap stays as it is; it is not cut down.
    if (population_ >= populationCap_)
        return;
    // Summed in 32 bits so the cap is compared before narrowing: 250 + 10 is seen as 260, where a
    // byte would have wrapped to 4.
    const u32 grown = population_ + growth_ + baseGrowth_;
    population_ = static_cast<u8>(grown > populationCap_ ? populationCap_ : grown);
}

// Sets the inputs of Income directly, past the buildings. Apart from the population they last only
// until the next RecomputeValues, which derives them again.
void City::SetIncomeValues(u8 population, f32 marketFactor, u8 innGold, f32 incomePerPopulation, u8 baseIncome,
                           f32 incomeMultiplier)
{
    population_ = population;
    marketFactor_ = marketFactor;
    innGold_ = innGold;
    incomePerPopulation_ = incomePerPopulation;
    baseIncome_ = baseIncome;
    incomeMultiplier_ = incomeMultiplier;
}
