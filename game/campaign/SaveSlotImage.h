#pragma once
// The 2,886-byte image of a save slot: the records of the save header, every city, every army,
// every computer player and the computer players' manager at fixed places, every other byte 0.
// Building it never writes past a record's room; reading it checks the whole image against the
// campaign freshly built from its map before it changes anything.
#include "core/Types.h"

#include <span>
#include <string>
#include <vector>

class GameSaveParams;
class HexMap;
class ICampaignScreen;
struct HexCoord;

namespace SaveSlotLayout {
constexpr std::size_t Size = 2886;
constexpr std::size_t Header = 60;
constexpr std::size_t Cities = 100;
constexpr std::size_t MaxCities = 28;
constexpr std::size_t Armies = 744;
constexpr std::size_t MaxArmies = 84;
constexpr std::size_t ComputerPlayers = 1920;
constexpr std::size_t ComputerPlayersEnd = 2390;
constexpr std::size_t Manager = 2390;
} // namespace SaveSlotLayout

class SaveSlotImage {
public:
    // The image of the running campaign, with currentPlayerIndex the player whose turn it is.
    // False, with the reason in error, when the campaign holds more than a slot has room for.
    static bool Build(u8 currentPlayerIndex, std::vector<u8>& image, std::string& error);

    // Over an image of exactly Size bytes, for the campaign built from its map (players, cities
    // and armies of the map file, no human player yet).
    explicit SaveSlotImage(std::span<const u8> image) : image_(image) {}
    // The first thing the campaign on this map cannot take, as "<record>: <field> <value> ...";
    // empty when the image is sound. Applying relies on it.
    std::string Check(const HexMap& map) const;
    // The header, cities and armies: the humans and who moves through the screen, reveals, cities,
    // treasuries, then the armies in place of the map file's.
    void ApplyFirstPhase(ICampaignScreen& screen) const;
    // The computer players and their manager, once their campaign set-up has run.
    void ApplySecondPhase() const;

private:
    std::span<const u8> CityBytes(std::size_t i) const;
    std::span<const u8> ArmyBytes(std::size_t i) const;
    std::string CheckCities(const GameSaveParams& header) const;
    std::string CheckArmies(const GameSaveParams& header, const HexMap& map) const;
    // Empty when a human of the header holds a city or a field army.
    std::string CheckHumansPlay(const GameSaveParams& header) const;
    // Empty when a field army may stand on the hex.
    static std::string CheckArmyHex(const HexCoord& hex, const HexMap& map);
    // Where the computer players' records end once the slot's humans are human.
    struct SlotComputer {
        u8 index = 0;
        std::vector<u8> cities; // ids of the cities the slot gives it
    };
    std::vector<SlotComputer> SlotComputers(const GameSaveParams& header) const;
    std::size_t ComputerRecordsEnd(const GameSaveParams& header) const;
    std::string CheckComputerPlayers(const GameSaveParams& header) const;
    std::string CheckUnusedBytes(const GameSaveParams& header) const;
    std::string CheckManager() const;

    std::span<const u8> image_;
};
