/*
 * Splits a recipe text into lines of keyword, plain words and settings, and lets the drawing and
 * sound code read the settings with checks. Values stay text until a caller asks for them with a
 * range, so a bad number surfaces only when its setting is read. Each line carries its file and
 * number, which Fail puts before every message.
 */
#include "databuild/SoundRecipe.h"

#include "databuild/BuildError.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace databuild {

namespace {

bool ParseNumber(const std::string& text, f64& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12px" stops at the p and is refused, as is an empty
    // text.
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

void RecipeLine::Fail(const std::string& message) const
{
    throw BuildError(file + ":" + std::to_string(number) + ": " + message);
}

f64 RecipeLine::Number(const std::string& key, f64 low, f64 high) const
{
    if (!values.count(key))
        Fail("'" + keyword + "' needs " + key + "=");
    // The setting is known to be present here, so the 0.0 is never returned.
    return Number(key, low, high, 0.0);
}

f64 RecipeLine::Number(const std::string& key, f64 low, f64 high, f64 fallback) const
{
    const auto found = values.find(key);
    if (found == values.end())
        return fallback;
    f64 value = 0;
    if (!ParseNumber(found->second, value))
        Fail(key + "=" + found->second + " is not a number");
    if (value < low || value > high)
        Fail(key + "=" + found->second + " is outside " + std::to_string(low) + " .. " + std::to_string(high));
    return value;
}

std::vector<f64> RecipeLine::Numbers(const std::string& key, f64 low, f64 high, std::vector<f64> fallback) const
{
    const auto found = values.find(key);
    if (found == values.end())
        return fallback;
    std::vector<f64> numbers;
    std::stringstream list(found->second);
    // An empty item between commas fails, so "3,,5" is refused, while "3," ends after its one
    // number.
    for (std::string item; std::getline(list, item, ',');) {
        f64 value = 0;
        if (!ParseNumber(item, value) || value < low || value > high)
            Fail(key + "=" + found->second + " must list numbers in " + std::to_string(low) + " .. " +
                 std::to_string(high));
        numbers.push_back(value);
    }
    if (numbers.empty())
        Fail(key + "= is empty");
    return numbers;
}

std::string RecipeLine::Text(const std::string& key, const std::string& fallback) const
{
    const auto found = values.find(key);
    // A setting written as "key=" gives an empty text, not the fallback.
    return found == values.end() ? fallback : found->second;
}

void RecipeLine::CheckKeys(const std::vector<std::string>& known) const
{
    for (const auto& [key, value] : values)
        if (std::find(known.begin(), known.end(), key) == known.end())
            Fail("'" + keyword + "' has no setting '" + key + "'");
}

std::vector<RecipeLine> ParseRecipe(const std::string& text, const std::string& file)
{
    std::vector<RecipeLine> lines;
    std::stringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are dropped, so messages match the line in the
        // source file.
        ++number;
        const size_t comment = raw.find('#');
        // Without a '#', find gives npos and substr keeps the whole line.
        std::stringstream words(raw.substr(0, comment));
        RecipeLine line;
        line.file = file;
        line.number = number;
        for (std::string word; words >> word;) {
            // Only the first '=' splits, so a value may hold more of them. "effect bell loop
            // seconds=2" gives the keyword effect, the words bell and loop, and seconds set to
            // "2".
            const size_t equals = word.find('=');
            if (line.keyword.empty())
                line.keyword = word;
            else if (equals == std::string::npos)
                line.words.push_back(word);
            else if (equals == 0 || !line.values.emplace(word.substr(0, equals), word.substr(equals + 1)).second)
                line.Fail("bad or repeated setting '" + word + "'");
        }
        if (!line.keyword.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace databuild
