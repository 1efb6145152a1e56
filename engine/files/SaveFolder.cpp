/*
 * Finds the user's documents folder and derives the save folder from it, creating the folders on
 * request. DocumentsFolder tries its sources in turn, and an empty string means "not known" at
 * each step, which sends the search on to the next one. The environment and user-dirs.dirs are
 * consulted anew at each call, as nothing is cached.
 */
#include "files/SaveFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace Ostrel {

namespace {

constexpr const char* SaveSubfolder = "My Games/VELTRUM Orvantis/";

// An unset variable and an empty one look the same to callers; the test is needed because a
// std::string must not be built from null.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The quoted value of a user-dirs.dirs line (shell syntax: backslash escapes one character),
// with "$HOME" replaced by home; empty when the line is malformed or $HOME is unknown.
std::string UserDirsValue(const std::string& quoted, const std::string& home)
{
    if (quoted.size() < 2 || quoted.front() != '"')
        return {};
    std::string value;
    std::size_t i = 1;
    for (; i < quoted.size() && quoted[i] != '"'; ++i) {
        // The escaped character is copied without the $HOME test, so \$HOME stays the literal text
        // $HOME.
        if (quoted[i] == '\\' && i + 1 < quoted.size())
            ++i;
        else if (quoted.compare(i, 5, "$HOME") == 0) {
            if (home.empty())
                return {};
            value += home;
            // Together with the loop's own step this passes the five characters of $HOME:
            // "$HOME/Docs" goes on at the '/'.
            i += 4;
            continue;
        }
        value += quoted[i];
    }
    // Reaching the end of the line means that the closing quote is missing. Text after a closing
    // quote is ignored.
    return i < quoted.size() ? value : std::string();
}

std::string DocumentsFromUserDirs(const std::string& home)
{
    std::string configHome = Environment("XDG_CONFIG_HOME");
    if (configHome.empty()) {
        if (home.empty())
            return {};
        configHome = home + "/.config";
    }
    std::ifstream file(configHome + "/user-dirs.dirs");
    const std::string prefix = "XDG_DOCUMENTS_DIR=";
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // The first matching line decides, even when its value turns out empty. Comment lines
        // begin with '#' and so do not match.
        if (start != std::string::npos && line.compare(start, prefix.size(), prefix) == 0)
            return UserDirsValue(line.substr(start + prefix.size()), home);
    }
    return {};
}

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept, since an empty result would mean that no folder is known: "/docs//"
    // becomes "/docs" and "//" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string DocumentsFolder()
{
    std::string documents = Environment("XDG_DOCUMENTS_DIR");
    const std::string home = Environment("HOME");
    if (documents.empty())
        documents = DocumentsFromUserDirs(home);
    if (documents.empty() && !home.empty())
        documents = home + "/Documents";
    return WithoutTrailingSlashes(documents);
}

std::string SaveFolder(bool createMissing)
{
    const std::string documents = DocumentsFolder();
    if (documents.empty())
        return {};
    // With documents at "/" the plain join would begin with "//".
    const std::string folder = (documents == "/" ? std::string() : documents) + "/" + SaveSubfolder;
    if (createMissing && !CreateFolders(folder))
        return {};
    return folder;
}

bool CreateFolders(const std::string& path)
{
    // Makes one folder per '/', parents first. The search starts at 1 to pass over a leading '/':
    // "/a/b/" tries "/a", "/a/b" and then the whole path, where npos makes substr take everything.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    // EEXIST is also what mkdir answers for a plain file of that name, so the end result is
    // checked to be a folder. An empty path fails here as well.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace Ostrel
