/*
 * Parses the XML bytes and writes the attributes it recognises into a copy of the balance values,
 * which replaces the caller's block once the walk is over. Walk visits the elements and tracks
 * whether it is inside AIParam or GameParam; section elements go to ReadElement, which picks the
 * matching keys, and ReadKey converts, clamps and stores each one. Warnings from all these steps
 * gather in the one list that Apply returns.
 */
#include "campaign/AIParamsReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// The number at the start of the text after blanks, as an integer or a float; what follows is
// ignored. Sets valid to false for a text with no number at its start (it then reads 0).
f64 LeadingNumber(const char* text, bool integer, bool& valid)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (*text == '+')
        ++text;
    const char* end = text + std::strlen(text);
    // Integer keys stop at the first character that is not a digit: "12abc" reads 12 and "3.7"
    // reads 3, both without a warning.
    if (integer) {
        i64 value = 0;
        const auto [stop, error] = std::from_chars(text, end, value);
        valid = stop != text;
        // Too many digits still count as a number. The infinity returned here is cut to the key's
        // limit by the clamp in ReadKey, so a huge value for a one-byte key becomes 255.
        if (error == std::errc::result_out_of_range)
            return *text == '-' ? -HUGE_VAL : HUGE_VAL;
        return valid ? static_cast<f64>(value) : 0.0;
    }
    f64 value = 0.0;
    const auto [stop, error] = std::from_chars(text, end, value, std::chars_format::general);
    // Unlike the integer case, a float out of range counts as invalid and reads 0; so do "inf" and
    // "nan", which from_chars itself accepts.
    valid = stop != text && error == std::errc() && std::isfinite(value);
    return valid ? value : 0.0;
}

// Six significant digits at most, for messages only: 1.25 stays "1.25", but 4294967295 shows as
// "4.29497e+09".
std::string Text(f64 value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

bool IsSectionElement(const char* name, bool gameParam)
{
    if (gameParam)
        return std::strcmp(name, "battle") == 0;
    for (const char* section : {"diplomacy", "summoning", "city", "battle"})
        if (std::strcmp(name, section) == 0)
            return true;
    return false;
}
} // namespace

// The keys point into params and the warnings are held by reference, so both must outlive the
// reader.
AIParamsReader::AIParamsReader(AIParams& params, std::vector<std::string>& warnings)
    : keys_(params.Keys()), warnings_(warnings)
{
}

std::vector<std::string> AIParamsReader::Apply(std::span<const u8> bytes, AIParams& params)
{
    std::vector<std::string> warnings;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        warnings.push_back(std::string("not a well-formed XML document (") + parsed.description() + " at offset " +
                           std::to_string(parsed.offset) + "); the built-in values hold");
        return warnings;
    }
    // The reader's keys are bound to this copy, not to the caller's block, which stays untouched
    // until the assignment below.
    AIParams read = params;
    AIParamsReader reader(read, warnings);
    reader.Walk(document);
    if (!reader.sawSection_)
        warnings.push_back("no AIParam or GameParam element; the built-in values hold");
    // Added directly rather than through Warn, which would only count it once the list is full.
    if (reader.unshown_ > 0)
        warnings.push_back(std::to_string(reader.unshown_) + " further warnings are not shown");
    params = read;
    return warnings;
}

void AIParamsReader::Walk(const pugi::xml_node& root)
{
    // Every element in document order, each with the section of the element holding it, without
    // recursion: the depth of a file is not trusted.
    std::vector<std::pair<pugi::xml_node, Section>> pending;
    const auto pushChildren = [&pending](const pugi::xml_node& node, Section section) {
        // Children are pushed last to first, so that the first child is popped first and its whole
        // subtree is visited before its next sibling.
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element)
                pending.emplace_back(child, section);
    };
    pushChildren(root, Section::None);
    while (!pending.empty()) {
        // The pair is copied out before the pop, since pushChildren then adds to the same vector.
        const auto [child, section] = pending.back();
        pending.pop_back();
        const char* name = child.name();
        // The outermost of AIParam and GameParam decides: a GameParam nested in an AIParam does
        // not switch the section. Section elements are found at any depth below it, even inside
        // one another.
        Section inner = section;
        if (section == Section::None && std::strcmp(name, "AIParam") == 0)
            inner = Section::AI;
        else if (section == Section::None && std::strcmp(name, "GameParam") == 0)
            inner = Section::Game;
        else if (section != Section::None && IsSectionElement(name, section == Section::Game))
            ReadElement(child, section == Section::Game);
        sawSection_ = sawSection_ || inner != Section::None;
        pushChildren(child, inner);
    }
}

void AIParamsReader::Warn(std::string warning)
{
    if (warnings_.size() < MaxWarnings)
        warnings_.push_back(std::move(warning));
    else
        ++unshown_;
}

// A section element that occurs twice is read twice, and the later attributes win. A key missing
// from the second keeps what the first one gave it.
void AIParamsReader::ReadElement(const pugi::xml_node& element, bool gameParam)
{
    for (const AIParams::Key& key : keys_)
        if (key.gameParam == gameParam && std::strcmp(key.section, element.name()) == 0)
            ReadKey(element, key);
}

void AIParamsReader::ReadKey(const pugi::xml_node& element, const AIParams::Key& key)
{
    const pugi::xml_attribute attribute = element.attribute(key.name.c_str());
    if (!attribute) {
        Warn(key.name + " is missing from its " + key.section + " element; it keeps " +
             std::visit([](auto* value) { return Text(static_cast<f64>(*value)); }, key.value));
        return;
    }
    const bool integer = !std::holds_alternative<f32*>(key.value);
    bool valid = true;
    const f64 read = LeadingNumber(attribute.value(), integer, valid);
    // The 0 still goes through the clamp, so a key with minimum 1 ends at 1; the range warning
    // below is held back because this one has already been given.
    if (!valid)
        Warn(key.name + " \"" + attribute.value() + "\" is not a number; it reads 0");
    // Clamping must precede the cast, as converting an f64 that does not fit the target type is
    // undefined. For a percentage, 140 becomes 100.
    const f64 value = std::clamp(read, key.min, key.max);
    if (value != read && valid)
        Warn(key.name + " " + attribute.value() + " is outside " + Text(key.min) + ".." + Text(key.max) +
             "; it is clamped to " + Text(value));
    std::visit([value](auto* target) { *target = static_cast<std::remove_pointer_t<decltype(target)>>(value); },
               key.value);
}
