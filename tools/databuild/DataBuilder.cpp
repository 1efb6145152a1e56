/*
 * Runs the build steps one after another, packs what they made and brings the data folder in line
 * with the result. RunSteps gathers the files in one OutputSet, taking a step's files from the
 * cache when it can; BuildPackages turns the set into packages, and WriteDataFolder writes the
 * changed ones and deletes those no longer made. A BuildError from a step or from packing ends the
 * build before WriteDataFolder is called.
 */
#include "databuild/DataBuilder.h"

#include "databuild/BuildError.h"
#include "databuild/Packager.h"
#include "databuild/StepCache.h"
#include "files/SafeFileWriter.h"
#include "files/SaveFolder.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

namespace databuild {

namespace {

const char* const ManifestName = ".databuild-files";

bool SameBytes(const std::filesystem::path& path, const std::vector<u8>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<u8> existing((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return existing == bytes;
}

void WriteFile(const std::filesystem::path& path, std::span<const u8> bytes)
{
    std::string error;
    if (!Ostrel::WriteWholeFileSafely(path.string(), bytes, &error))
        throw BuildError(error);
}

std::set<std::string> ReadManifest(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::ifstream file(folder / ManifestName);
    // Each kept name is later joined to the folder and deleted, so names with a slash and those
    // that mean a folder itself are dropped. Without a list, as on a first build, the set stays
    // empty.
    for (std::string name; std::getline(file, name);)
        if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
            names.insert(name);
    return names;
}

} // namespace

OutputSet RunSteps(const BuildContext& context, const std::vector<BuildStep>& steps, std::size_t* reused)
{
    const std::filesystem::path& folder = context.Options().stepCache;
    std::optional<StepCache> cache;
    if (!folder.empty())
        cache.emplace(folder, BuilderIdentity(context.Options()));
    OutputSet output;
    for (const BuildStep& step : steps) {
        try {
            if (cache && cache->Restore(step, context, output)) {
                if (reused)
                    ++*reused;
                continue;
            }
            StepInputs inputs;
            // The step fills a set of its own, so that Store gets this step's files alone. Store
            // comes before Merge, which takes them by move.
            OutputSet made;
            step.run(context.NotingInputs(inputs), made);
            if (cache)
                cache->Store(step, inputs.Sorted(), made);
            output.Merge(std::move(made));
        } catch (const BuildError& error) {
            throw BuildError(std::string(step.name) + ": " + error.what());
        }
    }
    return output;
}

void WriteDataFolder(const std::filesystem::path& folder, const std::map<std::string, std::vector<u8>>& files,
                     BuildSummary& summary)
{
    if (!Ostrel::CreateFolders(folder.string()))
        throw BuildError("cannot create the data folder " + folder.string());
    std::ostringstream manifest;
    for (const auto& [name, bytes] : files) {
        // Unchanged files are listed too, or a later build that stops making them would not know
        // to delete them.
        manifest << name << '\n';
        if (SameBytes(folder / name, bytes))
            continue;
        WriteFile(folder / name, bytes);
        ++summary.written;
    }
    // The old list has to be read before the new one replaces it below, or the stale names would
    // be lost.
    for (const std::string& stale : ReadManifest(folder)) {
        if (files.count(stale))
            continue;
        std::error_code ignored;
        // A file that is already gone or cannot be deleted does not stop the build and is not
        // counted.
        if (std::filesystem::remove(folder / stale, ignored))
            ++summary.removed;
    }
    const std::string list = manifest.str();
    WriteFile(folder / ManifestName, std::span<const u8>(reinterpret_cast<const u8*>(list.data()), list.size()));
}

BuildSummary BuildDataFolder(const std::filesystem::path& sourceFolder, const std::filesystem::path& outputFolder,
                             const std::vector<BuildStep>& steps, BuildOptions options)
{
    BuildSummary summary;
    const OutputSet output = RunSteps(BuildContext(sourceFolder, options), steps, &summary.reused);
    summary.files = output.Files().size();
    const std::map<std::string, std::vector<u8>> packages = BuildPackages(output);
    summary.packages = packages.size();
    WriteDataFolder(outputFolder, packages, summary);
    return summary;
}

} // namespace databuild
