#pragma once
// One platform's table of named, typed configuration values.
#include "core/Types.h"

#include <map>
#include <optional>
#include <string>

namespace Ostrel {

// A configuration value as one 32-bit word: an i32 for "int", 1 or 0 in the low byte for
// "bool", the bits of an f32 for "float" and "cfloat"; a "string" value keeps its text.
// The typed reads reinterpret the word whatever the entry's type was.
class ConfigValue {
public:
    static ConfigValue FromInt(i32 value);
    static ConfigValue FromBool(bool value);
    static ConfigValue FromFloat(f32 value);
    static ConfigValue FromString(std::string text);

    i32 AsInt() const { return static_cast<i32>(bits_); }
    bool AsBool() const { return (bits_ & 0xFFu) != 0; } // the low byte
    f32 AsFloat() const;
    // The text of a "string" entry; empty for other entries.
    const std::string& AsString() const { return text_; }
    bool IsString() const { return isString_; }
    u32 Bits() const { return bits_; }

private:
    u32 bits_ = 0;
    std::string text_;
    bool isString_ = false;
};

class ConfigSection {
public:
    // Adds an entry unless the name is already there (the first value stays); true when added.
    bool Add(const std::string& name, ConfigValue value);

    const ConfigValue* Find(const std::string& name) const;
    std::optional<i32> FindInt(const std::string& name) const;
    std::optional<bool> FindBool(const std::string& name) const;
    std::optional<f32> FindFloat(const std::string& name) const;
    std::optional<std::string> FindString(const std::string& name) const;

    std::size_t Count() const { return entries_.size(); }
    const std::map<std::string, ConfigValue>& Entries() const { return entries_; }

private:
    std::map<std::string, ConfigValue> entries_;
};

} // namespace Ostrel
