#include "campaign/GameModeSettings.h"

#include "shell/TutorialHints.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Field widths of the settings record, in bits.
namespace Width {
constexpr u8 Magic = 18;
constexpr u8 CampaignId = 5;
constexpr u8 GameMode = 2;
constexpr u8 Flag = 1;
constexpr u8 Actions = 3;
constexpr u8 TurnTimeLimit = 8;
constexpr u8 BattleTimeLimit = 7;
constexpr u8 TurnTimeLeft = 8;
constexpr u8 ElapsedTurns = 9;
constexpr u8 NationChoice = 3;
constexpr u8 Difficulty = 2;
constexpr u8 MovesDisplay = 2;
} // namespace Width

constexpr u32 MagicMask = 0xFFFF; // only the low 16 bits of the magic field are compared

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

const std::span<const NationId> NationLists[GameModeSettings::CampaignCount] = {
    Nations12,       Nations8,     Nations15,    Nations0,     Nations12_8_10_3, // 0..4
    Nations12_8_10_3, Nations12_10, Nations10,   Nations10_15, Nations12,        // 5..9
    Nations12_10,    Nations8_15,  Nations15_0,  Nations12_10, Nations15_0,      // 10..14
    Nations8_10,     Nations12_8,  Nations8_10,  Nations12_15, Nations0_3,       // 15..19
    Nations0_3,      Nations12,    Nations8,     Nations15,    Nations3,         // 20..24
    Nations0,        Nations10,    Nations15,    Nations8,                       // 25..28
};

NationId NationAt(u32 campaignId, u8 choice)
{
    const std::span<const NationId> nations = GameModeSettings::CampaignNations(campaignId);
    return choice < nations.size() ? nations[choice] : GameModeSettings::NoNation;
}

// Whole seconds of (ms / 1000 + 1), truncated, kept within a u16.
u16 StoredSeconds(f32 ms)
{
    const f32 seconds = std::trunc(ms / 1000.0f + 1.0f);
    if (!(seconds > 0.0f))
        return 0;
    return static_cast<u16>(std::min(seconds, 65535.0f));
}

// A record holding a campaign id that names no campaign, or a difficulty or display choice that
// does not exist, is corrupt: the game would index its tables with them.
bool InRange(const std::array<GameModeSettings::SlotDescription, GameModeSettings::SlotCount>& slots,
             u32 difficulty, u32 movesDisplay)
{
    constexpr u32 MaxChoice = 2;
    for (const GameModeSettings::SlotDescription& slot : slots) {
        const bool known = slot.campaignId < GameModeSettings::CampaignCount ||
                           slot.campaignId == GameModeSettings::NoCampaign;
        if (!known || slot.difficulty > MaxChoice)
            return false;
    }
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
    options.turnTimeLeft = StoredSeconds(turnTimer_.left);
    options.elapsedTurns = elapsedTurns_;
    options.endlessPlay = endlessPlay_;
    options.specialRules = specialRules_;
}

void GameModeSettings::LoadSlotOptions(u8 slot, bool resetFirst)
{
    if (resetFirst)
        ResetDefaults();
    const SlotOptions& options = Slot(slot).options;
    cityManagement_ = options.cityManagement;
    humanAlliance_ = options.humanAlliance;
    reservedOption_ = options.reservedOption;
    actionsPerTurn_ = options.actionsPerTurn;
    actionsLeft_ = options.actionsLeft;
    turnTimer_.limit = options.turnTimeLimit;
    battleTimer_.limit = options.battleTimeLimit;
    turnTimer_.left = options.turnTimeLeft * 1000.0f;
    elapsedTurns_ = options.elapsedTurns;
    endlessPlay_ = options.endlessPlay;
    specialRules_ = options.specialRules;
}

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
    if (slot < SlotCount)
        slots_[slot] = SlotDescription{};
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

void GameModeSettings::WriteSlotBlock(const SlotDescription& slot)
{
    const SlotOptions& options = slot.options;
    WriteBits(options.cityManagement, Width::Flag);
    WriteBits(options.humanAlliance, Width::Flag);
    WriteBits(options.reservedOption, Width::Flag);
    WriteBits(options.specialRules, Width::Flag);
    WriteBits(options.actionsPerTurn, Width::Actions);
    WriteBits(options.actionsLeft, Width::Actions);
    WriteBits(options.turnTimeLimit, Width::TurnTimeLimit);
    WriteBits(options.battleTimeLimit, Width::BattleTimeLimit);
    WriteBits(options.turnTimeLeft, Width::TurnTimeLeft);
    WriteBits(options.elapsedTurns, Width::ElapsedTurns);
    WriteBits(options.endlessPlay, Width::Flag);
    WriteBits(slot.firstNationChoice, Width::NationChoice);
    WriteBits(slot.secondNationChoice, Width::NationChoice);
    WriteBits(slot.difficulty, Width::Difficulty);
}

void GameModeSettings::ReadSlotBlock(SlotDescription& slot)
{
    SlotOptions& options = slot.options;
    options.cityManagement = ReadBits(Width::Flag) == 1;
    options.humanAlliance = ReadBits(Width::Flag) == 1;
    options.reservedOption = ReadBits(Width::Flag) == 1;
    options.specialRules = ReadBits(Width::Flag) == 1;
    options.actionsPerTurn = static_cast<u8>(ReadBits(Width::Actions));
    options.actionsLeft = static_cast<u8>(ReadBits(Width::Actions));
    options.turnTimeLimit = static_cast<u16>(ReadBits(Width::TurnTimeLimit));
    options.battleTimeLimit = static_cast<u16>(ReadBits(Width::BattleTimeLimit));
    options.turnTimeLeft = static_cast<u16>(ReadBits(Width::TurnTimeLeft));
    options.elapsedTurns = static_cast<u16>(ReadBits(Width::ElapsedTurns));
    options.endlessPlay = ReadBits(Width::Flag) == 1;
    slot.firstNationChoice = static_cast<u8>(ReadBits(Width::NationChoice));
    slot.secondNationChoice = static_cast<u8>(ReadBits(Width::NationChoice));
    slot.difficulty = ReadBits(Width::Difficulty);
}

void GameModeSettings::WriteHintFlags()
{
    const TutorialHints* hints = TutorialHints::Instance();
    WriteBits(hints->IsEnabled() == 1, Width::Flag);
    const std::vector<bool> shown = hints->ShownFlags();
    for (u32 i = 0; i < TutorialHints::HintCount; ++i)
        WriteBits(i < shown.size() && shown[i], Width::Flag);
}

void GameModeSettings::ReadHintFlags()
{
    TutorialHints* hints = TutorialHints::Instance();
    const bool enabled = ReadBits(Width::Flag) == 1;
    std::vector<bool> shown(TutorialHints::HintCount);
    for (u32 i = 0; i < TutorialHints::HintCount; ++i)
        shown[i] = ReadBits(Width::Flag) == 1;
    hints->SetEnabled(enabled ? 1 : 0);
    hints->SetShownFlags(shown);
}

const u8* GameModeSettings::Serialize(u16& size)
{
    Allocate(RecordSize);
    WriteBits(RecordMagic, Width::Magic);
    for (const SlotDescription& slot : slots_)
        WriteBits(slot.campaignId, Width::CampaignId);
    for (const SlotDescription& slot : slots_)
        WriteBits(slot.gameMode, Width::GameMode);
    for (const SlotDescription& slot : slots_)
        WriteSlotBlock(slot);
    WriteBits(autosave_, Width::Flag);
    WriteBits(battleHints_, Width::Flag);
    WriteBits(difficulty_, Width::Difficulty);
    WriteBits(computerMovesDisplay_, Width::MovesDisplay);
    WriteHintFlags();
    size = RecordSize;
    return Buffer().data();
}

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
    const bool longEnough = image.size() >= RecordSize;
    Attach(std::move(image));
    if (!longEnough || (ReadBits(Width::Magic) & MagicMask) != RecordMagic) {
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
        ReadSlotBlock(slot);
    const bool autosave = ReadBits(Width::Flag) == 1;
    const bool battleHints = ReadBits(Width::Flag) == 1;
    const u32 difficulty = ReadBits(Width::Difficulty);
    const u32 movesDisplay = ReadBits(Width::MovesDisplay);
    if (!InRange(slots, difficulty, movesDisplay)) {
        EmptyAllSlots();
        return false;
    }
    slots_ = slots;
    autosave_ = autosave;
    battleHints_ = battleHints;
    difficulty_ = difficulty;
    computerMovesDisplay_ = movesDisplay;
    ReadHintFlags();
    return true;
}
