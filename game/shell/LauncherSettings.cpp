/*
 * Reads the launcher's key and value pairs into a map of flags and compares the desktop's shape
 * with the wide-screen aspect. Load passes the whole file to Parse, and Flag answers from the map
 * afterwards.
 */
#include "shell/LauncherSettings.h"

#include "platform/DisplayMode.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

bool LauncherSettings::Load(const std::string& folder, const std::string& fileName)
{
    if (folder.empty())
        return false;
    const std::string path = folder + fileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::printf("Could not open file: [path : %s]\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    Parse(text.str());
    return true;
}

void LauncherSettings::Parse(const std::string& text)
{
    std::istringstream tokens(text);
    std::string key;
    std::string value;
    // Both reads must succeed, so a last key without a value is dropped.
    while (tokens >> key >> value)
        values_.emplace(key, value == "TRUE");
}

bool LauncherSettings::Flag(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) {
        std::printf("Could not find a key!!\n");
        return false;
    }
    return it->second;
}

bool LauncherSettings::AspectMatches(i32 width, i32 height)
{
    // Keeps the division below from a zero height.
    if (height <= 0)
        return false;
    const f32 aspect = static_cast<f32>(width) / static_cast<f32>(height);
    // 1280x752 gives about 1.702 and matches; 1366x768 gives about 1.779 and does not.
    return std::fabs(aspect - WideScreenAspect) < 0.01f;
}

bool LauncherSettings::MatchesScreenAspect() const
{
    i32 width = 0;
    i32 height = 0;
    Ostrel::DesktopSize(width, height);
    std::printf("Actual screen resolution %dx%d\n", width, height);
    return AspectMatches(width, height);
}
