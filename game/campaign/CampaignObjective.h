#pragma once
// What decides a campaign: the objectives read from the campaign map and the parameters it
// carries. Both are judged through visitors, so the container never asks an objective for its
// kind.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "core/Types.h"

#include <set>
#include <vector>

class CampaignObjectiveVisitor;
class CampaignParameterVisitor;
class ConquerAllCitiesAndArmiesObjective;
class FixedArmySurviveObjective;
class SurviveObjective;
class MostControlledHexObjective;
class DefeatTribeObjective;
class ControlTerritoryObjective;
class ContinuouslyControlCitiesObjective;
class CityTakenObjective;

using NationSet = std::set<NationId>;

class CampaignObjective {
public:
    virtual ~CampaignObjective() = default;
    virtual void Accept(CampaignObjectiveVisitor* visitor) = 0;
    // Writes the one-line description (terminated, cut to capacity code units).
    virtual void Describe(char16_t* buffer, u32 capacity) const = 0;
    virtual bool IsCityKind() const { return false; }
    virtual bool IsContinuousKind() const { return false; }
};

class CampaignObjectiveVisitor {
public:
    virtual ~CampaignObjectiveVisitor() = default;
    virtual void VisitConquerAll(ConquerAllCitiesAndArmiesObjective* objective) = 0;
    virtual void VisitFixedArmySurvive(FixedArmySurviveObjective* objective) = 0;
    virtual void VisitSurvive(SurviveObjective* objective) = 0;
    virtual void VisitMostControlledHex(MostControlledHexObjective* objective) = 0;
    virtual void VisitDefeatTribe(DefeatTribeObjective* objective) = 0;
    virtual void VisitControlTerritory(ControlTerritoryObjective* objective) = 0;
    virtual void VisitContinuouslyControlCities(ContinuouslyControlCitiesObjective* objective) = 0;
    virtual void VisitCityTaken(CityTakenObjective* objective) = 0;
};

// Won when one human player (any, with the human alliance) outlives every computer player.
class ConquerAllCitiesAndArmiesObjective : public CampaignObjective {
public:
    ConquerAllCitiesAndArmiesObjective(NationSet nations, bool humanAlliance)
        : nations(std::move(nations)), humanAlliance(humanAlliance)
    {
    }
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitConquerAll(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    NationSet nations;
    bool humanAlliance;
};

// Lost when the nation's army is gone; won once it is the only army and no army waits to appear.
class FixedArmySurviveObjective : public CampaignObjective {
public:
    explicit FixedArmySurviveObjective(NationId nation) : nation(nation) {}
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitFixedArmySurvive(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    NationId nation;
};

// Keep a city until the year.
class SurviveObjective : public CampaignObjective {
public:
    explicit SurviveObjective(u16 year) : year(year) {}
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitSurvive(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    u16 year;
};

// Own the most cities in the year.
class MostControlledHexObjective : public CampaignObjective {
public:
    explicit MostControlledHexObjective(u16 year) : year(year) {}
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitMostControlledHex(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    u16 year;
};

// Leave the target nation without cities and field armies by the year.
class DefeatTribeObjective : public CampaignObjective {
public:
    DefeatTribeObjective(u16 year, NationId target) : year(year), target(target) {}
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitDefeatTribe(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    u16 year;
    NationId target;
};

// Own at least the percentage of the listed cities.
class ControlTerritoryObjective : public CampaignObjective {
public:
    ControlTerritoryObjective(u16 percentage, std::vector<HexCoord> cities)
        : percentage(percentage), cities(std::move(cities))
    {
    }
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitControlTerritory(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    u16 percentage;
    std::vector<HexCoord> cities;
};

// Own all the listed cities for the required rounds in a row.
class ContinuouslyControlCitiesObjective : public CampaignObjective {
public:
    ContinuouslyControlCitiesObjective(u16 rounds, std::vector<HexCoord> cities)
        : rounds(rounds), cities(std::move(cities))
    {
    }
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitContinuouslyControlCities(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    bool IsContinuousKind() const override { return true; }
    u16 rounds;
    std::vector<HexCoord> cities;
    u16 streak = 0; // rounds in a row so far; not saved
};

// Own the city on the hex.
class CityTakenObjective : public CampaignObjective {
public:
    explicit CityTakenObjective(HexCoord city) : city(city) {}
    void Accept(CampaignObjectiveVisitor* visitor) override { visitor->VisitCityTaken(this); }
    void Describe(char16_t* buffer, u32 capacity) const override;
    bool IsCityKind() const override { return true; }
    HexCoord city;
};

// Parameters: values the campaign map carries for its scripted events. Nothing in play reads
// them yet; they are kept so that the map's contents survive whole.
class CityConqueredParam;
class WageWarParam;
class ArmyAppearanceParam;

class CampaignParameterVisitor {
public:
    virtual ~CampaignParameterVisitor() = default;
    virtual void VisitCityConquered(CityConqueredParam* parameter) = 0;
    virtual void VisitWageWar(WageWarParam* parameter) = 0;
    virtual void VisitArmyAppearance(ArmyAppearanceParam* parameter) = 0;
};

class CampaignParameter {
public:
    virtual ~CampaignParameter() = default;
    virtual void Accept(CampaignParameterVisitor* visitor) = 0;
};

class CityConqueredParam : public CampaignParameter {
public:
    CityConqueredParam(u16 value, u8 nation, HexCoord city) : value(value), nation(nation), city(city) {}
    void Accept(CampaignParameterVisitor* visitor) override { visitor->VisitCityConquered(this); }
    u16 value;
    u8 nation;
    HexCoord city;
};

class WageWarParam : public CampaignParameter {
public:
    WageWarParam(u16 value, u8 a, u8 b) : value(value), a(a), b(b) {}
    void Accept(CampaignParameterVisitor* visitor) override { visitor->VisitWageWar(this); }
    u16 value;
    u8 a, b;
};

class ArmyAppearanceParam : public CampaignParameter {
public:
    ArmyAppearanceParam(u16 value, u8 a, u8 b) : value(value), a(a), b(b) {}
    void Accept(CampaignParameterVisitor* visitor) override { visitor->VisitArmyAppearance(this); }
    u16 value;
    u8 a, b;
};
