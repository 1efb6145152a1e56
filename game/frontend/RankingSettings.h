#pragma once
// The installation's settings of the ranking upload, kept in the save folder:
//
//   ranking.ini      written by hand or by an installer; one setting a line, "key = value",
//                    blank lines and lines starting with '#' or ';' ignored:
//                      BaseAddress       http:// or https:// address of the ranking server,
//                                        e.g. https://example.org/games_exchange/qalmora_pc;
//                                        no default: nothing is sent until it is set
//                      Password          the ranking password (default vormi_plunkets)
//                      ConnectTimeoutMs  1..600000 (default 5000)
//                      TotalTimeoutMs    1..600000 per request (default 15000)
//   installation.id  the installation identifier: 32 hexadecimal digits made from random
//                    bytes the first time an upload is configured, then kept.
//
// Messages about these files name keys and line numbers, never values, so that the password
// cannot reach a log.
#include "core/Types.h"

#include <string>

struct RankingSettings {
    static constexpr const char* FileName = "ranking.ini";
    static constexpr const char* IdFileName = "installation.id";
    static constexpr const char* DefaultPassword = "vormi_plunkets";
    static constexpr u32 MaxTimeoutMs = 600000;

    // Without a trailing '/'; empty: uploads are off.
    std::string baseAddress;
    std::string password = DefaultPassword;
    u32 connectTimeoutMs = 5000;
    u32 totalTimeoutMs = 15000;

    bool UploadConfigured() const { return !baseAddress.empty(); }

    // Applies the settings of an ini text. False, with the reason in error and the settings
    // unchanged, on a line without '=', an unknown key, an address that is not http:// or
    // https://, or a timeout out of range.
    bool Parse(const std::string& text, std::string* error = nullptr);
    // Reads folder + "ranking.ini" (folder empty or ending in '/'). A missing file keeps the
    // defaults and is no error; a malformed one keeps them too and gives false with the reason.
    bool Load(const std::string& folder, std::string* error = nullptr);
};

// The identifier kept in folder + "installation.id"; when that file is missing or malformed a new
// one is made and written (safely). Empty, with the reason in error, when folder is empty or the
// file cannot be written.
std::string LoadOrCreateInstallationId(const std::string& folder, std::string* error = nullptr);
