/*
 * Each file enters through the byte version of Add, which checks the path and then the map for a
 * duplicate; the text version and Merge both end there.
 */
#include "databuild/OutputSet.h"

#include "databuild/BuildError.h"

#include <sstream>

namespace databuild {

namespace {

bool IsValidPath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return false;
    std::stringstream parts(path);
    std::string part;
    std::size_t count = 0;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..")
            return false;
        ++count;
    }
    // getline gives no empty last part for "a/", so a trailing slash needs its own test.
    return count > 0 && path.back() != '/';
}

} // namespace

void OutputSet::Add(const std::string& path, std::vector<u8> bytes)
{
    if (!IsValidPath(path))
        throw BuildError("invalid output path \"" + path + "\"");
    if (!files_.emplace(path, std::move(bytes)).second)
        throw BuildError("output \"" + path + "\" is produced twice");
}

void OutputSet::Add(const std::string& path, const std::string& text)
{
    Add(path, std::vector<u8>(text.begin(), text.end()));
}

void OutputSet::Merge(OutputSet&& other)
{
    // Files move over one by one: a duplicate throws midway, with the earlier files already added
    // and other not cleared.
    for (auto& [path, bytes] : other.files_)
        Add(path, std::move(bytes));
    other.files_.clear();
}

const std::vector<u8>* OutputSet::Find(const std::string& path) const
{
    // The pointer stays valid while more files are added, since map nodes do not move.
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second;
}

} // namespace databuild
