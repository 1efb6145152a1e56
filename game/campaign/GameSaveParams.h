#pragma once
// The save header of a slot file (40 bytes): how many army records follow, which players are
// human and which of them moves, and per player its treasury and what it reveals of its cities
// and armies to the human players. Reading only takes the fields in: the save loader checks them
// against the campaign, and applies the reveals and, once the cities are loaded, the treasuries.
#include "campaign/CampaignIds.h"
#include "campaign/Serializable.h"

#include <string>
#include <vector>

class GameSaveParams : public Serializable {
public:
    static constexpr u16 RecordSize = 40;
    static constexpr u8 MaxPlayers = 16;
    // The widest treasury the header holds (15 bits); a larger one is saved as this.
    static constexpr u16 MaxTreasury = 32767;
    // What a reader passes as the player to move.
    static constexpr u8 Reading = 99;
    // Reveal codes: to the first human, to the last human.
    static constexpr u8 RevealFirst = 1;
    static constexpr u8 RevealLast = 2;

    struct PlayerEntry {
        u16 treasury = 0;
        u8 cityReveal = 0;
        u8 armyReveal = 0;
        bool operator==(const PlayerEntry&) const = default;
    };

    // currentPlayerIndex: when saving, the player whose turn it is.
    explicit GameSaveParams(u8 currentPlayerIndex);

    // From the running campaign: the armies manager's armies, the human players and every player.
    const u8* Serialize(u16& size) override;
    // Takes the fields in for the players of the campaign; false for a short record.
    bool Deserialize(std::vector<u8> image) override;
    u16 SerializedSize() const override { return RecordSize; }

    // What the header says that the campaign cannot take, as "<field> <value> ..."; empty when
    // sound.
    std::string Check() const;
    // The players the slot makes human: the first, and the last in a game of two humans.
    u8 HumanCount() const;
    // Reveals the players' cities and armies to the human players as recorded.
    void ApplyReveals() const;
    void ApplyTreasuries() const;

    u8 armyCount = 0;
    u8 firstHuman = 0;
    u8 lastHuman = 0;
    bool firstHumanMoves = false;
    std::vector<PlayerEntry> players; // by player index

private:
    u8 currentPlayer_;
};
