/*
 * Decides each turn whether a city recruits, builds or waits. A turn renews the threat weights,
 * applies the garrison rules and the wish to save gold, draws a mode by weight if the city is
 * still undecided, and then acts on the mode. The mode and the chosen unit sit in the saved
 * record, so a decision that cannot be carried out yet can last into later turns and through a
 * save. The unit choice weighs strength against rarity, for which the manager must have counted
 * the player's units beforehand.
 */
#include "ai/CityAI.h"

#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/AIRandomPicks.h"
#include "ai/CityAIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr u32 EasySkipChance = 35;
constexpr u32 BasicRecruitDraw = 8;
constexpr u32 FullGarrison = 6;

const AIParams& Params() { return AIManager::Instance()->Params(); }
bool CityManagement() { return GameModeSettings::Instance()->CityManagement(); }

} // namespace

CityAI::CityAI(City* city, CityAIManager* manager) : city_(city), manager_(manager)
{
    const AIParams& params = Params();
    saved_.strengthWeight = RandomAround(params.CityStrengthWeightCentre, params.CityWeightSpread);
    saved_.varietyWeight = RandomAround(params.CityVarietyWeightCentre, params.CityWeightSpread);
    SetUpPlan();
}

CityAI::CityAI(City* city, CityAIManager* manager, const CityAISaved& saved)
    : city_(city), manager_(manager), saved_(saved), planFromSave_(true)
{
    // The flag marking a saved plan is already set when this runs, and the unit weights come from
    // the save instead of new draws.
    SetUpPlan();
}

Player* CityAI::Owner() const { return manager_ ? manager_->GetPlayer() : nullptr; }

AIPlayer* CityAI::Computer() const { return dynamic_cast<AIPlayer*>(Owner()); }

PlayerIndex CityAI::OwnerIndex() const { return Owner() ? Owner()->Index() : 0; }

void CityAI::StartSummonDelay() { saved_.summonDelay = Params().AS_SUMMON_TURN_DELAY; }

void CityAI::CountDownSummonDelay()
{
    // The test keeps the unsigned counter from wrapping from 0 to 255.
    if (saved_.summonDelay > 0)
        --saved_.summonDelay;
}

u8 CityAI::GarrisonSize() const { return city_ ? city_->GarrisonSize() : 0; }

bool CityAI::HasUnitBuilding() const
{
    // Barracks do not count here; callers ask for them separately.
    return Has(BuildingTypes::Armoury) || Has(BuildingTypes::Stables) || Has(BuildingTypes::PractiseRange);
}

bool CityAI::CanRecruit(bool barracksOnly) const
{
    if (!city_ || city_->IsGarrisonFull())
        return false;
    return barracksOnly ? Has(BuildingTypes::Barracks) : city_->CanRecruitBasicUnit();
}

bool CityAI::CanBuild(bool anySlot) const
{
    // A finished plan rules out building even when slots are free.
    if (!city_ || !CityManagement() || planFinished_)
        return false;
    if (anySlot && city_->CountEmptySlots() > 0)
        return true;
    return city_->HasPossibleOrder();
}

bool CityAI::IsSafe(bool humanArmyNear) const
{
    // A city without a computer player is never safe, nor is any city before the start turn. The
    // danger must lie strictly below the limit.
    const AIPlayer* computer = Computer();
    if (humanArmyNear || !computer || computer->ElapsedTurns() < Params().CitySafetyStartTurn)
        return false;
    return AIManager::Instance()->CityDanger(city_) < Params().SafeDangerLimit;
}

// --- The turn --------------------------------------------------------------------------------

void CityAI::TakeTurn(bool again)
{
    if (!city_ || !CityManagement())
        return;
    // Counted before the exits below, so a city busy with a task or locked after capture still
    // gets nearer to its next summoning.
    if (!again)
        CountDownSummonDelay();
    if (city_->HasTask() || city_->IsLockedAfterCapture())
        return;
    const HexCoord hex = city_->Hex();
    const bool near = AIManager::Instance()->FindMostHostileHumanArmyNear(&hex, Owner(), Params().DefendPointReach);
    UpdateThreatWeights(near);
    // When the garrison rules set the mode, saving gold is not considered. Otherwise a safe city
    // may stop here, with its mode kept for a later turn.
    if (!ApplyGarrisonRules(near)) {
        AIPlayer* computer = Computer();
        if (IsSafe(near) && computer && computer->WantsToSaveGold(computer->ElapsedTurns()))
            return;
    }
    // This also replaces a mode the garrison rules have just set, so such a city does not turn to
    // building when it cannot recruit.
    if (HasUnitBuilding() && GarrisonSize() < Params().AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE)
        saved_.mode = CityAIMode::Recruit;
    // Only an undecided city chooses: a mode set this turn or kept from an earlier one stays.
    if (saved_.mode == CityAIMode::Undecided) {
        saved_.mode = ChooseMode();
        // With two units in the garrison the draw of 0..7 must be below 6 - 2 = 4, so recruiting
        // replaces the drawn mode half the time; with an empty garrison, six times in eight.
        if (!city_->IsGarrisonFull() && city_->CanRecruitBasicUnit() &&
            static_cast<i32>(GameRandom::NextBelow(BasicRecruitDraw)) < static_cast<i32>(FullGarrison) - GarrisonSize())
            saved_.mode = CityAIMode::Recruit;
    }
    // At difficulty 0, 35 turns in 100 that get this far end without an action. The mode is
    // already set and carries over.
    if (GameModeSettings::Instance()->Difficulty() == 0 && GameRandom::NextBelow(100) < EasySkipChance)
        return;
    Act();
}

void CityAI::UpdateThreatWeights(bool humanNear)
{
    const HexCoord hex = city_->Hex();
    // The wider search runs only when no human army is near. A near army brings the ordinary
    // weights back; it acts through IsSafe and the garrison rules instead.
    const bool afar =
        !humanNear && AIManager::Instance()->FindMostHostileHumanArmyNear(&hex, Owner(), Params().ThreatRadius);
    if (afar) {
        // A full garrison leaves the weights as they were.
        if (!city_->IsGarrisonFull()) {
            buildWeight_ = ThreatBuildWeight;
            recruitWeight_ = ThreatRecruitWeight;
        }
        return;
    }
    buildWeight_ = BuildWeight;
    recruitWeight_ = RecruitWeight;
}

bool CityAI::ApplyGarrisonRules(bool humanNear)
{
    // A city that can neither recruit from Barracks nor build is left out, since RecruitElseBuild
    // would give it nothing to do.
    if (!((!city_->IsGarrisonFull() && Has(BuildingTypes::Barracks)) || CanBuild(true)))
        return false;
    const u8 g = GarrisonSize();
    if (!IsSafe(humanNear) && g < Params().AS_MINIMAL_GARRISON_SIZE_LEFT) {
        saved_.mode = CityAIMode::RecruitElseBuild;
        return true;
    }
    const Player* owner = Owner();
    // Two armies and a sufficient treasury lift the second minimum, but not the first one for an
    // unsafe city. When neither rule applies, the mode stays untouched.
    const bool wellOff = owner && owner->Armies().size() >= 2 && city_->TreasuryOfOwner() >= Params().GarrisonTreasuryLimit;
    if (!wellOff && g < Params().AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE) {
        saved_.mode = CityAIMode::RecruitElseBuild;
        return true;
    }
    return false;
}

void CityAI::Act()
{
    switch (saved_.mode) {
    case CityAIMode::Recruit:
        if (CanRecruit(true))
            Recruit();
        break;
    case CityAIMode::Build:
        ChooseAndStartBuilding(0);
        break;
    case CityAIMode::RecruitElseBuild:
        if (CanRecruit(true))
            Recruit();
        else if (CanBuild(true))
            ChooseAndStartBuilding(0);
        break;
    case CityAIMode::Undecided:
        break;
    }
}

CityAIMode CityAI::ChooseMode()
{
    std::vector<std::pair<CityAIMode, f32>> candidates;
    if (!city_->IsGarrisonFull() && Has(BuildingTypes::Barracks))
        candidates.emplace_back(CityAIMode::Recruit, recruitWeight_);
    if (CanBuild(true))
        candidates.emplace_back(CityAIMode::Build, buildWeight_);
    if (candidates.empty())
        return CityAIMode::Undecided;
    f32 total = 0.0f;
    for (const auto& candidate : candidates)
        total += candidate.second;
    const u32 r = GameRandom::NextBelow(100);
    f32 cumulative = 0.0f;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        cumulative += candidates[i].second;
        // With the ordinary weights recruiting reaches 55 percent, so r of 0..55 recruits and
        // 56..99 builds. The last candidate is set to 100 so that rounding cannot leave r without
        // a match.
        const f32 percent = i + 1 == candidates.size() ? 100.0f : cumulative * 100.0f / total;
        if (percent >= static_cast<f32>(r))
            return candidates[i].first;
    }
    return candidates.back().first;
}

// --- Recruitment -----------------------------------------------------------------------------

void CityAI::Recruit()
{
    if (city_->IsGarrisonFull() || !city_->CanRecruitBasicUnit())
        return;
    // A unit kept from an earlier turn is not weighed again.
    if (saved_.unitToRecruit == UnitTypes::Empty)
        saved_.unitToRecruit = ChooseUnitToRecruit(0);
    if (saved_.unitToRecruit == UnitTypes::Empty) {
        saved_.mode = CityAIMode::Undecided;
        return;
    }
    // An order clears both unit and mode, so the next turn decides afresh. When neither this test
    // nor the next passes, both stay for another try.
    if (city_->CanRecruitUnit(saved_.unitToRecruit)) {
        city_->OrderRecruitmentForComputer(saved_.unitToRecruit);
        saved_.unitToRecruit = UnitTypes::Empty;
        saved_.mode = CityAIMode::Undecided;
    } else if (city_->CanRecruitUnitEx(saved_.unitToRecruit, false, true)) {
        // Only the price stands in the way: give the unit up.
        saved_.unitToRecruit = UnitTypes::Empty;
        saved_.mode = CityAIMode::Undecided;
    }
}

UnitTypeId CityAI::ChooseUnitToRecruit(u8 addBasic)
{
    std::vector<UnitTypeId> candidates;
    if (city_)
        city_->RecruitableUnitTypes(candidates, false, addBasic != 0);
    // Ordering by type makes the result independent of the city's listing order; the stable sort
    // below then puts the lower type first among equal scores.
    std::sort(candidates.begin(), candidates.end());
    if (candidates.empty())
        return UnitTypes::Empty;
    // With a unit building, class 0 types are dropped, but one candidate is always left: if all
    // are class 0, the highest type number remains.
    if (HasUnitBuilding())
        for (auto it = candidates.begin(); it != candidates.end() && candidates.size() > 1;)
            it = UnitTypeClass(static_cast<i32>(*it)) == 0 ? candidates.erase(it) : it + 1;
    ArmiesManager* armies = ArmiesManager::Instance();
    // Renewed before it is read, because each rating below is measured against it.
    armies->UpdateMaxUnitRating();
    const f32 maxRating = armies->MaxUnitRating();
    const u8 level = city_->FortificationLevel();
    const u32 maxCount = manager_ ? manager_->MaxUnitCount() : 0;
    const auto score = [&](UnitTypeId t) {
        f32 s = maxRating > 0.0f ? saved_.strengthWeight * armies->UnitTypeRating(t, level) / maxRating : 0.0f;
        // With a maximum of 4, a type held once earns 3/4 of the variety weight and the most
        // common type none. The maximum comes from the same count, so the difference does not fall
        // below zero.
        if (maxCount > 0)
            s += saved_.varietyWeight * static_cast<f32>(maxCount - manager_->UnitCount(t)) / static_cast<f32>(maxCount);
        return s;
    };
    std::vector<std::pair<f32, UnitTypeId>> scored;
    for (const UnitTypeId t : candidates)
        scored.emplace_back(score(t), t);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (scored.size() == 1)
        return scored.front().second;
    if (GameRandom::Next() % 2 == 0)
        return scored.front().second;
    // The second draw is bounded by the first, which favours early places. With two candidates the
    // first wins 3/4 of these draws, and 7/8 overall with the even chance above.
    const u32 a = GameRandom::NextBelow(static_cast<u32>(scored.size()));
    const u32 b = GameRandom::NextBelow(a + 1);
    return scored[b].second;
}
