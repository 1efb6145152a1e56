#pragma once
// The campaign's calendar (one year per round, counting up or down), its objectives and
// parameters, and the per-turn steps run when a player ends a turn. At the end of each round it
// judges the objectives for the human player who opens the round.
#include "campaign/CampaignObjective.h"
#include "campaign/ICampaignScreen.h"
#include "campaign/TimedEntity.h"

#include <memory>
#include <vector>

class CampaignObjectives;
class HexMap;
class Player;

// Results of Evaluate and EndRound.
enum CampaignResult : u32 { CampaignOpen = 0, CampaignWon = 1, CampaignLost = 2, CampaignTimeUp = 3 };

// Judges every objective for one player: Result() after each Accept.
class CampaignObjectivesProcessor : public CampaignObjectiveVisitor {
public:
    CampaignObjectivesProcessor(CampaignObjectives* container, Player* player) : container_(container), player_(player) {}
    u32 Result() const { return result_; }

    void VisitConquerAll(ConquerAllCitiesAndArmiesObjective* objective) override;
    void VisitFixedArmySurvive(FixedArmySurviveObjective* objective) override;
    void VisitSurvive(SurviveObjective* objective) override;
    void VisitMostControlledHex(MostControlledHexObjective* objective) override;
    void VisitDefeatTribe(DefeatTribeObjective* objective) override;
    void VisitControlTerritory(ControlTerritoryObjective* objective) override;
    void VisitContinuouslyControlCities(ContinuouslyControlCitiesObjective* objective) override;
    void VisitCityTaken(CityTakenObjective* objective) override;

private:
    // Won before, in or after the year as the calendar runs.
    u32 ByYear(u16 year, u32 before, u32 in, u32 after) const;
    // How many of the listed cities the judged player owns.
    u32 OwnedCount(const std::vector<HexCoord>& cities) const;

    CampaignObjectives* container_;
    Player* player_;
    u32 result_ = CampaignOpen;
};

// Looks at every objective once the campaign is loaded; nothing needs it yet.
class CampaignObjectivesPreprocessor : public CampaignObjectiveVisitor {
public:
    void VisitConquerAll(ConquerAllCitiesAndArmiesObjective*) override {}
    void VisitFixedArmySurvive(FixedArmySurviveObjective*) override {}
    void VisitSurvive(SurviveObjective*) override {}
    void VisitMostControlledHex(MostControlledHexObjective*) override {}
    void VisitDefeatTribe(DefeatTribeObjective*) override {}
    void VisitControlTerritory(ControlTerritoryObjective*) override {}
    void VisitContinuouslyControlCities(ContinuouslyControlCitiesObjective*) override {}
    void VisitCityTaken(CityTakenObjective*) override {}
};

// Parameters have no effect on play.
class CampaignParametersProcessor : public CampaignParameterVisitor {
public:
    void VisitCityConquered(CityConqueredParam*) override {}
    void VisitWageWar(WageWarParam*) override {}
    void VisitArmyAppearance(ArmyAppearanceParam*) override {}
};

class CampaignObjectives {
public:
    CampaignObjectives() = default;
    ~CampaignObjectives();
    CampaignObjectives(const CampaignObjectives&) = delete;
    CampaignObjectives& operator=(const CampaignObjectives&) = delete;

    // Calendar.
    void SetYears(u16 start, u16 end);
    u16 StartYear() const { return start_; }
    u16 EndYear() const { return end_; }
    u16 CurrentYear() const { return current_; }
    bool CountingUp() const { return countingUp_; }
    u16 ElapsedTurns() const;
    void SetElapsedTurns(u16 turns);
    u16 TurnsLeft() const;
    // a comes before b in the calendar's direction.
    bool IsBefore(u16 a, u16 b) const;

    // Contents.
    // Deletes the objectives, then takes each listed one (a second copy of one is dropped).
    void SetObjectives(std::vector<std::unique_ptr<CampaignObjective>> objectives);
    // One conquer-all objective for the human players (endless play).
    void SetDefaultObjective();
    void SetParameters(std::vector<std::unique_ptr<CampaignParameter>> parameters);
    void DeleteParameters() { parameters_.clear(); }
    void ClearObjectives() { objectives_.clear(); }
    const std::vector<std::unique_ptr<CampaignObjective>>& Objectives() const { return objectives_; }
    const std::vector<std::unique_ptr<CampaignParameter>>& Parameters() const { return parameters_; }
    void SetHexMap(HexMap* map);
    HexMap* GetHexMap() const { return hexMap_; }
    // The human player whose turn begins: the one the objectives are judged for.
    void SetCurrentPlayer(Player* player);
    void Preprocess();
    void AddTurnStep(TimedEntity* step) { turnSteps_.push_back(step); }

    // Turn flow.
    // Every turn step in order for the nation whose turn ends.
    void RunTurnStep(NationId nation);
    void RunParameters();
    u32 Evaluate();
    // The end of a round: judge it, then move the calendar one year.
    u32 EndRound();

private:
    std::unique_ptr<CampaignParametersProcessor> parametersProcessor_;
    std::unique_ptr<CampaignObjectivesProcessor> objectivesProcessor_;
    bool countingUp_ = true;
    u16 start_ = 0;
    u16 end_ = 0;
    u16 current_ = 0;
    HexMap* hexMap_ = nullptr;
    std::vector<TimedEntity*> turnSteps_;
    std::vector<std::unique_ptr<CampaignParameter>> parameters_;
    std::vector<std::unique_ptr<CampaignObjective>> objectives_;
};

// After a battle between two nations: ends the campaign when it eliminated a player that
// decides it.
void CheckEliminationAfterBattle(NationId a, NationId b, ICampaignScreen* screen);
