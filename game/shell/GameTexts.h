#pragma once
// Every text the game shows, by text group and index, from the language files: plain texts,
// printf-style messages and objectives, English ordinals and the labels of save slots.
//
// Getters answer the dictionary's text: null when its group is not loaded (a missing language
// file) or the index is past the group's size, the empty text for a slot the file left out.
// Callers that draw texts treat null as no text.
#include "core/Singleton.h"
#include "core/TextDictionary.h"
#include "core/Types.h"
#include "core/WideFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel {
class FilesystemManager;
}

// The text groups the game reads.
enum TextGroupId : u32 {
    TextGroupButtons = 0,               // buttons, options, labels and slot texts
    TextGroupBuildingNames = 1,         // by building type
    TextGroupBuildingLevels = 2,        // 2, 3, 4: building texts by type for levels 0, 1, 2
    TextGroupUnitNames = 5,             // by unit type
    TextGroupUnitDescriptions = 6,      // by unit type
    TextGroupUnitClassNames = 7,        // classes 0..4
    TextGroupNationNames = 8,           // by nation id
    TextGroupCampaignDescriptions = 9,  // by campaign id
    TextGroupCampaignNames = 10,        // by campaign id
    TextGroupMessages = 11,             // printf-style formats
    TextGroupOther = 12,                // ranking counter names 101..107 among them
    TextGroupCredits = 13,              // credits lines
    TextGroupMenuTitles = 14,           // menu screen titles
    TextGroupCityHelp = 15,             // help lines of city options
    TextGroupObjectives = 16,           // formats by objective describe code
    TextGroupTutorialTitles = 19,       // by hint
    TextGroupTutorialPages = 20,        // 20 + n: the pages of hint n
};

class GameTexts : public Ostrel::Singleton<GameTexts> {
public:
    // Language 2 ("en"), no groups.
    GameTexts();
    ~GameTexts();

    void SetLanguage(u32 language) { dictionary_->SetLanguage(language); }
    u32 Language() const { return dictionary_->Language(); }

    // Reads the game's twelve language files from the current language's folder, in a fixed
    // order; a file that is missing or rejected leaves its groups unloaded.
    void LoadGroups();
    void LoadGroups(Ostrel::FilesystemManager& fileSystem);
    // Frees every group the game reads (0 to 16, 19, 20 to 45).
    void UnloadGroups();

    const char16_t* ButtonText(u32 id) const { return Text(TextGroupButtons, id); }
    const char16_t* BuildingName(u8 type) const { return Text(TextGroupBuildingNames, type); }
    const char16_t* BuildingLevelText(u8 type, u8 level) const { return Text(TextGroupBuildingLevels + level, type); }
    const char16_t* UnitName(u8 type) const { return Text(TextGroupUnitNames, type); }
    const char16_t* UnitDescription(u8 type) const { return Text(TextGroupUnitDescriptions, type); }
    const char16_t* UnitClassName(u8 unitClass) const { return Text(TextGroupUnitClassNames, unitClass); }
    const char16_t* HelpText(u8 id) const { return Text(TextGroupCityHelp, id); }
    const char16_t* NationName(u8 nation) const { return Text(TextGroupNationNames, nation); }
    const char16_t* CampaignName(u8 campaign) const { return Text(TextGroupCampaignNames, campaign); }
    const char16_t* CampaignDescription(u8 campaign) const { return Text(TextGroupCampaignDescriptions, campaign); }
    const char16_t* TutorialTitle(u8 hint) const { return Text(TextGroupTutorialTitles, hint); }
    const char16_t* OtherText(u32 id) const { return Text(TextGroupOther, id); }
    const char16_t* CreditsText(u8 line) const { return Text(TextGroupCredits, line); }
    const char16_t* MenuText(u32 id) const { return Text(TextGroupMenuTitles, id); }

    // Formats the arguments into buffer (capacity code units) with message id of group 11 as the
    // format (%d for integers, %ls for 16-bit texts; the arguments are type-checked, see
    // Ostrel::FormatWide). Returns the number of code units written without the terminator, or
    // -1 when the text and its terminator do not fit (the buffer then holds the text cut and
    // terminated). A missing format gives the empty text and 0.
    template <class... Args>
    i32 FormatMessage(char16_t* buffer, u32 capacity, u32 id, const Args&... args) const
    {
        return CopyInto(buffer, capacity, MessageText(id, args...));
    }
    // The same with the group 16 text of an objective's describe code.
    template <class... Args>
    i32 FormatObjective(char16_t* buffer, u32 capacity, u8 describeCode, const Args&... args) const
    {
        return CopyInto(buffer, capacity, ObjectiveText(describeCode, args...));
    }
    // The formatted message as a string of any length (empty when the format is missing).
    template <class... Args>
    std::u16string MessageText(u32 id, const Args&... args) const
    {
        return Format(Text(TextGroupMessages, id), args...);
    }
    template <class... Args>
    std::u16string ObjectiveText(u8 describeCode, const Args&... args) const
    {
        return Format(Text(TextGroupObjectives, describeCode), args...);
    }

    // The number of credits lines (the size of group 13).
    u32 CreditsCount() const { return dictionary_->GroupSize(TextGroupCredits); }
    // Every text of group (n + 20) mod 256 in index order (the group size taken modulo 256);
    // empty when the group is not loaded.
    std::vector<const char16_t*> TutorialPages(u8 n) const;

    // The game mode stored in a save slot, at most 127 characters: mode 1 (campaign) button
    // text 91; 2 (quick campaign) "%ls/%ls" of button texts 58 and 63; 3 (hot seat) of 58 and 64;
    // any other mode, and a slot past the last, the empty text. The caller owns the result.
    std::u16string SlotModeLabel(u32 slot) const;
    // The difficulty stored in a save slot: button text 93 (easy), 76 (normal) or 77 (hard); any
    // other value, and a slot past the last, the empty text.
    std::u16string SlotOptionLabel(u32 slot) const;

    const Ostrel::TextDictionary& Dictionary() const { return *dictionary_; }

private:
    const char16_t* Text(u32 group, u32 index) const { return dictionary_->GetText(group, index); }

    template <class... Args>
    static std::u16string Format(const char16_t* format, const Args&... args)
    {
        return format ? Ostrel::FormatWide(format, args...) : std::u16string();
    }
    // Copies text into buffer with the result rules of FormatMessage.
    static i32 CopyInto(char16_t* buffer, u32 capacity, const std::u16string& text);

    std::unique_ptr<Ostrel::TextDictionary> dictionary_;
};

// n as an English ordinal followed by one space: "1st ", "2nd ", "3rd ", "4th ", "11th ",
// "12th ", "13th ", "21st ", "111th ", "112th ".
std::string OrdinalText(u8 n);
