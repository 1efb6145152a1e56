#pragma once
// The readable sources of the synthesised sounds: lines of a keyword, plain words and key=value
// settings; '#' starts a comment. Any mistake throws BuildError naming the file and line.
#include "core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace databuild {

struct RecipeLine {
    std::string file;
    int number = 0;
    std::string keyword;
    std::vector<std::string> words;            // plain words after the keyword
    std::map<std::string, std::string> values; // key=value settings

    // A BuildError "file:line: message".
    [[noreturn]] void Fail(const std::string& message) const;
    // The setting as a number in [low, high]; fallback when absent (a required setting has none).
    f64 Number(const std::string& key, f64 low, f64 high) const;
    f64 Number(const std::string& key, f64 low, f64 high, f64 fallback) const;
    // A comma-separated list of numbers in [low, high]; fallback when absent.
    std::vector<f64> Numbers(const std::string& key, f64 low, f64 high, std::vector<f64> fallback) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
    // Throws for any setting not among the known keys (catches spelling mistakes).
    void CheckKeys(const std::vector<std::string>& known) const;
};

std::vector<RecipeLine> ParseRecipe(const std::string& text, const std::string& file);

} // namespace databuild
