/*
 * Keeps a computer player's city records in step with its cities and runs their turns. Each turn
 * it counts the player's units, settles which blocked city needs help, and then lets the records
 * act in an order shuffled for that turn. The counts feed the records' unit choice, and the help
 * arrives as a Vault request or a changed plan, so both steps must come before the records act.
 * The manager owns the records; pointers handed out last only as long as the record does.
 */
#include "ai/CityAIManager.h"

#include "ai/AIChoiceTable.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/AIStrengthEstimates.h"
#include "ai/AITurnShuffle.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignRules.h"

#include <algorithm>

void CityAIManager::Init()
{
    designatedCity_ = nullptr;
    claimant_ = nullptr;
    barracksSomewhere_ = false;
    CreateRecords();
}

void CityAIManager::CreateRecords()
{
    records_.clear();
    if (!owner_)
        return;
    // Each record is built while the list holds just those before it, so the order of the cities
    // affects plans that look at the other records.
    for (City* city : owner_->Cities())
        records_.push_back(std::make_unique<CityAI>(city, this));
}

void CityAIManager::AddRecord(City* city, bool startDelay)
{
    records_.push_back(std::make_unique<CityAI>(city, this));
    if (startDelay)
        records_.back()->StartSummonDelay();
}

void CityAIManager::AddLoadedRecord(City* city, const CityAISaved& saved)
{
    records_.push_back(std::make_unique<CityAI>(city, this, saved));
}

void CityAIManager::RemoveRecord(City* city)
{
    // This destroys the record, so a CityAI pointer obtained earlier must not be used afterwards.
    std::erase_if(records_, [city](const auto& record) { return record->GetCity() == city; });
}

void CityAIManager::SyncWithCities()
{
    if (!owner_)
        return;
    const std::vector<City*>& cities = owner_->Cities();
    std::vector<std::unique_ptr<CityAI>> kept;
    kept.reserve(cities.size());
    for (City* city : cities) {
        // Records already moved into kept leave null entries behind, hence the null test.
        const auto held = std::find_if(records_.begin(), records_.end(),
                                       [city](const auto& record) { return record && record->GetCity() == city; });
        kept.push_back(held != records_.end() ? std::move(*held) : nullptr);
    }
    // Records of cities the player no longer holds are destroyed here. From now on entry i belongs
    // to cities[i], with null for a city that still needs a record.
    records_ = std::move(kept);
    // New records last: a new record's plan looks at the records already there.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (!records_[i])
            records_[i] = std::make_unique<CityAI>(cities[i], this);
}

CityAI* CityAIManager::FindRecord(const City* city) const
{
    const auto at = std::find_if(records_.begin(), records_.end(),
                                 [city](const auto& record) { return record->GetCity() == city; });
    return at == records_.end() ? nullptr : at->get();
}

CityAI* CityAIManager::FindCityAIWithMostRecruitableUnits(u8 addBasic) const
{
    CityAI* best = nullptr;
    size_t most = 0;
    for (const auto& record : records_) {
        std::vector<UnitTypeId> types;
        record->GetCity()->RecruitableUnitTypes(types, false, addBasic != 0);
        // The first record is taken even with no recruitable types, so the result is null only
        // when there are no records. On a tie the earlier record stays.
        if (!best || types.size() > most) {
            most = types.size();
            best = record.get();
        }
    }
    return best;
}

void CityAIManager::StartSummonDelay(const City* city)
{
    if (CityAI* record = FindRecord(city))
        record->StartSummonDelay();
}

bool CityAIManager::SummonDelayOver(const City* city) const
{
    const CityAI* record = FindRecord(city);
    // A city without a record counts as not ready, so nothing is summoned from it on this answer.
    return record && record->SummonDelayOver();
}

void CityAIManager::StartSummonDelayForGarrison(const Army* garrison)
{
    for (const auto& record : records_)
        if (record->GetCity()->Garrison() == garrison)
            record->StartSummonDelay();
}

void CityAIManager::UpdateBarracksFlag()
{
    // The result is stored, not worked out on demand: HasOrPlansBarracks sees Barracks built or
    // lost since then only after another call.
    barracksSomewhere_ = std::any_of(records_.begin(), records_.end(), [](const auto& record) {
        return record->GetCity()->HasBuilding(BuildingTypes::Barracks, 0);
    });
}

bool CityAIManager::HasOrPlansBarracks() const
{
    if (barracksSomewhere_)
        return true;
    return std::any_of(records_.begin(), records_.end(),
                       [](const auto& record) { return record->PlanIncludes(BuildingTypes::Barracks); });
}

bool CityAIManager::AnyGarrisonFull() const
{
    return std::any_of(records_.begin(), records_.end(),
                       [](const auto& record) { return record->GetCity()->IsGarrisonFull(); });
}

bool CityAIManager::AnyGarrisonBelowMinimum(bool paranoid) const
{
    const AIParams& params = AIManager::Instance()->Params();
    const u8 minimum =
        paranoid ? params.AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE : params.AS_MINIMAL_GARRISON_SIZE_LEFT;
    // A garrison exactly at the minimum is not below it, and without records the answer is false.
    return std::any_of(records_.begin(), records_.end(),
                       [minimum](const auto& record) { return record->GetCity()->GarrisonSize() < minimum; });
}

f32 CityAIManager::GroupOnePlanShare() const
{
    const std::size_t cities = owner_ ? owner_->Cities().size() : 0;
    if (cities == 0)
        return 0.0f;
    // The null test matters while SyncWithCities fills its gaps, when new records may ask for this
    // share. The divisor is the number of cities, so one such plan among four cities gives 0.25
    // even if some records are still to be made.
    const auto groupOne = std::count_if(records_.begin(), records_.end(),
                                        [](const auto& record) { return record && record->Saved().planGroup == 1; });
    return static_cast<f32>(groupOne) / static_cast<f32>(cities);
}

void CityAIManager::DropClaim(Player* claimant)
{
    // A claim held by another player is left alone.
    if (claimant_ == claimant)
        claimant_ = nullptr;
}

void CityAIManager::TakeTurn()
{
    // Counted once for the whole turn; units ordered by one city do not change the scores of the
    // cities after it.
    CountUnitTypes();
    ChooseDesignatedCity();
    // The shuffle works on plain pointers, so records_ keeps its own order. No record may be
    // removed while the loop below runs.
    std::vector<CityAI*> order;
    for (const auto& record : records_)
        order.push_back(record.get());
    const AIPlayer* computer = dynamic_cast<const AIPlayer*>(owner_);
    ShuffleForTurn(order, owner_ ? owner_->Index() : 0, computer ? computer->ElapsedTurns() : 0, TurnShuffle::Cities);
    for (CityAI* record : order)
        record->TakeTurn();
}

void CityAIManager::ApplyStartBonuses(u32 argument)
{
    // The start bonuses choose units by rarity, so the counts must be filled first. They still
    // include the garrisons that the bonuses then clear.
    CountUnitTypes();
    for (const auto& record : records_)
        CampaignRules::Instance()->ApplyComputerCityStartBonus(record.get(), argument);
}

void CityAIManager::CountUnitTypes()
{
    unitCounts_.fill(0);
    const auto count = [this](const Army* army) {
        if (!army)
            return;
        // Types outside the table are skipped, which keeps a negative or too large type from
        // writing past the array.
        for (const UnitLite* unit : army->Units())
            if (unit->type >= 0 && static_cast<std::size_t>(unit->type) < unitCounts_.size())
                ++unitCounts_[static_cast<std::size_t>(unit->type)];
    };
    if (owner_) {
        for (const Army* army : ArmiesManager::Instance()->ArmiesOf(owner_->NationId()))
            count(army);
        for (const City* city : owner_->Cities())
            count(city->Garrison());
    }
    // Taken from the finished counts, so no single count exceeds it. It is 0 for a player without
    // units, and the unit choice then drops its rarity part.
    maxUnitCount_ = *std::max_element(unitCounts_.begin(), unitCounts_.end());
}

void CityAIManager::ChooseDesignatedCity()
{
    AIPlayer* computer = dynamic_cast<AIPlayer*>(owner_);
    // A city still designated from an earlier turn means that no city could take the Vault request
    // then. If it is unclaimed, no Barracks stand or are planned, and no attacker is found, a plan
    // is changed instead and the designation stays.
    if (designatedCity_ && !claimant_ && !HasOrPlansBarracks() && computer &&
        !computer->FindAttackerForWeakestCity(PlayersManager::Instance()->HumanPlayers()).first) {
        ReassignGroupOnePlan();
        return;
    }
    designatedCity_ = nullptr;
    for (const auto& record : records_) {
        City* city = record->GetCity();
        if (!record->IsBlocked())
            continue;
        // The first blocked city is taken, and a later one replaces it when the duel estimate of
        // its garrison against the held one is negative. If either lacks a garrison, the earlier
        // city stays.
        if (!designatedCity_ || (city->Garrison() && designatedCity_->Garrison() &&
                                 ArmyDuelAdvantage(*city->Garrison(), *designatedCity_->Garrison()) < 0.0f))
            designatedCity_ = city;
    }
    if (!designatedCity_)
        return;
    // Cities that can raise a Vault or have one planned with a free slot come first; failing that,
    // the first city with at least three empty slots is used.
    const auto vaultCity = std::find_if(records_.begin(), records_.end(), [](const auto& record) {
        return record->CanRaiseVault() ||
               (record->PlanIncludes(BuildingTypes::Vault) && record->GetCity()->CountEmptySlots() > 0);
    });
    const auto roomy = std::find_if(records_.begin(), records_.end(),
                                    [](const auto& record) { return record->GetCity()->CountEmptySlots() > 2; });
    const auto chosen = vaultCity != records_.end() ? vaultCity : roomy;
    if (chosen == records_.end())
        return;
    (*chosen)->RequestVault();
    // The request settles the matter, so the designation is dropped. When no city qualified above,
    // it stays and is looked at again next turn.
    designatedCity_ = nullptr;
}

void CityAIManager::ReassignGroupOnePlan()
{
    const AIChoiceTable& table = AIChoiceTable::Instance();
    CityAI* best = nullptr;
    u8 bestChoice = 0;
    u32 fewest = 0;
    for (const auto& record : records_) {
        for (u8 c = 0; c < table.ChoiceCount(1); ++c) {
            // Each record is compared with each choice of group 1 by the number of its buildings
            // the list does not cover. With counts of 3, 1 and 1 the second wins, since a tie
            // keeps the earlier pair.
            const u32 n = record->CountBuildingsOutsidePlan(table.List(1, c, 0));
            if (!best || n < fewest) {
                best = record.get();
                bestChoice = c;
                fewest = n;
            }
        }
    }
    // The chosen plan starts from its first step. Without records nothing changes.
    if (best)
        best->SetPlan(1, bestChoice, 0);
}
