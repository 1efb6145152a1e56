#include "databuild/BuildError.h"
#include "databuild/BuildStep.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace databuild {

std::vector<u8> BuildContext::ReadSource(const std::string& path) const
{
    const std::filesystem::path full = sourceFolder_ / path;
    std::ifstream file(full, std::ios::binary);
    if (!file)
        throw BuildError("cannot read source " + full.string());
    std::vector<u8> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw BuildError("cannot read source " + full.string());
    return bytes;
}

std::vector<std::string> BuildContext::ListSources(const std::string& folder) const
{
    std::vector<std::string> paths;
    const std::filesystem::path root = sourceFolder_ / folder;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            paths.push_back(std::filesystem::relative(it->path(), sourceFolder_).generic_string());
    if (error)
        throw BuildError("cannot list sources in " + root.string() + ": " + error.message());
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace databuild
