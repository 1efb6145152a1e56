/*
 * Packs the player part of a saved game into a bit record and puts it back: army count, first and
 * last human, whose move it is, and for each player a treasury and two reveal codes. Serialize
 * gathers these from the managers into the public fields and then writes them. On loading,
 * Deserialize only fills the fields, Check tests them, and the Apply methods change the players.
 * Deserialize takes the number of entries from PlayersManager, so the players must exist before it
 * runs.
 */
#include "campaign/GameSaveParams.h"

#include "campaign/ArmiesManager.h"
#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"

#include <algorithm>

namespace {
// The head is 7 + 4 + 4 + 1 = 16 bits and each player adds 15 + 2 + 2 = 19.
constexpr u8 ArmyCountBits = 7;
constexpr u8 PlayerIndexBits = 4;
constexpr u8 FlagBits = 1;
constexpr u8 TreasuryBits = 15;
constexpr u8 RevealBits = 2;
constexpr u8 MaxArmyRecords = 84;

// The reveal code of one list: first human 1, last human 2 (looked at only with two humans).
template <class InList>
u8 RevealCode(const std::vector<Player*>& humans, InList&& inList)
{
    // The list of humans must not be empty, as front() has no defined result then; Serialize tests
    // this. With one human, front and back are the same player, so the second bit stays clear. Two
    // humans who both see the list give 3.
    u8 code = inList(humans.front()) ? GameSaveParams::RevealFirst : 0;
    if (humans.size() >= 2 && inList(humans.back()))
        code |= GameSaveParams::RevealLast;
    return code;
}

// The players a code names.
template <class Reveal>
void ApplyRevealCode(u8 code, Player* first, Player* last, Reveal&& reveal)
{
    if ((code & GameSaveParams::RevealFirst) && first)
        reveal(first);
    if ((code & GameSaveParams::RevealLast) && last)
        reveal(last);
}
} // namespace

GameSaveParams::GameSaveParams(u8 currentPlayerIndex) : currentPlayer_(currentPlayerIndex) {}

const u8* GameSaveParams::Serialize(u16& size)
{
    size = RecordSize;
    Allocate(RecordSize);
    const PlayersManager* manager = PlayersManager::Instance();
    const std::vector<Player*>& humans = manager->HumanPlayers();
    armyCount = static_cast<u8>(ArmiesManager::Instance()->AllArmies().size());
    // Without humans both indices are 0, the same as when player 0 is the only one.
    firstHuman = humans.empty() ? 0 : humans.front()->Index();
    lastHuman = humans.empty() ? 0 : humans.back()->Index();
    firstHumanMoves = currentPlayer_ == firstHuman;
    // Emptied first, so that a second call does not append to the entries of the first.
    players.clear();
    for (const Player* player : manager->AllPlayers()) {
        PlayerEntry entry;
        // Fifteen bits hold at most 32767, so a treasury is capped before it is written.
        entry.treasury = std::min(player->Treasury(), MaxTreasury);
        if (!humans.empty()) {
            entry.cityReveal = RevealCode(humans, [player](const Player* h) { return player->InCityRevealList(h); });
            entry.armyReveal = RevealCode(humans, [player](const Player* h) { return player->InArmyRevealList(h); });
        }
        players.push_back(entry);
    }
    WriteBits(armyCount, ArmyCountBits);
    WriteBits(firstHuman, PlayerIndexBits);
    WriteBits(lastHuman, PlayerIndexBits);
    WriteBits(firstHumanMoves ? 1 : 0, FlagBits);
    for (const PlayerEntry& entry : players) {
        WriteBits(entry.treasury, TreasuryBits);
        WriteBits(entry.cityReveal, RevealBits);
        WriteBits(entry.armyReveal, RevealBits);
    }
    return Buffer().data();
}

bool GameSaveParams::Deserialize(std::vector<u8> image)
{
    // Refused before anything is assigned, so the fields keep their values. A longer image is
    // accepted and its extra bytes are ignored.
    if (image.size() < RecordSize)
        return false;
    Attach(std::move(image));
    armyCount = static_cast<u8>(ReadBits(ArmyCountBits));
    firstHuman = static_cast<u8>(ReadBits(PlayerIndexBits));
    lastHuman = static_cast<u8>(ReadBits(PlayerIndexBits));
    firstHumanMoves = ReadBits(FlagBits) == 1;
    // The record does not store its player count. A count different from the one at saving would
    // give too many or too few entries.
    players.assign(std::min<u8>(PlayersManager::Instance()->PlayerCount(), MaxPlayers), PlayerEntry{});
    for (PlayerEntry& entry : players) {
        entry.treasury = static_cast<u16>(ReadBits(TreasuryBits));
        entry.cityReveal = static_cast<u8>(ReadBits(RevealBits));
        entry.armyReveal = static_cast<u8>(ReadBits(RevealBits));
    }
    return !StreamFailed();
}

// Seven bits can give an army count up to 127 and four bits an index up to 15, so values that read
// without failure can still be out of range. An empty result means that all three passed.
std::string GameSaveParams::Check() const
{
    const u8 count = PlayersManager::Instance()->PlayerCount();
    if (armyCount > MaxArmyRecords)
        return "army count " + std::to_string(armyCount) + " is above " + std::to_string(MaxArmyRecords);
    if (firstHuman >= count)
        return "first human " + std::to_string(firstHuman) + " names no player";
    if (lastHuman >= count)
        return "last human " + std::to_string(lastHuman) + " names no player";
    return {};
}

u8 GameSaveParams::HumanCount() const
{
    // The condition groups as (different indices and multiplayer) ? 2 : 1, so the result is never
    // 0, even for a record saved without humans.
    return firstHuman != lastHuman && GameModeSettings::Instance()->IsMultiplayer() ? 2 : 1;
}

void GameSaveParams::ApplyReveals() const
{
    // Run Check first: the indices are used here as read. A reveal is only ever added; a clear bit
    // does not withdraw one a player already has.
    const PlayersManager* manager = PlayersManager::Instance();
    Player* first = manager->PlayerAt(firstHuman);
    Player* last = manager->PlayerAt(lastHuman);
    for (std::size_t i = 0; i < players.size(); ++i) {
        Player* player = manager->PlayerAt(static_cast<u8>(i));
        ApplyRevealCode(players[i].cityReveal, first, last, [player](Player* h) { player->RevealCitiesTo(h); });
        ApplyRevealCode(players[i].armyReveal, first, last, [player](Player* h) { player->RevealArmiesTo(h); });
    }
}

void GameSaveParams::ApplyTreasuries() const
{
    const PlayersManager* manager = PlayersManager::Instance();
    // Entries match players by position, in the order in which Serialize walked AllPlayers.
    for (std::size_t i = 0; i < players.size(); ++i)
        manager->PlayerAt(static_cast<u8>(i))->SetTreasury(players[i].treasury);
}
