// A language file, read as the game reads its texts, then what the screens do with them: plain
// look-ups, messages and objectives formatted with arguments, tutorial pages and credits.
#include "FuzzSupport.h"
#include "shell/GameTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::MemoryFilesystem files;
    files.AddFile("lang/en/msgs.clng", fuzzing::Bytes(data, size));
    GameTexts texts;
    texts.LoadGroups(files);
    const Ostrel::TextDictionary& dictionary = texts.Dictionary();
    // The first few slots of every group the game reads.
    for (u32 group = 0; group <= 45; ++group)
        for (u32 index = 0; index < 8 && index < dictionary.GroupSize(group); ++index)
            (void)dictionary.GetText(group, index);
    char16_t buffer[64];
    for (u32 id = 0; id < 24; ++id) {
        (void)texts.MessageText(id, 12, u"Kestrow", "abc", -7);
        (void)texts.FormatMessage(buffer, 64, id, 3, u"x");
        (void)texts.ObjectiveText(static_cast<u8>(id), u"city", 4, 5);
    }
    for (u8 hint = 0; hint < 4; ++hint)
        (void)texts.TutorialPages(hint);
    for (u32 line = 0; line < texts.CreditsCount() && line < 32; ++line)
        (void)texts.CreditsText(static_cast<u8>(line));
    return 0;
}
