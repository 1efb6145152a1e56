#pragma once
// The engine settings of "config/config.xml": three texts about the game and, per target
// platform, a section of named, typed values. The engine reads the "PC" section's int "width",
// int "height" and bool "fullscreen".
//
// File grammar (elements in document order; nesting, closing tags, text and comments do not
// matter):
//   <game name="..." company="..." www="..."/>      the three texts (all three required)
//   <platform name="PC"/>                            makes that platform's section current; a
//                                                    name seen before merges into its section
//   <int|bool|float|cfloat|string name="..." v="..."/>
//       an entry of the current section; the value is the element's SECOND attribute whatever
//       its name; "bool" is true only for the exact text "true"; an entry name already in the
//       section keeps its first value.
//   any other element is ignored.
#include "core/ConfigSection.h"
#include "core/Types.h"

#include <map>
#include <string>
#include <string_view>

namespace Ostrel {

class FilesystemManager;

class ConfigStore {
public:
    // Platform ids of the "name" attribute of "platform" (exact, case-sensitive names).
    static constexpr i32 PlatformPC = 0;         // "PC"
    static constexpr i32 PlatformConsoleA = 3;   // "ConsoleA"
    static constexpr i32 PlatformHandheldA = 4;  // "HandheldA"
    static constexpr i32 PlatformPhoneA = 6;     // "PhoneA"
    static constexpr i32 PlatformPhoneB = 7;     // "PhoneB"
    static constexpr i32 PlatformPlayerA = 8;    // "PlayerA"
    static constexpr i32 PlatformHandheldB = 9;  // "HandheldB"
    static constexpr i32 PlatformHandheldC = 10; // "HandheldC"
    static constexpr i32 PlatformUnknown = 11;   // any other name

    // The process-wide store, created empty on first call.
    static ConfigStore* Instance();
    static bool Exists();
    static void DeleteInstance();

    static i32 PlatformIdOf(std::string_view name);

    // Reads path as a package entry through the engine's file system (or the one given) and
    // applies it. False, with a message on standard error and in LastError, when the file
    // cannot be read, is not well-formed XML, breaks the grammar (a "game" attribute missing,
    // an entry before any "platform", an entry without "name" or without a second attribute)
    // or leaves the "PC" section without "width", "height" or "fullscreen"; the store is then
    // unchanged.
    bool Load(const std::string& path);
    bool Load(FilesystemManager& fileSystem, const std::string& path);
    // The same for bytes already in memory; source names them in messages.
    bool LoadFromMemory(const void* data, std::size_t size, const std::string& source = "config");

    // The platform's section, or null.
    const ConfigSection* FindSection(i32 platformId) const;
    std::size_t SectionCount() const { return sections_.size(); }

    const std::string& GameName() const { return gameName_; }
    const std::string& Company() const { return company_; }
    const std::string& WebAddress() const { return webAddress_; }
    const std::string& LastError() const { return lastError_; }

private:
    bool Reject(const std::string& source, const std::string& reason);

    std::map<i32, ConfigSection> sections_;
    std::string gameName_;
    std::string company_;
    std::string webAddress_;
    std::string lastError_;
};

} // namespace Ostrel
