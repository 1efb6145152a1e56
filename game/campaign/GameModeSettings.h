#pragma once
// Everything chosen outside a campaign map: the player's options, the kind of game being set up
// or played, the per-game options of the set-up screens, the turn bookkeeping a saved game
// restores, the current save slot and a description of each of the six save slots. Its 60-byte
// record (with the tutorial-hint flags) is the whole of settings.sav.
#include "campaign/CampaignIds.h"
#include "campaign/Serializable.h"
#include "core/Singleton.h"
#include "core/Types.h"

#include <array>
#include <span>
#include <vector>

class GameModeSettings : public Ostrel::Singleton<GameModeSettings>, public Serializable {
public:
    static constexpr u8 SlotCount = 6;
    static constexpr u8 NoSlot = 99;
    static constexpr u32 NoCampaign = 31;
    static constexpr u32 CampaignCount = 29;
    static constexpr NationId NoNation = 55;
    static constexpr u16 RecordSize = 60;
    static constexpr u32 RecordMagic = 666;

    // The per-game options of the game in a save slot.
    struct SlotOptions {
        bool cityManagement = true;
        bool humanAlliance = false;
        bool reservedOption = false;
        u8 actionsPerTurn = 0;
        u8 actionsLeft = 0;
        u16 turnTimeLimit = 0;   // s
        u16 battleTimeLimit = 0; // s
        u16 turnTimeLeft = 0;    // whole s
        u16 elapsedTurns = 0;
        bool endlessPlay = false;
        bool specialRules = false;
        bool operator==(const SlotOptions&) const = default;
    };

    // What a save slot holds; an empty slot has campaign id 31.
    struct SlotDescription {
        u32 campaignId = NoCampaign;
        u32 gameMode = 0;
        SlotOptions options;
        u8 firstNationChoice = 0;
        u8 secondNationChoice = 0;
        u32 difficulty = 1;
        // Counts the saves into the slot (modulo 256); the slot file carries the count of the save
        // it holds, so that a save interrupted before settings.sav followed, or a slot emptied on
        // purpose, can be told apart at the next start. Emptying a slot keeps it.
        u8 saveSerial = 0;
        bool operator==(const SlotDescription&) const = default;
        bool IsEmpty() const { return campaignId == NoCampaign; }
    };

    GameModeSettings() = default;
    ~GameModeSettings() override = default;

    // Record (settings.sav). The bits after the tutorial hints, which older files leave 0, hold
    // the six slots' save serials, a mark that the record is checked and the CRC-32 of its first
    // 56 bytes in its last four.
    const u8* Serialize(u16& size) override;
    // A short image, one whose magic is wrong, or one whose values are out of range or whose check
    // fails (a record without the mark is taken unchecked when its spare bits are all 0) empties
    // every slot and resets the tutorial hints; the other fields keep their values and the result
    // is false.
    bool Deserialize(std::vector<u8> image) override;
    u16 SerializedSize() const override { return RecordSize; }

    // A slot's description as a settings record and a slot file hold it: campaign id, game mode,
    // the 51-bit slot block. The reader takes any bits; IsValidSlot says whether they make sense.
    static void WriteSlotDescription(Serializable& out, const SlotDescription& slot);
    static void ReadSlotDescription(Serializable& in, SlotDescription& slot);
    static bool IsValidSlot(const SlotDescription& slot);

    // Per-game options and slots.
    // Time limits, remaining times, actions, city management, alliance, reserved option, elapsed
    // turns, endless play, special rules and the campaign id back to their defaults.
    void ResetDefaults();
    // Copies the per-game options into the current slot (nothing when there is none).
    void StoreSlotOptions();
    void LoadSlotOptions(u8 slot, bool resetFirst);
    // Copies campaign id, game mode, nation choices and difficulty into the current slot.
    void StoreSlotHeader();
    // Empties the slot's description; its save serial stays.
    void ClearSlot(u8 slot);
    // Puts a description back (a save that failed); nothing for a slot out of range.
    void SetSlot(u8 slot, const SlotDescription& description);
    // A slot out of range reads as an empty slot.
    const SlotDescription& Slot(u8 slot) const;
    u32 SlotCampaignId(u8 slot) const { return Slot(slot).campaignId; }
    u32 SlotGameMode(u8 slot) const { return Slot(slot).gameMode; }
    u32 SlotDifficulty(u8 slot) const { return Slot(slot).difficulty; }
    // The nation at the stored choice in the slot campaign's nation list; 55 when the choice lies
    // outside the list.
    NationId SlotFirstHumanNation(u8 slot) const;
    NationId SlotSecondHumanNation(u8 slot) const;

    void SetCurrentSlot(u8 slot) { currentSlot_ = slot; }
    u8 CurrentSlot() const { return currentSlot_; }
    void SetLoadingSavedGame(bool loading) { loadingSavedGame_ = loading; }
    bool LoadingSavedGame() const { return loadingSavedGame_; }
    void SetCampaignId(u32 id) { campaignId_ = id; }
    u32 CampaignId() const { return campaignId_; }
    // 0 none, 1 campaign, 2 quick campaign, 3 hot-seat campaign.
    void SetGameMode(u32 mode) { gameMode_ = mode; }
    u32 GameMode() const { return gameMode_; }
    // 0 campaign, 1 quick campaign, 2 single battle.
    void SetGameType(u32 type) { gameType_ = type; }
    u32 GameType() const { return gameType_; }
    void SetHumanNationChoices(u8 first, u8 second);
    u8 FirstHumanNationChoice() const { return firstNationChoice_; }
    u8 SecondHumanNationChoice() const { return secondNationChoice_; }

    // Options.
    // 0 easy, 1 normal, 2 hard.
    void SetDifficulty(u32 difficulty) { difficulty_ = difficulty; }
    u32 Difficulty() const { return difficulty_; }
    // 0 computer armies walk with the camera following; 1 they jump, the camera stays; 2 they
    // jump, the camera follows only computer players at war with every human player.
    void SetComputerMovesDisplay(u32 display) { computerMovesDisplay_ = display; }
    u32 ComputerMovesDisplay() const { return computerMovesDisplay_; }
    void SetBattleHints(bool on) { battleHints_ = on; }
    bool BattleHints() const { return battleHints_; }
    void SetAutosave(bool on) { autosave_ = on; }
    bool Autosave() const { return autosave_; }
    void SetMultiplayer() { multiplayer_ = true; }
    void ClearMultiplayer() { multiplayer_ = false; }
    bool IsMultiplayer() const { return multiplayer_; }
    void SetCityManagement(bool on) { cityManagement_ = on; }
    bool CityManagement() const { return cityManagement_; }
    void SetHumanAlliance(bool on) { humanAlliance_ = on; }
    bool HumanAlliance() const { return humanAlliance_; }
    // The hot-seat set-up's second option: kept in the slot and settings.sav, read by nothing else.
    void SetReservedOption(bool on) { reservedOption_ = on; }
    bool ReservedOption() const { return reservedOption_; }
    bool SpecialRules() const { return specialRules_; }
    void SetSpecialRules(bool on) { specialRules_ = on; }
    // Never set: the campaign screen's autosave is never held back.
    bool AutosaveSuppressed() const { return autosaveSuppressed_; }

    // Turn bookkeeping.
    void SetElapsedTurns(u16 turns) { elapsedTurns_ = turns; }
    u16 ElapsedTurns() const { return elapsedTurns_; }
    void SetEndlessPlay(bool on) { endlessPlay_ = on; }
    bool EndlessPlay() const { return endlessPlay_; }

    // Actions per turn; 0 means no limit.
    void SetActionsPerTurn(u8 n) { actionsPerTurn_ = actionsLeft_ = n; }
    u8 ActionsPerTurn() const { return actionsPerTurn_; }
    bool HasActionLimit() const { return actionsPerTurn_ > 0; }
    void RefillActions() { actionsLeft_ = actionsPerTurn_; }
    // One action fewer, not below 0.
    void UseAction();
    // Spends an action only when turns have an action limit.
    void UseActionIfLimited()
    {
        if (HasActionLimit())
            UseAction();
    }
    // A limit is set and no action is left.
    bool ActionsUp() const { return HasActionLimit() && ActionsLeft() == 0; }
    u8 ActionsLeft() const { return actionsLeft_; }

    // Turn timer: limit in s (0 none), time left in ms.
    void SetTurnTimeLimit(u16 seconds) { turnTimer_.SetLimit(seconds); }
    u16 TurnTimeLimit() const { return turnTimer_.limit; }
    void RestartTurnTimer() { turnTimer_.Restart(); }
    void PauseTurnTimer() { turnTimer_.paused = true; }
    void ResumeTurnTimer() { turnTimer_.paused = false; }
    bool TurnTimerPaused() const { return turnTimer_.paused; }
    bool HasTurnTimeLimit() const { return turnTimer_.limit > 0; }
    // The time left in ms, 0 when it is not positive.
    f32 TurnTimeLeft() const { return turnTimer_.Left(); }
    void SetTurnTimeLeft(f32 ms) { turnTimer_.left = ms; }
    // A limit is set and the time has run out: the sub-screens of the map close.
    bool TurnTimeUp() const { return HasTurnTimeLimit() && TurnTimeLeft() == 0.0f; }

    // Battle timer, the same on the battle fields.
    void SetBattleTimeLimit(u16 seconds) { battleTimer_.SetLimit(seconds); }
    u16 BattleTimeLimit() const { return battleTimer_.limit; }
    void RestartBattleTimer() { battleTimer_.Restart(); }
    void PauseBattleTimer() { battleTimer_.paused = true; }
    void ResumeBattleTimer() { battleTimer_.paused = false; }
    bool BattleTimerPaused() const { return battleTimer_.paused; }
    bool HasBattleTimeLimit() const { return battleTimer_.limit > 0; }
    f32 BattleTimeLeft() const { return battleTimer_.Left(); }
    void SetBattleTimeLeft(f32 ms) { battleTimer_.left = ms; }

    // Tables keyed by campaign id: the name of the campaign's map files ("" for other ids), and
    // the nations a human may choose in it, in order (empty for other ids).
    static const char* CampaignDataName(u32 id);
    static std::span<const NationId> CampaignNations(u32 id);

private:
    // A time limit per turn: nothing here counts it down (the screens do).
    struct TurnLimitTimer {
        u16 limit = 0;   // s; 0: no limit
        f32 left = 0.0f; // ms
        bool paused = true;
        void SetLimit(u16 seconds)
        {
            limit = seconds;
            Restart();
        }
        void Restart() { left = limit * 1000.0f; }
        f32 Left() const { return left > 0.0f ? left : 0.0f; }
    };

    SlotDescription* CurrentSlotDescription();
    static void WriteSlotBlock(Serializable& out, const SlotDescription& slot);
    static void ReadSlotBlock(Serializable& in, SlotDescription& slot);
    struct HintFlags {
        bool enabled = true;
        std::vector<bool> shown;
    };
    void WriteHintFlags();
    HintFlags ReadHintFlags();
    void EmptyAllSlots();

    u32 gameType_ = 0;
    u32 difficulty_ = 0;
    u32 computerMovesDisplay_ = 2;
    TurnLimitTimer turnTimer_;
    u16 elapsedTurns_ = 0;
    bool endlessPlay_ = false;
    TurnLimitTimer battleTimer_;
    bool humanAlliance_ = false;
    bool reservedOption_ = false;
    bool loadingSavedGame_ = false;
    bool multiplayer_ = false;
    bool cityManagement_ = true;
    bool specialRules_ = false;
    bool battleHints_ = true;
    bool autosave_ = true;
    u8 actionsPerTurn_ = 0;
    u8 actionsLeft_ = 0;
    u8 currentSlot_ = NoSlot;
    u32 campaignId_ = NoCampaign;
    u32 gameMode_ = 0;
    u8 firstNationChoice_ = 0;
    u8 secondNationChoice_ = 0;
    std::array<SlotDescription, SlotCount> slots_{};
    bool autosaveSuppressed_ = false;
};
