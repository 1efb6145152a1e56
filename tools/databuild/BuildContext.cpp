/*
 * Gives the build steps access to their sources and notes what each access found. A note holds the
 * kind, the path and a stamp; it goes to inputs_ when that is set, as in a context made by
 * NotingInputs, and is dropped otherwise.
 */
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
    // The stamp is taken from the very bytes returned, so it cannot differ from what the step saw.
    Note(StepInput::Kind::Source, path, StampOfBytes(bytes));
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
    // Directory iteration has no fixed order; without sorting, the step's results and the stamp
    // could change between runs.
    std::sort(paths.begin(), paths.end());
    Note(StepInput::Kind::Listing, folder, StampOfNames(paths, true));
    return paths;
}

bool BuildContext::HasSourceFolder(const std::string& folder) const
{
    if (std::filesystem::is_directory(sourceFolder_ / folder)) {
        // Called only for its note.
        ListSources(folder);
        return true;
    }
    // Absence is noted as well, with false, to tell it from an empty folder.
    Note(StepInput::Kind::Listing, folder, StampOfNames({}, false));
    return false;
}

void BuildContext::NoteExternalFile(const std::filesystem::path& path) const
{
    Note(StepInput::Kind::External, path.string(), StampOfFile(path));
}

void BuildContext::Note(StepInput::Kind kind, const std::string& path, u64 stamp) const
{
    if (inputs_)
        inputs_->Note({kind, path, stamp});
}

} // namespace databuild
