/*
 * Reads ranking settings from key = value text and keeps an installation identifier in a file of
 * its own. Load passes the file's text to Parse, which sends each pair through ApplySetting to the
 * check for its key and takes over the result only if every line is good.
 * LoadOrCreateInstallationId reuses a well-formed stored identifier or else writes a new one.
 * Failures come back as false or an empty string, with the reason in the optional error string.
 */
#include "frontend/RankingSettings.h"

#include "files/SafeFileWriter.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <random>
#include <sstream>

namespace {

constexpr std::size_t IdBytes = 16;
constexpr const char* HexDigits = "0123456789abcdef";

// Carriage returns count as blanks because the files are read in binary mode, where a line ending
// in "\r\n" keeps its "\r".
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Always returns false, so a caller can report and leave in one statement; a null error pointer
// drops the reason.
bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// An http or https address with a host and no blanks or control characters; trailing '/' taken
// off.
bool ParseAddress(std::string value, std::string& out)
{
    const bool https = StartsWith(value, "https://");
    if (!https && !StartsWith(value, "http://"))
        return false;
    // The cast keeps bytes above 0x7F from turning negative where char is signed, which would make
    // them count as control characters.
    const bool clean = std::none_of(value.begin(), value.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    const std::size_t hostStart = https ? 8 : 7;
    if (!clean || value.size() <= hostStart)
        return false;
    out = value;
    return true;
}

bool ParseTimeout(const std::string& value, u32& out)
{
    u32 parsed = 0;
    const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole value must be digits: "500ms" stops at the "m" and fails, as do an empty value, a
    // sign, 0 and a number too large for u32. The output is written only on success.
    if (status != std::errc() || end != value.data() + value.size() || parsed < 1 ||
        parsed > RankingSettings::MaxTimeoutMs)
        return false;
    out = parsed;
    return true;
}

bool ApplySetting(RankingSettings& settings, const std::string& key, const std::string& value)
{
    // An empty address is valid and clears the setting; an empty timeout is an error.
    if (key == "BaseAddress")
        return value.empty() ? (settings.baseAddress.clear(), true) : ParseAddress(value, settings.baseAddress);
    if (key == "Password") {
        settings.password = value;
        return true;
    }
    if (key == "ConnectTimeoutMs")
        return ParseTimeout(value, settings.connectTimeoutMs);
    if (key == "TotalTimeoutMs")
        return ParseTimeout(value, settings.totalTimeoutMs);
    return false;
}

// Upper-case digits do not pass, so an identifier edited that way is replaced by a new one.
bool IsWellFormedId(const std::string& id)
{
    return id.size() == IdBytes * 2 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::string_view(HexDigits).find(c) != std::string_view::npos; });
}

std::string NewId()
{
    std::random_device source;
    std::string id;
    for (std::size_t i = 0; i < IdBytes; ++i) {
        // One random byte per round, written high half first: 0xA7 adds "a7". Sixteen rounds give
        // the 32 digits IsWellFormedId expects.
        const u32 byte = source() & 0xFF;
        id += HexDigits[byte >> 4];
        id += HexDigits[byte & 0xF];
    }
    return id;
}

} // namespace

bool RankingSettings::Parse(const std::string& text, std::string* error)
{
    // All work is done on a copy, so a bad line leaves the current settings untouched. Keys absent
    // from the text keep their present values, and a repeated key takes its last one.
    RankingSettings parsed = *this;
    std::istringstream lines(text);
    std::string line;
    for (u32 number = 1; std::getline(lines, line); ++number) {
        const std::string content = Trim(line);
        // Comment marks count only at the start of a line; later ones belong to the value.
        if (content.empty() || content[0] == '#' || content[0] == ';')
            continue;
        // Splits at the first '=', so a password such as "a=b" stays whole.
        const std::size_t equals = content.find('=');
        const std::string where = std::string(FileName) + " line " + std::to_string(number);
        if (equals == std::string::npos)
            return Fail(error, where + ": expected key = value");
        const std::string key = Trim(content.substr(0, equals));
        if (!ApplySetting(parsed, key, Trim(content.substr(equals + 1))))
            return Fail(error, where + ": unknown key or bad value for \"" + key + "\"");
    }
    *this = parsed;
    return true;
}

bool RankingSettings::Load(const std::string& folder, std::string* error)
{
    // No folder or no readable file counts as success and keeps the settings as they are. The name
    // is appended without a separator.
    if (folder.empty())
        return true;
    std::ifstream file(folder + FileName, std::ios::binary);
    if (!file)
        return true;
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

std::string LoadOrCreateInstallationId(const std::string& folder, std::string* error)
{
    if (folder.empty()) {
        Fail(error, "no save folder for the installation identifier");
        return {};
    }
    const std::string path = folder + RankingSettings::IdFileName;
    std::ifstream file(path, std::ios::binary);
    std::string stored;
    // Only the first line is read. A missing, unreadable or malformed identifier falls through to
    // a new one, which overwrites the file.
    if (file && std::getline(file, stored) && IsWellFormedId(Trim(stored)))
        return Trim(stored);
    const std::string id = NewId();
    const std::string line = id + "\n";
    // An identifier that could not be stored is not returned, since the next start would create a
    // different one.
    if (!Ostrel::WriteWholeFileSafely(path, std::span(reinterpret_cast<const u8*>(line.data()), line.size()), error))
        return {};
    return id;
}
