#pragma once
// The language texts: numbered 16-bit texts in text groups, read from ".clng" files under
// "lang/". A text is addressed by a group id and an index inside the group.
//
// File grammar (XML, UTF-8; one root element of any name):
//   <textgroup id="G" count="N">          a group of N slots; a later group with an id already
//     <text id="I">UTF-8 text</text>      loaded, from this or another file, replaces it whole
//   </textgroup>
// Groups may stand at any depth. Elements inside a "text" are ignored; of its character data
// the last piece counts. A slot the file leaves out reads as the empty text.
//
// A file is read whole or not at all: it is rejected, with the reason in LastError() and the
// dictionary unchanged, when it is not well-formed XML, when a group or text lacks its id or count
// or gives one that is not a whole number, when a count passes MaxGroupSlots, when a text's id is
// not below its group's count or comes twice in a group, when a group stands inside another
// group or a text, or when a text is not valid UTF-8.
#include "core/Types.h"

#include <cstddef>
#include <map>
#include <string>

namespace Ostrel {

class FilesystemManager;

class TextDictionary {
public:
    // The language folder names by language index (LanguageCode).
    static constexpr u32 LanguageCount = 13;
    // The most slots a group may declare.
    static constexpr u32 MaxGroupSlots = 65536;

    TextDictionary() = default;
    TextDictionary(const TextDictionary&) = delete;
    TextDictionary& operator=(const TextDictionary&) = delete;

    // The folder name of a language index: 0 "ERROR", 1 "jp", 2 "en", 3 "fr", 4 "es", 5 "de",
    // 6 "it", 7 "nl", 8 "por", 9 "rus", 10 "kor", 11 "chn_trad", 12 "chn_simp"; an index past the
    // table gives "ERROR", a folder no build makes, so its files are simply missing.
    static const char* LanguageCode(u32 language);

    u32 Language() const { return language_; }
    void SetLanguage(u32 language) { language_ = language; }

    // "lang/" + (with perLanguageFolder: the language's code + "/") + name + ".clng".
    std::string FilePath(const std::string& name, bool perLanguageFolder) const;

    // Reads the file through the engine's file system (a package entry). False when it cannot
    // be read or is rejected; the dictionary is then unchanged.
    bool LoadFile(const std::string& name, bool perLanguageFolder);
    bool LoadFile(FilesystemManager& fileSystem, const std::string& name, bool perLanguageFolder);
    // The same from bytes in memory; source names them in messages.
    bool LoadFromMemory(const void* data, std::size_t size, const std::string& source);

    // Null when the group is not loaded or index is not below its slot count; otherwise the
    // slot's text (the empty text for a slot the file left out). Valid until the group is
    // unloaded or replaced.
    const char16_t* GetText(u32 group, u32 index) const;
    // The group's slot count; 0 when it is not loaded.
    u32 GroupSize(u32 group) const;
    bool HasGroup(u32 group) const { return groups_.count(group) != 0; }

    // Frees the group's texts; an unknown group is ignored.
    void UnloadGroup(u32 group);
    void Clear();

    // Why the last file was not loaded (empty after a file was loaded).
    const std::string& LastError() const { return lastError_; }

    // One group: its declared slot count and the texts the file gave by slot; a slot below the
    // count that the file left out is empty. Kept sparse, so a large count costs nothing.
    struct Group {
        u32 count = 0;
        std::map<u32, std::u16string> texts;
    };

private:
    bool Reject(const std::string& source, const std::string& reason);

    u32 language_ = 2;
    std::map<u32, Group> groups_;
    std::string lastError_;
};

} // namespace Ostrel
