/*
 * Keeps the live game options beside six slot descriptions and packs them into one bit record of
 * fixed length. The Store methods copy live values into the current slot, LoadSlotOptions copies
 * the options back, and Serialize writes the slots, not the live per-game options, so an option
 * changed after StoreSlotOptions is absent from the record. Deserialize tests the check, the magic
 * and the ranges, in that order, before it takes over any value. Writers and readers mirror each
 * other field by field with the widths below, so a change of order or width must be made on both
 * sides.
 */
#include "campaign/GameModeSettings.h"

#include "files/Checksum.h"
#include "shell/TutorialHints.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Field widths of the settings record, in bits.
namespace Width {
constexpr u8 Magic = 18;
// Five bits hold 0 to 31, so NoCampaign (31) is the largest id that fits.
constexpr u8 CampaignId = 5;
constexpr u8 GameMode = 2;
constexpr u8 Flag = 1;
constexpr u8 Actions = 3;
// Eight bits reach 255 s, the battle limit's seven reach 127 s and the nine of the elapsed turns
// 511.
constexpr u8 TurnTimeLimit = 8;
constexpr u8 BattleTimeLimit = 7;
constexpr u8 TurnTimeLeft = 8;
constexpr u8 ElapsedTurns = 9;
constexpr u8 NationChoice = 3;
constexpr u8 Difficulty = 2;
constexpr u8 MovesDisplay = 2;
constexpr u8 SaveSerial = 8;
constexpr u8 Crc = 32;
} // namespace Width

// The record's check (bits 446 to 479): a mark bit, a 0 bit, then the CRC-32 of bytes 0 to 55.
// Records written before the check have every bit from 398 on at 0 and are read unchecked.
constexpr std::size_t CheckedBytes = 56;
constexpr std::size_t SpareFrom = 49; // bits 398 and 399 are the low bits of byte 49
constexpr u8 SpareBitsOfFirstByte = 0x03;
constexpr u8 CheckMark = 0x02;  // bit 446
constexpr u8 CheckZeroBit = 0x01; // bit 447

// Needs at least RecordSize bytes, because it indexes up to byte 59 without a test; Deserialize
// compares the size first.
bool SoundCheck(std::span<const u8> record)
{
    const u8 markByte = record[CheckedBytes - 1];
    if (markByte & CheckMark) {
        // The checksum lies high byte first and covers the mark byte 55, but not itself.
        const u32 stored = static_cast<u32>(record[56]) << 24 | static_cast<u32>(record[57]) << 16 |
                           static_cast<u32>(record[58]) << 8 | record[59];
        return (markByte & CheckZeroBit) == 0 && stored == Ostrel::Crc32(record.first(CheckedBytes));
    }
    // A checked record that lost only its mark bit does not pass as an older one: its serials and
    // checksum would have to be 0 as well.
    if (record[SpareFrom] & SpareBitsOfFirstByte)
        return false;
    for (std::size_t i = SpareFrom + 1; i < GameModeSettings::RecordSize; ++i)
        if (record[i] != 0)
            return false;
    return true;
}

constexpr u32 MagicMask = 0xFFFF; // only the low 16 bits of the magic field are compared

// Indexed by campaign id, so the order is fixed by the ids in saved records. A name does not
// identify a campaign: QBabylon stands at 17 and at 28, with different nation lists.
const char* const DataNames[GameModeSettings::CampaignCount] = {
    "Assyria",       "Babylon",          "Quelmar",       "Macedonia",       "Main",
    "LandofSaints",  "Peace",            "Persian",       "SeaControll",     "VictoryofDefeated",
    "UAssyria",      "UBabylon",         "UQuelmar",      "UPeace",          "UMacedonia",
    "UPersian",      "QAssyria",         "QBabylon",      "QQuelmar",        "QHitties",
    "QMacedonia",    "UAssyriaFixed",    "UBabylonFixed", "UQuelmarFixed",   "UHittitiesFixed",
    "UMacedoniansFixed", "UPersiansFixed", "test",        "QBabylon",
};

// The nation lists shared by several campaigns.
constexpr NationId Nations12[] = {12};
constexpr NationId Nations8[] = {8};
constexpr NationId Nations15[] = {15};
constexpr NationId Nations0[] = {0};
constexpr NationId Nations3[] = {3};
constexpr NationId Nations10[] = {10};
constexpr NationId Nations12_8_10_3[] = {12, 8, 10, 3};
constexpr NationId Nations12_10[] = {12, 10};
constexpr NationId Nations10_15[] = {10, 15};
constexpr NationId Nations8_15[] = {8, 15};
constexpr NationId Nations15_0[] = {15, 0};
constexpr NationId Nations8_10[] = {8, 10};
constexpr NationId Nations12_8[] = {12, 8};
constexpr NationId Nations12_15[] = {12, 15};
constexpr NationId Nations0_3[] = {0, 3};

// Runs parallel to DataNames. A choice is saved as a position in one of these lists, so reordering
// a list changes the nation that an existing save names.
const std::span<const NationId> NationLists[GameModeSettings::CampaignCount] = {
    Nations12,       Nations8,     Nations15,    Nations0,     Nations12_8_10_3, // 0..4
    Nations12_8_10_3, Nations12_10, Nations10,   Nations10_15, Nations12,        // 5..9
    Nations12_10,    Nations8_15,  Nations15_0,  Nations12_10, Nations15_0,      // 10..14
    Nations8_10,     Nations12_8,  Nations8_10,  Nations12_15, Nations0_3,       // 15..19
    Nations0_3,      Nations12,    Nations8,     Nations15,    Nations3,         // 20..24
    Nations0,        Nations10,    Nations15,    Nations8,                       // 25..28
};

// Campaign 4 with choice 2 gives nation 10; choice 4 lies past its four entries and gives
// NoNation, as does any choice for an id without a list.
NationId NationAt(u32 campaignId, u8 choice)
{
    const std::span<const NationId> nations = GameModeSettings::CampaignNations(campaignId);
    return choice < nations.size() ? nations[choice] : GameModeSettings::NoNation;
}

constexpr u32 MaxChoice = 2; // difficulty and display choices are 0, 1, 2

// Whole seconds of (ms / 1000 + 1), truncated, kept within a u16.
u16 StoredSeconds(f32 ms)
{
    // The added second makes 2500 ms come out as 3 and 0 ms as 1; -1000 ms comes out as 0.
    const f32 seconds = std::trunc(ms / 1000.0f + 1.0f);
    // Written as a negated comparison so that a NaN also ends here. Together with the upper bound
    // below it keeps the cast within u16, outside which the conversion would be undefined.
    if (!(seconds > 0.0f))
        return 0;
    return static_cast<u16>(std::min(seconds, 65535.0f));
}

// A record holding a campaign id that names no campaign, or a difficulty or display choice that
// does not exist, is corrupt: the game would index its tables with them.
bool InRange(const std::array<GameModeSettings::SlotDescription, GameModeSettings::SlotCount>& slots,
             u32 difficulty, u32 movesDisplay)
{
    // The fields are wider than their valid values: five bits can also give ids 29 and 30, and two
    // bits can give a difficulty or display of 3.
    for (const GameModeSettings::SlotDescription& slot : slots)
        if (!GameModeSettings::IsValidSlot(slot))
            return false;
    return difficulty <= MaxChoice && movesDisplay <= MaxChoice;
}

} // namespace

const char* GameModeSettings::CampaignDataName(u32 id)
{
    return id < CampaignCount ? DataNames[id] : "";
}

std::span<const NationId> GameModeSettings::CampaignNations(u32 id)
{
    return id < CampaignCount ? NationLists[id] : std::span<const NationId>();
}

// Touches the live values only. The slots, game mode, difficulty and nation choices stay, and both
// timers end up paused without a limit.
void GameModeSettings::ResetDefaults()
{
    turnTimer_ = TurnLimitTimer{};
    battleTimer_ = TurnLimitTimer{};
    cityManagement_ = true;
    humanAlliance_ = false;
    reservedOption_ = false;
    actionsPerTurn_ = 0;
    actionsLeft_ = 0;
    elapsedTurns_ = 0;
    endlessPlay_ = false;
    campaignId_ = NoCampaign;
    specialRules_ = false;
}

GameModeSettings::SlotDescription* GameModeSettings::CurrentSlotDescription()
{
    return currentSlot_ < SlotCount ? &slots_[currentSlot_] : nullptr;
}

const GameModeSettings::SlotDescription& GameModeSettings::Slot(u8 slot) const
{
    // A static object, so the reference returned for a slot out of range stays valid after the
    // call.
    static const SlotDescription empty;
    return slot < SlotCount ? slots_[slot] : empty;
}

void GameModeSettings::StoreSlotOptions()
{
    SlotDescription* slot = CurrentSlotDescription();
    if (!slot)
        return;
    SlotOptions& options = slot->options;
    options.cityManagement = cityManagement_;
    options.humanAlliance = humanAlliance_;
    options.reservedOption = reservedOption_;
    options.actionsPerTurn = actionsPerTurn_;
    options.actionsLeft = actionsLeft_;
    options.turnTimeLimit = turnTimer_.limit;
    options.battleTimeLimit = battleTimer_.limit;
    // The live time is in ms and the slot keeps whole seconds; LoadSlotOptions multiplies by 1000
    // again, so 2500 ms returns as 3000 ms.
    options.turnTimeLeft = StoredSeconds(turnTimer_.left);
    options.elapsedTurns = elapsedTurns_;
    options.endlessPlay = endlessPlay_;
    options.specialRules = specialRules_;
}

// Does not take over the slot's campaign id, which resetFirst sets to NoCampaign, so a caller that
// resets has to set the id afterwards. A slot out of range loads the options of an empty slot.
void GameModeSettings::LoadSlotOptions(u8 slot, bool resetFirst)
{
    if (resetFirst)
        ResetDefaults();
    const SlotOptions& options = Slot(slot).options;
    cityManagement_ = options.cityManagement;
    humanAlliance_ = options.humanAlliance;
    reservedOption_ = options.reservedOption;
    // Both counts are assigned directly, since SetActionsPerTurn would refill the actions already
    // spent this turn.
    actionsPerTurn_ = options.actionsPerTurn;
    actionsLeft_ = options.actionsLeft;
    turnTimer_.limit = options.turnTimeLimit;
    // Only the battle limit is kept in a slot. The time left is not restored, so
    // RestartBattleTimer or SetBattleTimeLeft has to supply it.
    battleTimer_.limit = options.battleTimeLimit;
    turnTimer_.left = options.turnTimeLeft * 1000.0f;
    elapsedTurns_ = options.elapsedTurns;
    endlessPlay_ = options.endlessPlay;
    specialRules_ = options.specialRules;
}

// Complements StoreSlotOptions: together they cover the whole description except the save serial,
// which neither touches.
void GameModeSettings::StoreSlotHeader()
{
    SlotDescription* slot = CurrentSlotDescription();
    if (!slot)
        return;
    slot->campaignId = campaignId_;
    slot->gameMode = gameMode_;
    slot->firstNationChoice = firstNationChoice_;
    slot->secondNationChoice = secondNationChoice_;
    slot->difficulty = difficulty_;
}

void GameModeSettings::ClearSlot(u8 slot)
{
    if (slot >= SlotCount)
        return;
    // The serial is saved across the assignment because a fresh description starts at 0, which
    // would break the count that a slot file is compared with.
    const u8 serial = slots_[slot].saveSerial;
    slots_[slot] = SlotDescription{};
    slots_[slot].saveSerial = serial;
}

bool GameModeSettings::IsValidSlot(const SlotDescription& slot)
{
    // NoCampaign lies outside the tables but is accepted, since an empty slot is a valid one. Ids
    // 29 and 30 are refused.
    const bool known = slot.campaignId < CampaignCount || slot.campaignId == NoCampaign;
    return known && slot.difficulty <= MaxChoice;
}

void GameModeSettings::SetSlot(u8 slot, const SlotDescription& description)
{
    if (slot < SlotCount)
        slots_[slot] = description;
}

NationId GameModeSettings::SlotFirstHumanNation(u8 slot) const
{
    return NationAt(SlotCampaignId(slot), Slot(slot).firstNationChoice);
}

NationId GameModeSettings::SlotSecondHumanNation(u8 slot) const
{
    return NationAt(SlotCampaignId(slot), Slot(slot).secondNationChoice);
}

void GameModeSettings::SetHumanNationChoices(u8 first, u8 second)
{
    firstNationChoice_ = first;
    secondNationChoice_ = second;
}

void GameModeSettings::UseAction()
{
    if (actionsLeft_ > 0)
        --actionsLeft_;
}

// Writes 51 bits: four flags, 3 + 3 action bits, 8 + 7 + 8 for the times, 9 for the turns, one
// flag, 3 + 3 for the nations and 2 for the difficulty. Campaign id and game mode are left to the
// callers, which place them differently.
void GameModeSettings::WriteSlotBlock(Serializable& out, const SlotDescription& slot)
{
    const SlotOptions& options = slot.options;
    out.WriteBits(options.cityManagement, Width::Flag);
    out.WriteBits(options.humanAlliance, Width::Flag);
    out.WriteBits(options.reservedOption, Width::Flag);
    out.WriteBits(options.specialRules, Width::Flag);
    out.WriteBits(options.actionsPerTurn, Width::Actions);
    out.WriteBits(options.actionsLeft, Width::Actions);
    out.WriteBits(options.turnTimeLimit, Width::TurnTimeLimit);
    out.WriteBits(options.battleTimeLimit, Width::BattleTimeLimit);
    out.WriteBits(options.turnTimeLeft, Width::TurnTimeLeft);
    out.WriteBits(options.elapsedTurns, Width::ElapsedTurns);
    out.WriteBits(options.endlessPlay, Width::Flag);
    out.WriteBits(slot.firstNationChoice, Width::NationChoice);
    out.WriteBits(slot.secondNationChoice, Width::NationChoice);
    out.WriteBits(slot.difficulty, Width::Difficulty);
}

// Must take the fields in exactly the order of WriteSlotBlock; one width off shifts every later
// field. Values are stored as read, without a range check.
void GameModeSettings::ReadSlotBlock(Serializable& in, SlotDescription& slot)
{
    SlotOptions& options = slot.options;
    options.cityManagement = in.ReadBits(Width::Flag) == 1;
    options.humanAlliance = in.ReadBits(Width::Flag) == 1;
    options.reservedOption = in.ReadBits(Width::Flag) == 1;
    options.specialRules = in.ReadBits(Width::Flag) == 1;
    options.actionsPerTurn = static_cast<u8>(in.ReadBits(Width::Actions));
    options.actionsLeft = static_cast<u8>(in.ReadBits(Width::Actions));
    options.turnTimeLimit = static_cast<u16>(in.ReadBits(Width::TurnTimeLimit));
    options.battleTimeLimit = static_cast<u16>(in.ReadBits(Width::BattleTimeLimit));
    options.turnTimeLeft = static_cast<u16>(in.ReadBits(Width::TurnTimeLeft));
    options.elapsedTurns = static_cast<u16>(in.ReadBits(Width::ElapsedTurns));
    options.endlessPlay = in.ReadBits(Width::Flag) == 1;
    slot.firstNationChoice = static_cast<u8>(in.ReadBits(Width::NationChoice));
    slot.secondNationChoice = static_cast<u8>(in.ReadBits(Width::NationChoice));
    slot.difficulty = in.ReadBits(Width::Difficulty);
}

// One slot's fields lie together here, 5 + 2 + 51 = 58 bits, while Serialize groups the ids and
// modes of all slots first. The two layouts are not interchangeable.
void GameModeSettings::WriteSlotDescription(Serializable& out, const SlotDescription& slot)
{
    out.WriteBits(slot.campaignId, Width::CampaignId);
    out.WriteBits(slot.gameMode, Width::GameMode);
    WriteSlotBlock(out, slot);
}

void GameModeSettings::ReadSlotDescription(Serializable& in, SlotDescription& slot)
{
    slot.campaignId = in.ReadBits(Width::CampaignId);
    slot.gameMode = in.ReadBits(Width::GameMode);
    ReadSlotBlock(in, slot);
}

void GameModeSettings::WriteHintFlags()
{
    const TutorialHints* hints = TutorialHints::Instance();
    WriteBits(hints->IsEnabled() == 1, Width::Flag);
    const std::vector<bool> shown = hints->ShownFlags();
    // A list shorter than HintCount is filled up with 0 bits, so the fields behind it keep their
    // positions.
    for (u32 i = 0; i < TutorialHints::HintCount; ++i)
        WriteBits(i < shown.size() && shown[i], Width::Flag);
}

// Returns the flags instead of applying them, so that Deserialize can still refuse the record
// without having changed the hints.
GameModeSettings::HintFlags GameModeSettings::ReadHintFlags()
{
    HintFlags hints;
    hints.enabled = ReadBits(Width::Flag) == 1;
    hints.shown.resize(TutorialHints::HintCount);
    for (u32 i = 0; i < TutorialHints::HintCount; ++i)
        hints.shown[i] = ReadBits(Width::Flag) == 1;
    return hints;
}

const u8* GameModeSettings::Serialize(u16& size)
{
    Allocate(RecordSize);
    WriteBits(RecordMagic, Width::Magic);
    // The ids take bits 18 to 47, the game modes 48 to 59 and the six blocks 60 to 365.
    for (const SlotDescription& slot : slots_)
        WriteBits(slot.campaignId, Width::CampaignId);
    for (const SlotDescription& slot : slots_)
        WriteBits(slot.gameMode, Width::GameMode);
    for (const SlotDescription& slot : slots_)
        WriteSlotBlock(*this, slot);
    WriteBits(autosave_, Width::Flag);
    WriteBits(battleHints_, Width::Flag);
    WriteBits(difficulty_, Width::Difficulty);
    WriteBits(computerMovesDisplay_, Width::MovesDisplay);
    WriteHintFlags();
    for (const SlotDescription& slot : slots_)
        WriteBits(slot.saveSerial, Width::SaveSerial);
    // These two bits are 446 and 447. They complete byte 55, so the checksum starts on a byte
    // boundary, where SoundCheck reads it.
    WriteBits(1, Width::Flag); // the record is checked
    WriteBits(0, Width::Flag);
    // Has to come last: the checksum covers the 56 bytes before it, mark included, and a later
    // change to them would make the record fail its check.
    WriteBits(Ostrel::Crc32(Buffer().first(CheckedBytes)), Width::Crc);
    size = RecordSize;
    return Buffer().data();
}

// Only the campaign id marks a slot as empty; its options and save serial stay as they were,
// unlike in ClearSlot, which resets the options too.
void GameModeSettings::EmptyAllSlots()
{
    for (SlotDescription& slot : slots_)
        slot.campaignId = NoCampaign;
    TutorialHints* hints = TutorialHints::Instance();
    hints->SetEnabled(1);
    hints->ResetShown();
}

bool GameModeSettings::Deserialize(std::vector<u8> image)
{
    // Evaluated before the image is moved away below. The size test comes first because SoundCheck
    // indexes without one.
    const bool sound = image.size() >= RecordSize && SoundCheck(image);
    Attach(std::move(image));
    // The order of the conditions keeps a short image from being read at all. The mask drops the
    // top two of the 18 magic bits before the comparison.
    if (!sound || (ReadBits(Width::Magic) & MagicMask) != RecordMagic) {
        EmptyAllSlots();
        return false;
    }
    // The image holds the whole record, so no read below can fail. Nothing is applied until the
    // values are known to be in range.
    std::array<SlotDescription, SlotCount> slots{};
    for (SlotDescription& slot : slots)
        slot.campaignId = ReadBits(Width::CampaignId);
    for (SlotDescription& slot : slots)
        slot.gameMode = ReadBits(Width::GameMode);
    for (SlotDescription& slot : slots)
        ReadSlotBlock(*this, slot);
    const bool autosave = ReadBits(Width::Flag) == 1;
    const bool battleHints = ReadBits(Width::Flag) == 1;
    const u32 difficulty = ReadBits(Width::Difficulty);
    const u32 movesDisplay = ReadBits(Width::MovesDisplay);
    const HintFlags hints = ReadHintFlags();
    for (SlotDescription& slot : slots)
        slot.saveSerial = static_cast<u8>(ReadBits(Width::SaveSerial));
    // Runs after the last read, so a single bad slot refuses the whole record, including options
    // that were in range.
    if (!InRange(slots, difficulty, movesDisplay)) {
        EmptyAllSlots();
        return false;
    }
    slots_ = slots;
    autosave_ = autosave;
    battleHints_ = battleHints;
    difficulty_ = difficulty;
    computerMovesDisplay_ = movesDisplay;
    TutorialHints::Instance()->SetEnabled(hints.enabled ? 1 : 0);
    TutorialHints::Instance()->SetShownFlags(hints.shown);
    return true;
}
