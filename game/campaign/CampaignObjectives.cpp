/*
 * Runs the campaign's calendar and decides whether the campaign is won, lost, out of time or still
 * open. EndRound runs the parameters, then Evaluate sends the processor to the objectives through
 * Accept and reads the verdict it left in result_ after each visit; only then does the year move.
 * SetYears must come before anything that asks for a year or a number of turns, and
 * SetCurrentPlayer before Evaluate, which otherwise reports an open campaign. The check after a
 * battle stands apart: it looks at who is still alive and tells the screen directly, without
 * judging objectives.
 */
#include "campaign/CampaignObjectives.h"

#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"

#include <algorithm>

// Judging.

u32 CampaignObjectivesProcessor::ByYear(u16 year, u32 before, u32 in, u32 after) const
{
    // Before and after follow the calendar's direction: counting down from 300, the year 250 lies
    // before a target of 220.
    const u16 current = container_->CurrentYear();
    if (current == year)
        return in;
    return container_->IsBefore(current, year) ? before : after;
}

u32 CampaignObjectivesProcessor::OwnedCount(const std::vector<HexCoord>& cities) const
{
    const CitiesManager* manager = CitiesManager::Instance();
    return static_cast<u32>(std::count_if(cities.begin(), cities.end(), [&](const HexCoord& hex) {
        const City* city = manager->FindCity(hex, NoNation);
        // Without a judged player no city counts as owned. A hex listed twice is counted twice.
        return city && player_ && city->Owner() == player_->NationId();
    }));
}

void CampaignObjectivesProcessor::VisitConquerAll(ConquerAllCitiesAndArmiesObjective*)
{
    const PlayersManager* players = PlayersManager::Instance();
    result_ = CampaignOpen;
    if (players->CountLivingComputers() > 0)
        return;
    const u32 humans = players->CountLivingHumans();
    // With the alliance one living human is enough; without it two surviving humans still have to
    // settle it, so the campaign stays open.
    const bool won = GameModeSettings::Instance()->HumanAlliance() ? humans > 0 : humans == 1;
    result_ = won ? CampaignWon : CampaignOpen;
}

void CampaignObjectivesProcessor::VisitFixedArmySurvive(FixedArmySurviveObjective* objective)
{
    ArmiesManager* armies = ArmiesManager::Instance();
    // The loss has to be tested first: with no armies left at all, the test for other armies below
    // would find none and could call it a win.
    if (armies->ArmiesOf(objective->nation).empty()) {
        result_ = CampaignLost;
        return;
    }
    const std::vector<Army*>& all = armies->AllArmies();
    const bool others = std::any_of(all.begin(), all.end(), [&](const Army* army) { return army->Owner() != objective->nation; });
    result_ = !others && armies->WaitingArmies().empty() ? CampaignWon : CampaignOpen;
}

void CampaignObjectivesProcessor::VisitSurvive(SurviveObjective* objective)
{
    const bool hasCity = player_ && !CitiesManager::Instance()->CitiesOf(player_->NationId()).empty();
    // Only the year itself decides, so a city lost and regained earlier does no harm.
    result_ = container_->CurrentYear() == objective->year ? (hasCity ? CampaignWon : CampaignLost) : CampaignOpen;
}

namespace {

// The nation with the most cities, ties to the lower id; 0 without cities.
NationId CityLeader()
{
    const CitiesManager* cities = CitiesManager::Instance();
    NationId leader = 0;
    std::size_t most = 0;
    for (NationId nation = 0; nation < NationEntries; ++nation) {
        const std::size_t count = cities->CitiesOf(nation).size();
        if (count > most) {
            most = count;
            leader = nation;
        }
    }
    return leader;
}

} // namespace

void CampaignObjectivesProcessor::VisitMostControlledHex(MostControlledHexObjective* objective)
{
    if (player_ && player_->NationId() == CityLeader())
        result_ = CampaignWon;
    else
        result_ = ByYear(objective->year, CampaignOpen, CampaignLost, CampaignWon);
}

void CampaignObjectivesProcessor::VisitDefeatTribe(DefeatTribeObjective* objective)
{
    const bool gone = CitiesManager::Instance()->CitiesOf(objective->target).empty() &&
                      ArmiesManager::Instance()->ArmiesOf(objective->target).empty();
    // Elimination is tested before the year, so a nation wiped out in the very last year still
    // counts as a win.
    if (gone)
        result_ = CampaignWon;
    else
        result_ = container_->CurrentYear() == objective->year ? CampaignLost : CampaignOpen;
}

void CampaignObjectivesProcessor::VisitControlTerritory(ControlTerritoryObjective* objective)
{
    // An empty list asks for nothing and is met (the map files always list cities).
    const u32 count = static_cast<u32>(objective->cities.size());
    // Multiplying before the division keeps the fraction, and the result rounds down: 2 of 3
    // cities give 66, which misses a percentage of 67.
    const u32 share = count == 0 ? 100 : OwnedCount(objective->cities) * 100 / count;
    if (share >= objective->percentage)
        result_ = CampaignWon;
    else
        result_ = container_->CurrentYear() == container_->EndYear() ? CampaignLost : CampaignOpen;
}

void CampaignObjectivesProcessor::VisitContinuouslyControlCities(ContinuouslyControlCitiesObjective* objective)
{
    // Each visit counts as one round, so the objectives must be evaluated once per round. A single
    // missing city sets the streak back to 0.
    if (OwnedCount(objective->cities) == objective->cities.size())
        objective->streak = static_cast<u8>(objective->streak + 1);
    else
        objective->streak = 0;
    const u8 required = static_cast<u8>(objective->rounds);
    if (objective->streak >= required)
        result_ = CampaignWon;
    else
        result_ = static_cast<u8>(container_->TurnsLeft()) < required ? CampaignLost : CampaignOpen;
}

void CampaignObjectivesProcessor::VisitCityTaken(CityTakenObjective* objective)
{
    const City* city = CitiesManager::Instance()->FindCity(objective->city, NoNation);
    result_ = city && player_ && city->Owner() == player_->NationId() ? CampaignWon : CampaignOpen;
}

// The container.

CampaignObjectives::~CampaignObjectives() = default;

void CampaignObjectives::SetYears(u16 start, u16 end)
{
    // 100 to 150 counts up and 300 to 250 counts down, each with 50 turns between the two years.
    // Equal years leave no turns: the start is already the end year.
    countingUp_ = start < end;
    start_ = start;
    end_ = end;
    current_ = start;
}

u16 CampaignObjectives::ElapsedTurns() const
{
    // The operands swap with the direction so that the difference stays positive: counting down
    // from 300, the year 290 gives 10 turns.
    return static_cast<u16>(countingUp_ ? current_ - start_ : start_ - current_);
}

void CampaignObjectives::SetElapsedTurns(u16 turns)
{
    // The reverse of ElapsedTurns. It relies on the start and direction from SetYears, so it must
    // run after it.
    current_ = static_cast<u16>(countingUp_ ? start_ + turns : start_ - turns);
}

u16 CampaignObjectives::TurnsLeft() const
{
    return static_cast<u16>(countingUp_ ? end_ - current_ : current_ - end_);
}

bool CampaignObjectives::IsBefore(u16 a, u16 b) const
{
    return countingUp_ ? a < b : b < a;
}

void CampaignObjectives::SetObjectives(std::vector<std::unique_ptr<CampaignObjective>> objectives)
{
    objectives_.clear();
    // Empty entries are left out because the loops over the objectives call Accept without a null
    // test.
    for (std::unique_ptr<CampaignObjective>& objective : objectives)
        if (objective)
            objectives_.push_back(std::move(objective));
}

void CampaignObjectives::SetDefaultObjective()
{
    // The nations are collected at the moment of the call, so the human players must be registered
    // beforehand.
    NationSet humans;
    for (const Player* player : PlayersManager::Instance()->HumanPlayers())
        humans.insert(player->NationId());
    std::vector<std::unique_ptr<CampaignObjective>> objectives;
    objectives.push_back(
        std::make_unique<ConquerAllCitiesAndArmiesObjective>(humans, GameModeSettings::Instance()->HumanAlliance()));
    SetObjectives(std::move(objectives));
}

void CampaignObjectives::SetParameters(std::vector<std::unique_ptr<CampaignParameter>> parameters)
{
    parameters_ = std::move(parameters);
}

void CampaignObjectives::SetHexMap(HexMap* map)
{
    hexMap_ = map;
    parametersProcessor_ = std::make_unique<CampaignParametersProcessor>();
}

void CampaignObjectives::SetCurrentPlayer(Player* player)
{
    // The player is fixed in the processor, so a change of player needs a new one. The streaks
    // live in the objectives and survive the exchange.
    objectivesProcessor_ = std::make_unique<CampaignObjectivesProcessor>(this, player);
}

void CampaignObjectives::Preprocess()
{
    CampaignObjectivesPreprocessor preprocessor;
    for (const std::unique_ptr<CampaignObjective>& objective : objectives_)
        objective->Accept(&preprocessor);
}

void CampaignObjectives::RunTurnStep(NationId nation)
{
    for (TimedEntity* step : turnSteps_)
        step->OnTurn(nation);
}

void CampaignObjectives::RunParameters()
{
    if (!parametersProcessor_)
        return;
    for (const std::unique_ptr<CampaignParameter>& parameter : parameters_)
        parameter->Accept(parametersProcessor_.get());
}

u32 CampaignObjectives::Evaluate()
{
    if (!objectivesProcessor_)
        return CampaignOpen;
    // The objectives must all be won in the same evaluation; wins of earlier rounds are not
    // remembered. Won, won and open give 2 of 3, so the campaign goes on, while one loss ends the
    // judging at once.
    std::size_t won = 0;
    for (const std::unique_ptr<CampaignObjective>& objective : objectives_) {
        objective->Accept(objectivesProcessor_.get());
        const u32 result = objectivesProcessor_->Result();
        if (result == CampaignLost)
            return CampaignLost;
        won += result == CampaignWon ? 1 : 0;
    }
    if (won == objectives_.size())
        return CampaignWon;
    if (current_ != end_ || GameModeSettings::Instance()->EndlessPlay())
        return CampaignOpen;
    return CampaignTimeUp;
}

u32 CampaignObjectives::EndRound()
{
    RunParameters();
    // The judging reads the current year, so it must come before the calendar moves; otherwise an
    // objective for a given year would be judged a round early. The settings then receive the turn
    // count of the new year.
    const u32 result = Evaluate();
    current_ = static_cast<u16>(countingUp_ ? current_ + 1 : current_ - 1);
    GameModeSettings::Instance()->SetElapsedTurns(ElapsedTurns());
    return result;
}

// Elimination by a battle.

void CheckEliminationAfterBattle(NationId a, NationId b, ICampaignScreen* screen)
{
    const PlayersManager* players = PlayersManager::Instance();
    if (players->IsNationAlive(a) && players->IsNationAlive(b))
        return;
    // When neither nation is alive, a is treated as the dead one and b as the survivor.
    const NationId dead = players->IsNationAlive(a) ? b : a;
    const NationId survivor = dead == a ? b : a;
    if (dead == NoNation || !screen)
        return;
    const GameModeSettings* settings = GameModeSettings::Instance();
    const bool deadIsHuman = players->IsHumanNation(dead);
    const bool computersLive = players->CountLivingComputers() > 0;
    // Humans playing against each other can win singly: the death of a computer player ends the
    // campaign only when no computer lives and one human is left.
    if (settings->IsMultiplayer() && !settings->HumanAlliance()) {
        if (!deadIsHuman) {
            if (!computersLive && players->CountLivingHumans() == 1)
                screen->ShowCampaignEnd(true, survivor, false);
        } else if (computersLive) {
            screen->ShowCampaignEnd(false, dead, false);
        } else {
            screen->ShowCampaignEnd(true, survivor, false);
        }
        return;
    }
    // Here the loss of one human player ends the campaign for the whole side, while the death of a
    // computer player matters only if it was the last.
    if (deadIsHuman)
        screen->ShowCampaignEnd(false, dead, false);
    else if (!computersLive)
        screen->ShowCampaignEnd(true, survivor, false);
}
