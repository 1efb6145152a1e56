/*
 * Turns each campaign objective into its line of text for the player. Each Describe picks a code,
 * gathers the values that code's text takes and passes both to Write, which lets GameTexts format
 * them into the caller's buffer. City names and counts are looked up in the managers at the moment
 * of the call, so the same objective can read differently as cities change hands.
 */
#include "campaign/CampaignObjective.h"

#include "campaign/CampaignManagers.h"
#include "core/WideString.h"
#include "shell/GameTexts.h"

#include <algorithm>

namespace {

// Describe codes: the group 16 text of each kind.
enum DescribeCode : u8 {
    SurviveText = 0,
    HoldCitiesText = 1,
    DefeatTribeText = 2,
    MostCitiesText = 3,
    ControlTerritoryText = 4,
    CityTakenText = 5,
    FixedArmyText = 6,
    ConquerAllText = 7,
};

// Names are shown at most this long.
constexpr std::size_t NameLimit = 80;

std::u16string Widened(const std::string& text)
{
    std::u16string wide;
    // Text that fails to convert becomes an empty name, so half-converted characters are not
    // shown.
    if (!Ostrel::Utf8ToWideString(text.c_str(), wide))
        wide.clear();
    return wide;
}

std::u16string CityName(HexCoord hex)
{
    // NoNation makes the search cover the cities of all nations, so the name is found whoever owns
    // the city now.
    const City* city = CitiesManager::Instance()->FindCity(hex, NoNation);
    return city ? Widened(city->Name()) : std::u16string();
}

// The listed cities' names joined by ", ", cut to the name limit.
std::u16string JoinedCityNames(const std::vector<HexCoord>& cities)
{
    std::u16string joined;
    for (const HexCoord& hex : cities) {
        if (!joined.empty())
            joined += u", ";
        joined += CityName(hex);
    }
    // The limit counts UTF-16 code units, separators included, so a long list can end in the
    // middle of a name.
    return joined.substr(0, NameLimit);
}

template <class... Args>
void Write(char16_t* buffer, u32 capacity, u8 code, const Args&... args)
{
    if (!buffer || capacity == 0)
        return;
    const GameTexts* texts = GameTexts::Instance();
    texts->FormatObjective(buffer, capacity, code, args...);
}

// The cities of the first human player and the most cities of a living computer player.
void CityCounts(i32& human, i32& rival)
{
    const PlayersManager* players = PlayersManager::Instance();
    const CitiesManager* cities = CitiesManager::Instance();
    human = 0;
    rival = 0;
    // Without a human player the count stays 0; front() must not be called on an empty list.
    if (!players->HumanPlayers().empty())
        human = static_cast<i32>(cities->CitiesOf(players->HumanPlayers().front()->NationId()).size());
    for (const Player* computer : players->ComputerPlayers())
        if (IsPlayerAlive(computer))
            rival = std::max(rival, static_cast<i32>(cities->CitiesOf(computer->NationId()).size()));
}

} // namespace

void ConquerAllCitiesAndArmiesObjective::Describe(char16_t* buffer, u32 capacity) const
{
    Write(buffer, capacity, ConquerAllText);
}

void FixedArmySurviveObjective::Describe(char16_t* buffer, u32 capacity) const
{
    Write(buffer, capacity, FixedArmyText);
}

void SurviveObjective::Describe(char16_t* buffer, u32 capacity) const
{
    Write(buffer, capacity, SurviveText, year);
}

void MostControlledHexObjective::Describe(char16_t* buffer, u32 capacity) const
{
    i32 human = 0;
    i32 rival = 0;
    CityCounts(human, rival);
    Write(buffer, capacity, MostCitiesText, year, human, rival);
}

void DefeatTribeObjective::Describe(char16_t* buffer, u32 capacity) const
{
    // A nation without a name text is written as an empty string, so the formatter gets no null
    // pointer.
    const char16_t* name = GameTexts::Instance()->NationName(target);
    Write(buffer, capacity, DefeatTribeText, name ? name : u"", year);
}

void ControlTerritoryObjective::Describe(char16_t* buffer, u32 capacity) const
{
    Write(buffer, capacity, ControlTerritoryText, percentage, JoinedCityNames(cities));
}

void ContinuouslyControlCitiesObjective::Describe(char16_t* buffer, u32 capacity) const
{
    Write(buffer, capacity, HoldCitiesText, JoinedCityNames(cities), rounds);
}

void CityTakenObjective::Describe(char16_t* buffer, u32 capacity) const
{
    Write(buffer, capacity, CityTakenText, CityName(city).substr(0, NameLimit));
}
