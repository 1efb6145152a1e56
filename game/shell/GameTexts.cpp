/*
 * Wraps a text dictionary: it loads and frees the groups, then builds save slot labels, tutorial
 * page lists and ordinals from them. Slot labels join two sources, the mode or difficulty from
 * IGameModeSettings and the button texts of group 0. Texts are looked up at the time of each call,
 * so labels follow whatever groups are loaded then. Missing texts become empty strings before they
 * are joined.
 */
#include "shell/GameTexts.h"

#include "shell/IGameModeSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

// The language files, in the order they are read.
const char* const kLanguageFiles[] = {
    "buttons", "buildings", "units", "nations", "campaigns", "tutorials",
    "msgs", "other", "credits", "menu", "other_texts", "objectives",
};

// A slot label holds at most this many code units, its terminator included.
constexpr std::size_t kSlotLabelCapacity = 128;

// A text of 128 units or more is cut to 127, leaving room for the terminator; one of 127 passes
// whole.
std::u16string CutSlotLabel(std::u16string text)
{
    if (text.size() >= kSlotLabelCapacity)
        text.resize(kSlotLabelCapacity - 1);
    return text;
}

// A std::u16string must not be built from a null pointer, which is what a missing text gives.
std::u16string TextOrEmpty(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

GameTexts::GameTexts() : dictionary_(std::make_unique<Ostrel::TextDictionary>())
{
    dictionary_->SetLanguage(2);
}

GameTexts::~GameTexts() = default;

void GameTexts::LoadGroups()
{
    for (const char* name : kLanguageFiles)
        dictionary_->LoadFile(name, true);
}

void GameTexts::LoadGroups(Ostrel::FilesystemManager& fileSystem)
{
    for (const char* name : kLanguageFiles)
        dictionary_->LoadFile(fileSystem, name, true);
}

void GameTexts::UnloadGroups()
{
    for (u32 group = 0; group <= 8; ++group)
        dictionary_->UnloadGroup(group);
    // Groups 9 and 10 are the campaign texts; the loops around them cover 0 to 8 and 11 to 16.
    // Groups 17 and 18 are skipped.
    dictionary_->UnloadGroup(TextGroupCampaignNames);
    dictionary_->UnloadGroup(TextGroupCampaignDescriptions);
    for (u32 group = TextGroupMessages; group <= TextGroupObjectives; ++group)
        dictionary_->UnloadGroup(group);
    dictionary_->UnloadGroup(TextGroupTutorialTitles);
    for (u32 group = TextGroupTutorialPages; group <= 45; ++group)
        dictionary_->UnloadGroup(group);
}

std::vector<const char16_t*> GameTexts::TutorialPages(u8 n) const
{
    // Hint 3 reads group 23. The sum wraps at 256, so n = 236 reads group 0.
    const u32 group = (n + TextGroupTutorialPages) % 256;
    const u32 count = dictionary_->GroupSize(group) % 256;
    std::vector<const char16_t*> pages;
    pages.reserve(count);
    // Stores the dictionary's own pointers, not copies of the texts.
    for (u32 index = 0; index < count; ++index)
        pages.push_back(Text(group, index));
    return pages;
}

std::u16string GameTexts::SlotModeLabel(u32 slot) const
{
    if (slot >= IGameModeSettings::SlotCount)
        return {};
    switch (IGameModeSettings::Get()->SlotGameMode(static_cast<u8>(slot))) {
    case 1:
        // The button text is itself the format here, so a percent sign in it would be read as a
        // conversion.
        return CutSlotLabel(Format(ButtonText(91)));
    case 2:
        // The slash is part of the format, so with both texts missing the label is "/" and not
        // empty.
        return CutSlotLabel(Ostrel::FormatWide(u"%ls/%ls", TextOrEmpty(ButtonText(58)), TextOrEmpty(ButtonText(63))));
    case 3:
        return CutSlotLabel(Ostrel::FormatWide(u"%ls/%ls", TextOrEmpty(ButtonText(58)), TextOrEmpty(ButtonText(64))));
    default:
        return {};
    }
}

std::u16string GameTexts::SlotOptionLabel(u32 slot) const
{
    if (slot >= IGameModeSettings::SlotCount)
        return {};
    // Indexed by difficulty: 0 gives text 93, 1 gives 76, 2 gives 77.
    static const u32 labels[] = {93, 76, 77};
    const u32 difficulty = IGameModeSettings::Get()->SlotDifficulty(static_cast<u8>(slot));
    return difficulty < 3 ? TextOrEmpty(ButtonText(labels[difficulty])) : std::u16string();
}

i32 GameTexts::CopyInto(char16_t* buffer, u32 capacity, const std::u16string& text)
{
    // Capacity 0 must be refused first, since capacity - 1 would wrap to a huge unsigned number.
    if (!buffer || capacity < 1)
        return -1;
    // With capacity 8, a text of 10 keeps 7 units, puts the terminator at index 7 and returns -1;
    // a text of 7 fits and returns 7.
    const std::size_t kept = std::min<std::size_t>(text.size(), capacity - 1);
    std::copy_n(text.begin(), kept, buffer);
    buffer[kept] = 0;
    return kept == text.size() ? static_cast<i32>(kept) : -1;
}

std::string OrdinalText(u8 n)
{
    // 11, 12 and 13 take "th" whatever their hundreds (11th, 112th), like every other teen.
    const char* suffix = "th ";
    // 112 leaves 12 and keeps "th"; 121 leaves 21, so its last digit 1 gives "st".
    const u32 lastTwo = n % 100;
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1: suffix = "st "; break;
        case 2: suffix = "nd "; break;
        case 3: suffix = "rd "; break;
        default: break;
        }
    }
    // The longest result, such as "255th ", takes 7 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i%s", static_cast<int>(n), suffix);
    return text;
}
