/*
 * Loads small language files from memory into GameTexts and compares the getters, the formatters
 * and the save slot labels with known texts. Texts live in numbered groups, and a group read later
 * replaces an earlier one with the same number, so the order of the files decides what a getter
 * returns. Two kinds of absence are kept apart throughout: a slot inside a group that has no text
 * gives an empty string, while an index past the group or a group that was not loaded gives null.
 * The fixture fills the singleton before each test and deletes it afterwards; the last data test
 * reads the built English files instead.
 */
#include "campaign/GameModeSettings.h"
#include "files/CompressedFilesystemManager.h"
#include "shell/GameTexts.h"
#include "support/DataFolderAssets.h"
#include "support/MemoryFilesystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Base names only; the test turns "menu" into "lang/en/menu.clng".
const char* const kFiles[] = {"buttons", "buildings", "units", "nations", "campaigns", "tutorials",
                              "msgs", "other", "credits", "menu", "other_texts", "objectives"};

// One language file holding, for each listed group, a text "g<group>i<index>" at every index
// below count except those listed as left out.
std::string GroupFile(const std::vector<u32>& groups, u32 count)
{
    std::string xml = "<language>";
    for (u32 group : groups) {
        xml += "<textgroup id=\"" + std::to_string(group) + "\" count=\"" + std::to_string(count) + "\">";
        // Index 1 is skipped although count still covers it, which makes a slot inside the group
        // without a text. GroupFile({5}, 3) holds "g5i0" and "g5i2" under a count of 3.
        for (u32 index = 0; index < count; ++index)
            if (index != 1)
                xml += "<text id=\"" + std::to_string(index) + "\">g" + std::to_string(group) + "i" +
                       std::to_string(index) + "</text>";
        xml += "</textgroup>";
    }
    return xml + "</language>";
}

std::u16string Shown(const char16_t* text)
{
    // A string must not be built from a null pointer, and the marker keeps null distinct from an
    // empty text in comparisons and failure messages.
    return text ? std::u16string(text) : u"<null>";
}

std::u16string Expected(u32 group, u32 index)
{
    std::u16string text = u"g";
    // The digits are ASCII, so widening them one by one gives valid UTF-16: Expected(5, 7) is
    // "g5i7".
    for (char c : std::to_string(group))
        text += static_cast<char16_t>(c);
    text += u"i";
    for (char c : std::to_string(index))
        text += static_cast<char16_t>(c);
    return text;
}

class GameTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<u32> groups;
        // Group 11 is left out because "other" is read after "msgs" and would replace the formats
        // there. Group 16 may stay in, since "objectives" comes later and replaces it.
        for (u32 group = 0; group <= 16; ++group)
            if (group != 11)
                groups.push_back(group);
        groups.push_back(19);
        // The plain groups in "other" (read after "msgs", before "objectives"), the formats and
        // tutorials where they belong.
        files_.AddFile("lang/en/other.clng", GroupFile(groups, 120));
        // The count of 60 makes id 1 an empty slot inside the group and id 200 an index beyond it;
        // the formatting test relies on both.
        files_.AddFile("lang/en/msgs.clng",
                       "<l><textgroup id=\"11\" count=\"60\">"
                       "<text id=\"49\">Turn of %ls</text>"
                       "<text id=\"58\">%d turns left: %ls, level %d</text>"
                       "<text id=\"59\">%d%% done: %ls</text>"
                       "</textgroup></l>");
        files_.AddFile("lang/en/objectives.clng",
                       "<l><textgroup id=\"16\" count=\"8\"><text id=\"2\">Destroy %ls by %d B.C.</text>"
                       "</textgroup></l>");
        // Tutorial 3 is group 23, as tutorials are numbered from group 20 on. Id 1 is missing on
        // purpose, to leave a gap between two pages.
        files_.AddFile("lang/en/tutorials.clng",
                       "<l><textgroup id=\"23\" count=\"3\"><text id=\"0\">first</text><text id=\"2\">third</text>"
                       "</textgroup></l>");
        // Hidden by group 0 of "other" in the other tests; the save slot test swaps that file for
        // an empty one to bring these labels out.
        files_.AddFile("lang/en/buttons.clng",
                       "<l><textgroup id=\"0\" count=\"100\"><text id=\"58\">Multiplayer</text>"
                       "<text id=\"63\">Quick</text><text id=\"64\">Hot seat</text><text id=\"91\">Single</text>"
                       "<text id=\"93\">Easy</text><text id=\"76\">Normal</text><text id=\"77\">Hard</text>"
                       "</textgroup></l>");
        texts_ = GameTexts::Instance();
        // The language picks the folder, so it has to be set before LoadGroups; 2 leads to
        // "lang/en".
        texts_->SetLanguage(2);
        texts_->LoadGroups(files_);
    }
    void TearDown() override
    {
        GameTexts::DeleteInstance();
        // The save slot test writes slot headers into this singleton; deleting it keeps them out
        // of later tests.
        GameModeSettings::DeleteInstance();
    }

    testsupport::MemoryFilesystem files_;
    // Points at the singleton and does not own it; TearDown deletes it through DeleteInstance.
    GameTexts* texts_ = nullptr;
};

} // namespace

TEST_F(GameTextsTest, LoadsTheTwelveFilesOfTheLanguageFolder)
{
    for (const char* name : kFiles)
        EXPECT_EQ(files_.OpenCount(std::string("lang/en/") + name + ".clng"), 1u) << name;
    EXPECT_EQ(texts_->Language(), 2u);
}

TEST_F(GameTextsTest, EachGetterReadsItsGroup)
{
    // Gives getters of different shapes one signature, so that a single loop can test them; the
    // level of BuildingLevelText is bound in the lambda, with levels 0, 1 and 2 leading to groups
    // 2, 3 and 4.
    struct Case {
        const char* name;
        std::function<const char16_t*(const GameTexts&, u8)> get;
        u32 group;
    };
    const Case cases[] = {
        {"ButtonText", [](const GameTexts& t, u8 i) { return t.ButtonText(i); }, 0},
        {"BuildingName", [](const GameTexts& t, u8 i) { return t.BuildingName(i); }, 1},
        {"BuildingLevelText 0", [](const GameTexts& t, u8 i) { return t.BuildingLevelText(i, 0); }, 2},
        {"BuildingLevelText 1", [](const GameTexts& t, u8 i) { return t.BuildingLevelText(i, 1); }, 3},
        {"BuildingLevelText 2", [](const GameTexts& t, u8 i) { return t.BuildingLevelText(i, 2); }, 4},
        {"UnitName", [](const GameTexts& t, u8 i) { return t.UnitName(i); }, 5},
        {"UnitDescription", [](const GameTexts& t, u8 i) { return t.UnitDescription(i); }, 6},
        {"UnitClassName", [](const GameTexts& t, u8 i) { return t.UnitClassName(i); }, 7},
        {"NationName", [](const GameTexts& t, u8 i) { return t.NationName(i); }, 8},
        {"CampaignDescription", [](const GameTexts& t, u8 i) { return t.CampaignDescription(i); }, 9},
        {"CampaignName", [](const GameTexts& t, u8 i) { return t.CampaignName(i); }, 10},
        {"OtherText", [](const GameTexts& t, u8 i) { return t.OtherText(i); }, 12},
        {"CreditsText", [](const GameTexts& t, u8 i) { return t.CreditsText(i); }, 13},
        {"MenuText", [](const GameTexts& t, u8 i) { return t.MenuText(i); }, 14},
        {"HelpText", [](const GameTexts& t, u8 i) { return t.HelpText(i); }, 15},
        {"TutorialTitle", [](const GameTexts& t, u8 i) { return t.TutorialTitle(i); }, 19},
    };
    // "other" is read after "buttons", so its group 0 replaced the one of "buttons".
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(c.get(*texts_, 7)), Expected(c.group, 7)) << c.name;
        EXPECT_EQ(Shown(c.get(*texts_, 1)), u"") << c.name << ": a slot the file left out";
        // The groups have 120 slots, so 119 is the last valid index and 120 the first one outside.
        EXPECT_EQ(c.get(*texts_, 120), nullptr) << c.name << ": past the group's size";
    }
    // This is the size of the group, not the number of texts: the slot left out at index 1 is
    // counted too.
    EXPECT_EQ(texts_->CreditsCount(), 120u);
}

TEST_F(GameTextsTest, MessagesAreFormattedWithIntegersAndTexts)
{
    char16_t buffer[64];
    // The result is the number of characters written without the terminator: "3 turns left: " is
    // 14, "Market, " is 8 and "level 2" is 7, together 29.
    EXPECT_EQ(texts_->FormatMessage(buffer, 64, 58, 3, u"Market", 2), 29);
    EXPECT_EQ(std::u16string(buffer), u"3 turns left: Market, level 2");
    const std::u16string nation = u"Assyria";
    // Text arguments may be literals, strings or string views; all three kinds are used in this
    // test.
    EXPECT_EQ(texts_->MessageText(49, nation), u"Turn of Assyria");
    EXPECT_EQ(texts_->MessageText(59, 40, std::u16string_view(u"Walls")), u"40% done: Walls");

    EXPECT_EQ(texts_->FormatObjective(buffer, 64, 2, u"Elam", 1200), 25);
    EXPECT_EQ(std::u16string(buffer), u"Destroy Elam by 1200 B.C.");

    // Too small: cut and terminated, and reported.
    EXPECT_EQ(texts_->FormatMessage(buffer, 8, 49, u"Assyria"), -1);
    // A capacity of 8 includes the terminator, so 7 of the 15 characters of "Turn of Assyria" fit.
    EXPECT_EQ(std::u16string(buffer), u"Turn of");
    // With a capacity of 0 there is no room even for the terminator, and the call reports failure
    // in the same way.
    EXPECT_EQ(texts_->FormatMessage(buffer, 0, 49, u"Assyria"), -1);

    // A missing format gives the empty text.
    buffer[0] = u'x';
    EXPECT_EQ(texts_->FormatMessage(buffer, 64, 1), 0) << "a slot the file left out";
    EXPECT_EQ(buffer[0], 0);
    // Refilled so that the zero found below must come from the second call and not from the first.
    buffer[0] = u'x';
    EXPECT_EQ(texts_->FormatMessage(buffer, 64, 200, 5), 0) << "past the group's size";
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(GameTextsTest, TutorialPagesAreTheWholeGroupInOrder)
{
    const std::vector<const char16_t*> pages = texts_->TutorialPages(3);
    // The page list is as long as the group's count, so a missing page keeps its place and later
    // pages do not move up.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(Shown(pages[0]), u"first");
    EXPECT_EQ(Shown(pages[1]), u"") << "a page the file left out";
    EXPECT_EQ(Shown(pages[2]), u"third");
    EXPECT_TRUE(texts_->TutorialPages(4).empty()) << "no such group";
}

TEST_F(GameTextsTest, SaveSlotLabelsNameTheModeAndTheDifficulty)
{
    // Adding the same path again replaces the file. Without its group 0, the labels from "buttons"
    // survive the reload.
    files_.AddFile("lang/en/other.clng", "<l/>");
    texts_->UnloadGroups();
    texts_->LoadGroups(files_);
    GameModeSettings* settings = GameModeSettings::Instance();
    const u32 slotModes[] = {0, 1, 2, 3, 4};
    const u32 slotDifficulties[] = {0, 1, 2, 3, 0};
    for (u8 slot = 0; slot < 5; ++slot) {
        // Selects the slot that StoreSlotHeader writes to, so it must come before the setters'
        // values are stored.
        settings->SetCurrentSlot(slot);
        settings->SetCampaignId(1);
        settings->SetGameMode(slotModes[slot]);
        settings->SetDifficulty(slotDifficulties[slot]);
        settings->StoreSlotHeader();
    }
    // Mode 2 joins button texts 58 and 63 with a slash, mode 3 joins 58 and 64, and mode 1 is text
    // 91 alone. Mode 0 has no label, though its slot still gets the option label for difficulty 0,
    // "Easy".
    const std::u16string modes[] = {u"", u"Single", u"Multiplayer/Quick", u"Multiplayer/Hot seat", u""};
    // Difficulties 0, 1 and 2 are button texts 93, 76 and 77, so the order of the ids does not
    // follow the difficulty; 3 has no label.
    const std::u16string difficulties[] = {u"Easy", u"Normal", u"Hard", u""};
    for (u32 slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(texts_->SlotModeLabel(slot), modes[slot]) << slot;
        EXPECT_EQ(texts_->SlotOptionLabel(slot), difficulties[slot]) << slot;
    }
    EXPECT_EQ(texts_->SlotModeLabel(4), u"") << "an unknown mode";
    EXPECT_EQ(texts_->SlotModeLabel(6), u"") << "past the last slot";
    EXPECT_EQ(texts_->SlotOptionLabel(99), u"");
}

TEST_F(GameTextsTest, UnloadingLeavesEveryGetterWithoutText)
{
    texts_->UnloadGroups();
    EXPECT_EQ(texts_->ButtonText(7), nullptr);
    EXPECT_EQ(texts_->TutorialTitle(7), nullptr);
    EXPECT_EQ(texts_->CreditsCount(), 0u);
    EXPECT_TRUE(texts_->TutorialPages(3).empty());
    // MessageText returns a string by value, so a missing format shows up as an empty text where
    // the plain getters return null.
    EXPECT_EQ(texts_->MessageText(49, u"x"), u"");
}

TEST(GameTextsLanguageTest, AMissingLanguageLeavesEveryTextNull)
{
    testsupport::MemoryFilesystem files;
    // Present only in the English folder, so a fallback to English would show up as "OK" instead
    // of null.
    files.AddFile("lang/en/buttons.clng", "<l><textgroup id=\"0\" count=\"1\"><text id=\"0\">OK</text></textgroup></l>");
    GameTexts texts;
    texts.SetLanguage(5);
    texts.LoadGroups(files);
    EXPECT_EQ(texts.ButtonText(0), nullptr);
    // Language 5 leads to "lang/de"; the file was looked for once and its absence did not stop
    // LoadGroups.
    EXPECT_EQ(files.OpenCount("lang/de/buttons.clng"), 1u);
    char16_t buffer[8] = u"x";
    // Even with no groups loaded the buffer is terminated, so a caller can show it without looking
    // at the result.
    EXPECT_EQ(texts.FormatMessage(buffer, 8, 3, 1), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(OrdinalTextTest, EnglishSuffixesWithTheTeensTakingTh)
{
    // The last two digits decide before the last one does: 111 ends in 11 and takes "th", while
    // 101 and 21 take "st". The trailing space is part of the result, and 0 and 255 are the ends
    // of the u8 range.
    const std::pair<u8, const char*> cases[] = {
        {1, "1st "},     {2, "2nd "},     {3, "3rd "},     {4, "4th "},     {10, "10th "},   {11, "11th "},
        {12, "12th "},   {13, "13th "},   {14, "14th "},   {21, "21st "},   {22, "22nd "},   {23, "23rd "},
        {101, "101st "}, {111, "111th "}, {112, "112th "}, {113, "113th "}, {122, "122nd "}, {0, "0th "},
        {255, "255th "},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(OrdinalText(n), text) << int(n);
}

// The built English texts: every group the game reads is there, and the formats the program
// fills take its arguments.
TEST(GameTextsDataTest, TheBuiltEnglishFilesHoldEveryGroupTheGameReads)
{
    ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
    // The language files are opened by relative paths, so the data folder has to be the current
    // one while they load.
    testsupport::ScopedCurrentFolder inData(VELTRUM_DATA_DIR);
    Ostrel::CompressedFilesystemManager fileSystem;
    GameTexts texts;
    texts.LoadGroups(fileSystem);
    for (u32 group = 0; group <= 44; ++group) {
        // Groups 17 and 18 are exempt from the requirement; a zero size in another group up to 44
        // fails with its number.
        if (group != 17 && group != 18) {
            EXPECT_GT(texts.Dictionary().GroupSize(group), 0u) << group;
        }
    }
    EXPECT_EQ(Shown(texts.ButtonText(49)), u"Back");
    EXPECT_EQ(texts.MessageText(58, 3, u"Market", 2), u"Turns left: 3 (Market, level 2)");
    EXPECT_EQ(texts.ObjectiveText(4, 66, u"Ashur, Nineveh"), u"Control 66% of these cities: Ashur, Nineveh.");
    EXPECT_EQ(texts.SlotModeLabel(0), u"") << "an empty slot";
    EXPECT_GT(texts.CreditsCount(), 5u);
    EXPECT_EQ(Shown(texts.CreditsText(0)), u"VELTRUM Orvantis");
    // Tutorial 24 is group 44, the last one the loop above covers.
    EXPECT_EQ(texts.TutorialPages(24).size(), 2u);
    for (u32 id = 101; id <= 107; ++id)
        EXPECT_FALSE(Shown(texts.OtherText(id)).empty()) << "ranking counter " << id;
    // SlotModeLabel reads its slot from the settings singleton, which would otherwise outlive this
    // test.
    GameModeSettings::DeleteInstance();
}
