/*
 * Looks up one nation's cities, armies, treasury and score in the cities and armies managers on
 * every call, keyed by the nation id, so the player holds no copy that could go stale. What it
 * does keep is two strength figures, two reveal lists and the callback of its list row. The
 * strength figures are caches that change only when a strength method runs, so they must be
 * brought up to date after the armies change. The row methods build a row from the nation's name
 * and pass it to a scene or a layer.
 */
#include "campaign/Player.h"

#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "shell/GameTexts.h"

#include <algorithm>
#include <array>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;

namespace {
constexpr u8 ColourAlpha = 127;
constexpr std::array<Ostrel::Colour, 16> PlayerColours = {{
    {56, 101, 182, ColourAlpha},
    {226, 71, 71, ColourAlpha},
    {207, 182, 1, ColourAlpha},
    {86, 253, 77, ColourAlpha},
    {45, 132, 49, ColourAlpha},
    {125, 115, 1, ColourAlpha},
    {116, 94, 73, ColourAlpha},
    {194, 83, 1, ColourAlpha},
    {1, 155, 150, ColourAlpha},
    {97, 97, 97, ColourAlpha},
    {61, 61, 61, ColourAlpha},
    {175, 84, 44, ColourAlpha},
    {121, 66, 32, ColourAlpha},
    {95, 56, 134, ColourAlpha},
    {2, 144, 120, ColourAlpha},
    {77, 114, 70, ColourAlpha},
}};

bool Holds(const std::vector<Player*>& list, const Player* player)
{
    return std::find(list.begin(), list.end(), player) != list.end();
}

// The nation's name; empty without texts.
const char16_t* NationNameText(NationId nation)
{
    // A nation the texts have no name for ends up as the same empty string, so the row never gets
    // a null pointer.
    const char16_t* name = GameTexts::Exists() ? GameTexts::Instance()->NationName(nation) : nullptr;
    return name ? name : u"";
}

// Ignores null and a player already listed, so callers can pass a failed lookup or repeat a call.
// The order of first adding is kept.
void AddOnce(std::vector<Player*>& list, Player* player)
{
    if (player && !Holds(list, player))
        list.push_back(player);
}
} // namespace

Player::Player(PlayerIndex index, ::NationId nation) : index_(index), nation_(nation) {}

Player::~Player() = default;

const std::vector<City*>& Player::Cities() const
{
    return CitiesManager::Instance()->CitiesOf(nation_);
}

const std::vector<Army*>& Player::Armies() const
{
    return ArmiesManager::Instance()->ArmiesOf(nation_);
}

u16 Player::Treasury() const
{
    // A nation without a record reads as zero gold, and SetTreasury drops the amount in that case.
    // The record's treasury cap is not applied by either method.
    const PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(nation_);
    return record ? record->treasury : 0;
}

void Player::SetTreasury(u16 gold)
{
    if (PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(nation_))
        record->treasury = gold;
}

u32 Player::Score() const
{
    return CitiesManager::Instance()->Score(nation_);
}

// --- Reveals -------------------------------------------------------------------------------

bool Player::InCityRevealList(const Player* other) const
{
    return Holds(cityRevealList_, other);
}

bool Player::InArmyRevealList(const Player* other) const
{
    return Holds(armyRevealList_, other);
}

void Player::RevealCitiesTo(Player* other)
{
    AddOnce(cityRevealList_, other);
}

void Player::RevealArmiesTo(Player* other)
{
    AddOnce(armyRevealList_, other);
}

bool Player::CitiesRevealedTo(Player* other) const
{
    // Being in the list settles it without asking the manager. Otherwise the answer is worked out
    // from what is hidden now, so it can change between calls while the list entry stays.
    return InCityRevealList(other) || !CitiesManager::Instance()->HasCityHiddenFrom(nation_, other);
}

bool Player::ArmiesRevealedTo(Player* other) const
{
    return InArmyRevealList(other) || !ArmiesManager::Instance()->HasArmyUnknownTo(nation_, other);
}

// --- Strength ------------------------------------------------------------------------------

void Player::NoteArmyStrength(Army* army)
{
    if (army->IsGarrison())
        return;
    // A rating of exactly zero is taken as not yet computed. Any other value is used as it stands,
    // even if the army has changed since.
    if (army->CurrentRating() == 0.0f)
        army->ComputeStrengthRatings();
    strongestArmy_ = std::max(strongestArmy_, army->CurrentRating());
}

void Player::RecomputeStrongestArmy()
{
    // The old maximum is not reset first: with 40 stored and armies now rated 25 and 30, the
    // result stays 40.
    for (Army* army : Armies()) {
        army->ComputeStrengthRatings();
        strongestArmy_ = std::max(strongestArmy_, army->CurrentRating());
    }
    // Garrisons do not compete for the strongest army. Their ratings are refreshed here because
    // RecomputeStrength adds them up without computing them.
    for (City* city : Cities())
        city->Garrison()->ComputeStrengthRatings();
}

void Player::RecomputeStrength()
{
    // The total starts again from zero and so can fall, unlike the strongest army, which the same
    // loop can only raise.
    militaryStrength_ = 0.0f;
    for (Army* army : Armies()) {
        if (army->CurrentRating() == 0.0f)
            army->ComputeStrengthRatings();
        militaryStrength_ += army->CurrentRating();
        strongestArmy_ = std::max(strongestArmy_, army->CurrentRating());
    }
    for (City* city : Cities())
        militaryStrength_ += city->Garrison()->CurrentRating();
}

void Player::NeighbourPlayers(std::vector<Player*>& out, HexMap* map) const
{
    out.clear();
    out.reserve(16);
    CitiesManager* cities = CitiesManager::Instance();
    PlayersManager* players = PlayersManager::Instance();
    std::vector<HexCoord> around;
    // A border runs where a hex of one of this player's territories touches a hex of another
    // owner's territory: the owners of those other hexes are the neighbours.
    for (const City* mine : Cities()) {
        // The whole map is scanned once per city, so the cost grows with cities times hexes.
        for (u8 column = 0; column < map->Width(); ++column) {
            for (u8 row = 0; row < map->Height(); ++row) {
                const CampaignNode* node = map->HexAt(column, row);
                if (!node || node->territory != mine->id)
                    continue;
                map->NeighbourCoords(around, node->coord);
                for (const HexCoord& hex : around) {
                    // Territory without a city gives null and is passed over, so unowned land
                    // makes no neighbour.
                    const City* other = cities->CityById(map->HexAtCoord(hex)->territory);
                    // For a player with index 2, surrounding hexes owned by 2, 5 and 5 add player
                    // 5 once. An owner index outside the players list gives null, which AddOnce
                    // ignores.
                    if (other && other->OwnerIndex() != index_)
                        AddOnce(out, players->PlayerAt(static_cast<u8>(other->OwnerIndex())));
                }
            }
        }
    }
}

// --- List row ------------------------------------------------------------------------------

void Player::AttachToScene(const RefPtr<Scene2D>& scene, u32, UiCallback callback)
{
    callback_ = std::move(callback);
    MakeRowGraphics(NationNameText(nation_));
    AddRowTo(scene);
}

void Player::AttachToLayer(u8 layer, u32, UiCallback callback)
{
    callback_ = std::move(callback);
    MakeRowGraphics(NationNameText(nation_));
    AddRowToLayer(layer);
}

void Player::DetachFromScene(const RefPtr<Scene2D>& scene)
{
    RemoveRowFrom(scene);
}

void Player::DetachFromLayer(u8 layer)
{
    RemoveRowFromLayer(layer);
}

void Player::UpdatePosition()
{
    PlaceRow();
}

void Player::SetVisible(bool on)
{
    // The list item's own flag and the row's graphics are separate, so both have to be switched
    // together.
    ListItem::SetVisible(on);
    ShowRow(on);
}

void Player::OnSelected()
{
    // A row attached without a callback can still be selected; nothing happens then.
    if (callback_)
        callback_();
}

// --- Free functions ------------------------------------------------------------------------

bool IsPlayerAlive(const Player* player)
{
    return !player->Cities().empty() || !player->Armies().empty();
}

bool HasCitiesButNoArmies(const Player* player)
{
    return !player->Cities().empty() && player->Armies().empty();
}

Ostrel::Colour PlayerColour(u8 index)
{
    return index < PlayerColours.size() ? PlayerColours[index] : Ostrel::Colour{255, 255, 255, 255};
}
