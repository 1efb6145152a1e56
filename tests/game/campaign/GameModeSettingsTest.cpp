/*
 * Checks the 60-byte settings record bit by bit, along with the settings object that writes and
 * reads it. A hand-written default record is edited with the local bit helpers and sealed, then
 * compared with what the object serializes, so the expected bytes never depend on the code under
 * test. Further tests feed in damaged records and look at what survives a refusal, then cover
 * timers, actions, resets and the campaign tables. The tutorial hints live in a singleton that is
 * also part of the record, so tests delete it to start from fresh hints.
 */
#include "campaign/GameModeSettings.h"
#include "shell/TutorialHints.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<u8>;
using Slot = GameModeSettings::SlotDescription;

// The record of a newly constructed object: magic 666, six empty slots (campaign id 31) whose
// blocks hold city management 1 and difficulty 1, autosave and battle hints on, difficulty 0,
// computer moves display 2, tutorial hints enabled and none shown.
const Bytes DefaultRecord = {
    0x00, 0xA6, 0xBF, 0xFF, 0xFF, 0xFF, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x07, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Puts value into the width bits at bit position pos (most significant bit first), independently
// of the stream under test.
void PutBits(Bytes& bytes, u32 pos, u32 width, u32 value)
{
    // Bit 0 is the top bit of byte 0, so position 18 is byte 2, mask 0x20. Zero bits are cleared
    // as well as one bits set, which lets a call overwrite a field that already holds a value.
    for (u32 i = 0; i < width; ++i) {
        const u32 bit = pos + i;
        const u8 mask = static_cast<u8>(0x80 >> (bit % 8));
        if ((value >> (width - 1 - i)) & 1u)
            bytes[bit / 8] |= mask;
        else
            bytes[bit / 8] &= static_cast<u8>(~mask);
    }
}

u32 GetBits(const Bytes& bytes, u32 pos, u32 width)
{
    u32 value = 0;
    // Reads in the same order as PutBits. The first 18 bits of DefaultRecord give 0xA6 x 4 + 2 =
    // 666, and the 5 bits from 18 give 31.
    for (u32 i = 0; i < width; ++i)
        value = (value << 1) | ((bytes[(pos + i) / 8] >> (7 - (pos + i) % 8)) & 1u);
    return value;
}

// A record as the game writes it: the mark bit 446 set and the CRC-32 of bytes 0 to 55 in the
// last four. DefaultRecord itself has neither, as records written before the check.
Bytes Sealed(Bytes record)
{
    // The value 2 in two bits sets bit 446 and clears bit 447. Both lie in byte 55, inside the
    // range the CRC covers, so they must be written before it is computed.
    PutBits(record, 446, 2, 2);
    PutBits(record, 448, 32, static_cast<u32>(crc32(0, record.data(), 56)));
    return record;
}

// Bit positions of the record.
constexpr u32 SlotCampaignIdAt(u32 slot) { return 18 + 5 * slot; }
// Six 5-bit campaign ids fill bits 18 to 47, so the 2-bit game modes follow at 48 and end at bit
// 59.
constexpr u32 SlotGameModeAt(u32 slot) { return 48 + 2 * slot; }
// A block is 51 bits long, and six of them fill bits 60 to 365, right up to the autosave bit. Slot
// 5, for example, starts at 60 + 255 = 315.
constexpr u32 SlotBlockAt(u32 slot) { return 60 + 51 * slot; }
constexpr u32 AutosaveAt = 366;
constexpr u32 BattleHintsAt = 367;
constexpr u32 DifficultyAt = 368;
constexpr u32 MovesDisplayAt = 370;
constexpr u32 HintsEnabledAt = 372;
// One bit for each of the 25 hints, ending at 397, just before the save serials.
constexpr u32 HintShownAt = 373;
// Six 8-bit serials end at bit 445. Then come the two bits at 446 and the 32-bit CRC from 448,
// which closes the record at bit 480, or 60 bytes.
constexpr u32 SaveSerialAt(u32 slot) { return 398 + 8 * slot; }

struct FieldChange {
    u32 pos;
    u32 width;
    u32 value;
};

// Describes one change twice: as setter calls on the object and as bit edits of the default
// record. The two must lead to the same bytes. The name becomes part of the test name, so it has
// to be unique and made of letters, digits or underscores.
struct OptionCase {
    const char* name;
    std::function<void(GameModeSettings&)> change;
    std::vector<FieldChange> fields;
};

class GameModeSettingsTest : public testing::Test {
protected:
    // Without this, hints switched off or marked as shown by one test would appear in the records
    // the next one writes.
    void TearDown() override { TutorialHints::DeleteInstance(); }
};

class SettingsRecordTest : public testing::TestWithParam<OptionCase> {
protected:
    void TearDown() override { TutorialHints::DeleteInstance(); }
};

} // namespace

TEST_F(GameModeSettingsTest, NewObjectWritesTheDefaultRecord)
{
    GameModeSettings settings;
    EXPECT_EQ(settings.SerializedSize(), 60);
    u16 size = 0;
    const u8* image = settings.Serialize(size);
    ASSERT_EQ(size, 60);
    EXPECT_EQ(Bytes(image, image + size), Sealed(DefaultRecord));
    settings.Reset();

    GameModeSettings reader;
    // A value other than the record's 0 shows that reading really replaces it. The record is
    // passed unsealed, so this also checks that one without the mark bit is still accepted.
    reader.SetDifficulty(2);
    EXPECT_TRUE(reader.DeserializeFrom(DefaultRecord));
    EXPECT_EQ(reader.Difficulty(), 0u);
    for (u8 slot = 0; slot < GameModeSettings::SlotCount; ++slot)
        EXPECT_EQ(reader.Slot(slot), Slot{});
}

// Each option changes exactly its own bits of the record.
TEST_P(SettingsRecordTest, OptionChangesOnlyItsOwnFields)
{
    const OptionCase& c = GetParam();
    GameModeSettings settings;
    c.change(settings);
    Bytes expected = DefaultRecord;
    for (const FieldChange& field : c.fields)
        PutBits(expected, field.pos, field.width, field.value);
    expected = Sealed(expected);
    const Bytes written = settings.SerializeToBytes();
    ASSERT_EQ(written.size(), expected.size());
    // Comparing single bits makes a failure name the position, which can be looked up in the
    // constants above.
    for (u32 bit = 0; bit < expected.size() * 8; ++bit)
        ASSERT_EQ(GetBits(written, bit, 1), GetBits(expected, bit, 1)) << "bit " << bit;

    // Read back into a fresh object, it writes the same bytes again.
    GameModeSettings reader;
    // The written hints must come back from the bytes. With the old singleton still alive, a
    // reader that ignored them would pass.
    TutorialHints::DeleteInstance();
    ASSERT_TRUE(reader.DeserializeFrom(written));
    EXPECT_EQ(reader.SerializeToBytes(), written);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SettingsRecordTest,
    testing::Values(
        OptionCase{"AutosaveOff", [](GameModeSettings& s) { s.SetAutosave(false); }, {{AutosaveAt, 1, 0}}},
        OptionCase{"BattleHintsOff", [](GameModeSettings& s) { s.SetBattleHints(false); }, {{BattleHintsAt, 1, 0}}},
        OptionCase{"Hard", [](GameModeSettings& s) { s.SetDifficulty(2); }, {{DifficultyAt, 2, 2}}},
        OptionCase{"MovesAnimated", [](GameModeSettings& s) { s.SetComputerMovesDisplay(0); },
                   {{MovesDisplayAt, 2, 0}}},
        OptionCase{"MovesJump", [](GameModeSettings& s) { s.SetComputerMovesDisplay(1); }, {{MovesDisplayAt, 2, 1}}},
        OptionCase{"HintsDisabled", [](GameModeSettings&) { TutorialHints::Instance()->SetEnabled(0); },
                   {{HintsEnabledAt, 1, 0}}},
        OptionCase{"FirstAndLastHintShown",
                   [](GameModeSettings&) {
                       // Hints 0 and 24 are the two ends of the field, bits 373 and 397, so a
                       // field that is shifted or too short shows up.
                       std::vector<bool> shown(25, false);
                       shown[0] = shown[24] = true;
                       TutorialHints::Instance()->SetShownFlags(shown);
                   },
                   {{HintShownAt, 1, 1}, {HintShownAt + 24, 1, 1}}},
        OptionCase{"SlotHeader",
                   [](GameModeSettings& s) {
                       // The slot is chosen before StoreSlotHeader, which copies the current
                       // values into it. Difficulty therefore appears twice in the expected
                       // fields, once in the slot's block and once as the global option. Mode 3
                       // and choice 7 fill their fields completely, so a field that is too narrow
                       // would lose bits.
                       s.SetCurrentSlot(5);
                       s.SetCampaignId(17);
                       s.SetGameMode(3);
                       s.SetHumanNationChoices(1, 7);
                       s.SetDifficulty(2);
                       s.StoreSlotHeader();
                   },
                   {{SlotCampaignIdAt(5), 5, 17},
                    {SlotGameModeAt(5), 2, 3},
                    {SlotBlockAt(5) + 43, 3, 1},
                    {SlotBlockAt(5) + 46, 3, 7},
                    {SlotBlockAt(5) + 49, 2, 2},
                    {DifficultyAt, 2, 2}}},
        OptionCase{"SlotOptions",
                   [](GameModeSettings& s) {
                       s.SetCityManagement(false);
                       s.SetHumanAlliance(true);
                       s.SetActionsPerTurn(5);
                       // One of the 5 actions is used, so the limit is stored as 5 and the actions
                       // left as 4.
                       s.UseAction();
                       s.SetTurnTimeLimit(200);
                       s.SetBattleTimeLimit(60);
                       // Must follow SetTurnTimeLimit, which sets the time left to the full limit.
                       // The 59500 ms are stored as 60, the whole seconds plus one.
                       s.SetTurnTimeLeft(59500.0f);
                       // 511 is the largest number the 9-bit field can hold.
                       s.SetElapsedTurns(511);
                       s.SetEndlessPlay(true);
                       s.SetCurrentSlot(2);
                       s.StoreSlotOptions();
                   },
                   {{SlotBlockAt(2) + 0, 1, 0},
                    {SlotBlockAt(2) + 1, 1, 1},
                    {SlotBlockAt(2) + 4, 3, 5},
                    {SlotBlockAt(2) + 7, 3, 4},
                    {SlotBlockAt(2) + 10, 8, 200},
                    {SlotBlockAt(2) + 18, 7, 60},
                    {SlotBlockAt(2) + 25, 8, 60},
                    {SlotBlockAt(2) + 33, 9, 511},
                    {SlotBlockAt(2) + 42, 1, 1}}},
        OptionCase{"SaveSerialsAfterTheHints",
                   [](GameModeSettings& s) {
                       // Everything but the serial keeps its empty value, so the rest of slots 1
                       // and 5 must stay as in the default record. Their serials start at 398 + 8
                       // = 406 and 398 + 40 = 438.
                       Slot counted;
                       counted.saveSerial = 7;
                       s.SetSlot(1, counted);
                       counted.saveSerial = 255;
                       s.SetSlot(5, counted);
                   },
                   {{SaveSerialAt(1), 8, 7}, {SaveSerialAt(5), 8, 255}}},
        OptionCase{"ClearedSlotIsEmptyAgain",
                   [](GameModeSettings& s) {
                       s.SetCurrentSlot(0);
                       s.SetCampaignId(4);
                       s.SetGameMode(1);
                       s.SetActionsPerTurn(3);
                       s.StoreSlotHeader();
                       s.StoreSlotOptions();
                       // The slot is filled first, header and options, so the empty field list
                       // demands that clearing takes every stored bit back to its default.
                       s.ClearSlot(0);
                   },
                   {}}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

// The first 18 bits hold the magic value; only their low 16 bits are compared.
TEST_F(GameModeSettingsTest, RecordWithoutTheMagicEmptiesSlotsAndResetsHintsOnly)
{
    struct MagicCase {
        u32 magic;
        bool accepted;
    };
    // The last two values differ from 666 only in the top two of the 18 bits, which the comparison
    // ignores, so they are accepted.
    for (const MagicCase c : {MagicCase{666, true}, MagicCase{665, false}, MagicCase{0, false},
                              MagicCase{666 | 0x10000, true}, MagicCase{666 | 0x20000, true}}) {
        SCOPED_TRACE(c.magic);
        GameModeSettings settings;
        // Every value set here differs from the record's, so an accepted record visibly overwrites
        // it and a refused one visibly leaves it.
        settings.SetDifficulty(2);
        settings.SetAutosave(false);
        settings.SetCurrentSlot(3);
        settings.SetCampaignId(8);
        settings.SetGameMode(1);
        settings.StoreSlotHeader();
        TutorialHints::Instance()->SetEnabled(0);
        TutorialHints::Instance()->SetShownFlags(std::vector<bool>(25, true));

        Bytes record = DefaultRecord;
        PutBits(record, 0, 18, c.magic);
        EXPECT_EQ(settings.DeserializeFrom(record), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(settings.Difficulty(), 0u);
            EXPECT_TRUE(settings.Autosave());
            EXPECT_EQ(settings.Slot(3), Slot{});
        } else {
            EXPECT_EQ(settings.Difficulty(), 2u);
            EXPECT_FALSE(settings.Autosave());
            EXPECT_EQ(settings.SlotCampaignId(3), GameModeSettings::NoCampaign);
            EXPECT_EQ(settings.SlotGameMode(3), 1u); // only the campaign ids are emptied
        }
        // Holds in both cases, for different reasons: an accepted record carries these hint values
        // itself, while a refused one makes the reader reset the hints.
        EXPECT_EQ(TutorialHints::Instance()->IsEnabled(), 1);
        EXPECT_EQ(TutorialHints::Instance()->ShownFlags(), std::vector<bool>(25, false));
        // The loop runs inside a single test, so TearDown comes too late to give the next case
        // fresh hints.
        TutorialHints::DeleteInstance();
    }
}

TEST_F(GameModeSettingsTest, ShortOrOutOfRangeRecordsAreRejected)
{
    struct BadRecord {
        const char* name;
        Bytes bytes;
    };
    Bytes unknownCampaign = DefaultRecord;
    // 29 is one past the last campaign, 28, and is not the 31 that marks an empty slot.
    PutBits(unknownCampaign, SlotCampaignIdAt(1), 5, 29);
    Bytes badSlotDifficulty = DefaultRecord;
    // A 2-bit field can hold 3, but the reader refuses that value for the difficulties and for the
    // moves display.
    PutBits(badSlotDifficulty, SlotBlockAt(4) + 49, 2, 3);
    Bytes badDifficulty = DefaultRecord;
    PutBits(badDifficulty, DifficultyAt, 2, 3);
    Bytes badMovesDisplay = DefaultRecord;
    PutBits(badMovesDisplay, MovesDisplayAt, 2, 3);
    // The record's own check: any bit changed in a checked record, and bits after the hints in a
    // record without the check.
    Bytes flippedSlotBit = Sealed(DefaultRecord);
    // Mask 0x04 in byte 12 is bit 101, inside slot 0's block, so the stored CRC no longer matches
    // the contents.
    flippedSlotBit[12] ^= 0x04;
    Bytes flippedCheckBit = Sealed(DefaultRecord);
    // Byte 58 belongs to the CRC itself, which fills bytes 56 to 59. Here the contents are intact
    // and the check value is wrong.
    flippedCheckBit[58] ^= 0x80;
    Bytes serialWithoutCheck = DefaultRecord;
    PutBits(serialWithoutCheck, SaveSerialAt(2), 8, 3);
    Bytes zeroBitSet = DefaultRecord;
    // Sets the mark bit and bit 447 together, then computes a matching CRC. The check value is
    // right, so only bit 447 can cause the refusal.
    PutBits(zeroBitSet, 446, 2, 3);
    PutBits(zeroBitSet, 448, 32, static_cast<u32>(crc32(0, zeroBitSet.data(), 56)));
    const BadRecord cases[] = {
        {"a bit of a checked record flipped", flippedSlotBit},
        {"a bit of the check value flipped", flippedCheckBit},
        {"a save serial without the check", serialWithoutCheck},
        {"bit 447 set", zeroBitSet},
        {"empty", {}},
        {"59 bytes", Bytes(DefaultRecord.begin(), DefaultRecord.end() - 1)},
        {"unknown campaign", unknownCampaign},
        {"slot difficulty 3", badSlotDifficulty},
        {"difficulty 3", badDifficulty},
        {"moves display 3", badMovesDisplay},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.name);
        GameModeSettings settings;
        settings.SetCurrentSlot(0);
        settings.SetCampaignId(2);
        settings.StoreSlotHeader();
        // The bad records hold difficulty 0 wherever they are not damaged, so a remaining 1 shows
        // that no option was applied before the refusal. For moves display 3 this matters most,
        // since the valid difficulty comes earlier in the record.
        settings.SetDifficulty(1);
        EXPECT_FALSE(settings.DeserializeFrom(c.bytes));
        // A refusal still empties the slots' campaign ids, although the options are kept.
        EXPECT_EQ(settings.SlotCampaignId(0), GameModeSettings::NoCampaign);
        EXPECT_EQ(settings.Difficulty(), 1u);
        EXPECT_EQ(settings.ComputerMovesDisplay(), 2u);
    }
}

TEST_F(GameModeSettingsTest, TurnTimeLeftIsStoredInWholeSecondsPlusOne)
{
    struct TimeCase {
        f32 leftMs;
        u16 storedSeconds;
    };
    // Whole seconds plus one: 59500 ms gives 59 + 1 = 60, 999 ms gives 1 and 1000 ms gives 2. A
    // time far below zero is stored as 0 and not as a negative number, which the unsigned field
    // could not hold.
    for (const TimeCase c : {TimeCase{59500.0f, 60}, TimeCase{0.0f, 1}, TimeCase{999.0f, 1}, TimeCase{1000.0f, 2},
                             TimeCase{-5000.0f, 0}}) {
        SCOPED_TRACE(c.leftMs);
        GameModeSettings settings;
        settings.SetCurrentSlot(1);
        settings.SetTurnTimeLimit(100);
        // Set after the limit, because SetTurnTimeLimit would replace it with the full 100
        // seconds.
        settings.SetTurnTimeLeft(c.leftMs);
        settings.SetBattleTimeLimit(30);
        settings.StoreSlotOptions();
        EXPECT_EQ(settings.Slot(1).options.turnTimeLeft, c.storedSeconds);

        // A value other than 0 makes the reset by LoadSlotOptions visible.
        settings.SetBattleTimeLeft(1234.0f);
        settings.LoadSlotOptions(1, true);
        // Rounding is not undone on loading: 59500 ms comes back as 60000 ms.
        EXPECT_EQ(settings.TurnTimeLeft(), c.storedSeconds * 1000.0f);
        EXPECT_EQ(settings.TurnTimeLimit(), 100);
        EXPECT_EQ(settings.BattleTimeLimit(), 30);
        EXPECT_EQ(settings.BattleTimeLeft(), 0.0f); // reset, not restored
    }
}

TEST_F(GameModeSettingsTest, ResetDefaultsKeepsOptionsGameKindAndSlots)
{
    GameModeSettings settings;
    // Each value set from here on differs from the one a new object has, so the checks after
    // ResetDefaults can tell kept from reset.
    settings.SetDifficulty(2);
    settings.SetComputerMovesDisplay(0);
    settings.SetGameType(1);
    settings.SetGameMode(2);
    settings.SetMultiplayer();
    settings.SetCurrentSlot(4);
    settings.SetCampaignId(6);
    // Stores campaign 6 in slot 4 before the reset. Afterwards the slot still holds it, while the
    // current campaign id is back to NoCampaign.
    settings.StoreSlotHeader();
    settings.SetTurnTimeLimit(60);
    // Timers start paused, so the timer has to run first for the later check to prove that the
    // reset pauses it.
    settings.ResumeTurnTimer();
    settings.SetActionsPerTurn(4);
    settings.SetCityManagement(false);
    settings.SetElapsedTurns(12);

    settings.ResetDefaults();
    EXPECT_EQ(settings.Difficulty(), 2u);
    EXPECT_EQ(settings.ComputerMovesDisplay(), 0u);
    EXPECT_EQ(settings.GameType(), 1u);
    EXPECT_EQ(settings.GameMode(), 2u);
    EXPECT_TRUE(settings.IsMultiplayer());
    EXPECT_EQ(settings.CurrentSlot(), 4);
    EXPECT_EQ(settings.SlotCampaignId(4), 6u);
    EXPECT_EQ(settings.CampaignId(), GameModeSettings::NoCampaign);
    EXPECT_FALSE(settings.HasTurnTimeLimit());
    EXPECT_TRUE(settings.TurnTimerPaused());
    EXPECT_FALSE(settings.HasActionLimit());
    EXPECT_TRUE(settings.CityManagement());
    EXPECT_EQ(settings.ElapsedTurns(), 0);
}

TEST_F(GameModeSettingsTest, ActionsAndTimers)
{
    GameModeSettings settings;
    EXPECT_TRUE(settings.TurnTimerPaused());
    EXPECT_TRUE(settings.BattleTimerPaused());
    // With no actions left, using one stays at 0 and does not wrap round to a large number.
    settings.UseAction();
    EXPECT_EQ(settings.ActionsLeft(), 0);
    settings.SetActionsPerTurn(3);
    settings.UseAction();
    settings.UseAction();
    EXPECT_EQ(settings.ActionsLeft(), 1);
    settings.RefillActions();
    EXPECT_EQ(settings.ActionsLeft(), 3);

    // Limits are given in seconds and the time left is kept in milliseconds, so 60 becomes 60000.
    // Setting a limit also fills the time left.
    settings.SetTurnTimeLimit(60);
    EXPECT_EQ(settings.TurnTimeLeft(), 60000.0f);
    // A timer that has run past its end reads as 0, never as a negative time.
    settings.SetTurnTimeLeft(-20.0f);
    EXPECT_EQ(settings.TurnTimeLeft(), 0.0f);
    settings.RestartTurnTimer();
    EXPECT_EQ(settings.TurnTimeLeft(), 60000.0f);
    settings.SetBattleTimeLimit(45);
    EXPECT_TRUE(settings.HasBattleTimeLimit());
    EXPECT_EQ(settings.BattleTimeLeft(), 45000.0f);
}

TEST_F(GameModeSettingsTest, CampaignTablesAndSlotNations)
{
    EXPECT_STREQ(GameModeSettings::CampaignDataName(0), "Assyria");
    EXPECT_STREQ(GameModeSettings::CampaignDataName(17), "QBabylon");
    // Ids 17 and 28 share one data name, so a name does not identify a campaign. From 29 on there
    // is no campaign, and the lookup gives an empty string instead of failing.
    EXPECT_STREQ(GameModeSettings::CampaignDataName(28), "QBabylon");
    EXPECT_STREQ(GameModeSettings::CampaignDataName(25), "UMacedoniansFixed");
    EXPECT_STREQ(GameModeSettings::CampaignDataName(29), "");
    // Copies the list into a vector so that it can be compared whole, order included.
    const auto nations = [](u32 id) {
        const auto list = GameModeSettings::CampaignNations(id);
        return std::vector<NationId>(list.begin(), list.end());
    };
    EXPECT_EQ(nations(4), (std::vector<NationId>{12, 8, 10, 3}));
    EXPECT_EQ(nations(8), (std::vector<NationId>{10, 15}));
    EXPECT_EQ(nations(24), (std::vector<NationId>{3}));
    EXPECT_EQ(nations(28), (std::vector<NationId>{8}));
    EXPECT_TRUE(nations(31).empty());

    GameModeSettings settings;
    settings.SetCurrentSlot(2);
    settings.SetCampaignId(5);
    // Choices are stored in 3 bits, too few for a nation id such as 15. Choice 4 falls outside the
    // campaign's list and reads back as NoNation, while choice 3 still finds its nation.
    settings.SetHumanNationChoices(3, 4);
    settings.StoreSlotHeader();
    EXPECT_EQ(settings.SlotFirstHumanNation(2), 3);
    EXPECT_EQ(settings.SlotSecondHumanNation(2), GameModeSettings::NoNation); // outside the list
    EXPECT_EQ(settings.SlotCampaignId(9), GameModeSettings::NoCampaign);     // no such slot
}
