#pragma once
// The first 60 bytes of a slot file: the description of the game it holds (what settings.sav
// lists for the slot: campaign, game mode, the per-game options with the elapsed turns, time and
// actions left and endless play, the nation choices, the difficulty) with the number of the save,
// and the CRC-32 of the whole file. A slot file is thus a whole game on its own: it is continued
// with its own options whatever settings.sav says, and settings.sav's list can be mended from it.
// Slot files written before the stamp have these bytes at 0 and are read as before.
#include "campaign/GameModeSettings.h"
#include "core/Types.h"

#include <span>
#include <string>

namespace SlotStamp {

constexpr std::size_t Size = 60;

// Writes the description and its save serial into the image's first bytes, then seals it.
void Write(std::span<u8> image, const GameModeSettings::SlotDescription& slot);
// Puts the CRC-32 of the rest of the image into bytes 56 to 59.
void Seal(std::span<u8> image);

struct Reading {
    enum Kind : u8 {
        Unstamped, // the 60 bytes are 0: a slot file of an older game
        Sound,     // slot holds the description
        Damaged    // problem says why
    };
    Kind kind = Unstamped;
    GameModeSettings::SlotDescription slot;
    std::string problem;
};
// Reads the stamp of a whole slot image (of the slot file's size).
Reading Read(std::span<const u8> image);

} // namespace SlotStamp
