#pragma once
#include "core/Types.h"

#include <map>
#include <string>

// The settings the outside launcher writes into LAUNCHER.INI: whitespace-separated key and value
// tokens taken two at a time. Lives only during start-up.
class LauncherSettings {
public:
    // The nearest 32-bit float to 1024 / 600.
    static constexpr f32 WideScreenAspect = 1.7066667f;

    // Reads folder + fileName. False when the folder is unknown (empty) or the file cannot be
    // opened (after printing the path).
    bool Load(const std::string& folder, const std::string& fileName);
    // Reads settings from text; the first occurrence of a key wins.
    void Parse(const std::string& text);
    // The value of key ("TRUE" exactly is true); a missing key prints a note and reads false.
    bool Flag(const std::string& key) const;
    // Whether the primary display's aspect is within 0.01 of the wide-screen aspect.
    bool MatchesScreenAspect() const;
    static bool AspectMatches(i32 width, i32 height);

private:
    std::map<std::string, bool> values_;
};
