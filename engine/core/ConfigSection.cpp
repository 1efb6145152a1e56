/*
 * Stores numbers and flags as one 32-bit word and finds them by name. The typed finds go through
 * Find and return nullopt for a missing name, but they don't check the stored type; FindString
 * alone does. Asking for the wrong type therefore yields reinterpreted bits, not an error.
 */
#include "core/ConfigSection.h"

#include <bit>

namespace Ostrel {

ConfigValue ConfigValue::FromInt(i32 value)
{
    ConfigValue result;
    result.bits_ = static_cast<u32>(value);
    return result;
}

ConfigValue ConfigValue::FromBool(bool value)
{
    ConfigValue result;
    result.bits_ = value ? 1u : 0u;
    return result;
}

ConfigValue ConfigValue::FromFloat(f32 value)
{
    ConfigValue result;
    // Keeps the bit pattern and converts nothing: 1.0f is stored as 0x3F800000, which AsInt reads
    // as 1065353216.
    result.bits_ = std::bit_cast<u32>(value);
    return result;
}

ConfigValue ConfigValue::FromString(std::string text)
{
    ConfigValue result;
    // The word stays 0, so a string entry reads as 0, false or 0.0f through the numeric finds.
    result.text_ = std::move(text);
    result.isString_ = true;
    return result;
}

f32 ConfigValue::AsFloat() const { return std::bit_cast<f32>(bits_); }

bool ConfigSection::Add(const std::string& name, ConfigValue value)
{
    return entries_.emplace(name, std::move(value)).second;
}

const ConfigValue* ConfigSection::Find(const std::string& name) const
{
    const auto found = entries_.find(name);
    // Points into the map, whose nodes stay in place while other entries are added.
    return found == entries_.end() ? nullptr : &found->second;
}

std::optional<i32> ConfigSection::FindInt(const std::string& name) const
{
    const ConfigValue* value = Find(name);
    return value ? std::optional<i32>(value->AsInt()) : std::nullopt;
}

std::optional<bool> ConfigSection::FindBool(const std::string& name) const
{
    const ConfigValue* value = Find(name);
    return value ? std::optional<bool>(value->AsBool()) : std::nullopt;
}

std::optional<f32> ConfigSection::FindFloat(const std::string& name) const
{
    const ConfigValue* value = Find(name);
    return value ? std::optional<f32>(value->AsFloat()) : std::nullopt;
}

std::optional<std::string> ConfigSection::FindString(const std::string& name) const
{
    const ConfigValue* value = Find(name);
    return value && value->IsString() ? std::optional<std::string>(value->AsString()) : std::nullopt;
}

} // namespace Ostrel
