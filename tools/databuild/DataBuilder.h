#pragma once
// The whole data build: run the steps, pack their output, write the data folder.
#include "core/Types.h"
#include "databuild/BuildStep.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace databuild {

struct BuildSummary {
    std::size_t files = 0;     // files made by the steps
    std::size_t packages = 0;  // package files in the data folder
    std::size_t written = 0;   // package files whose bytes changed
    std::size_t removed = 0;   // package files of an earlier build no longer made
    std::size_t reused = 0;    // steps not run, their files taken from the step cache
};

// Runs the steps in order over one output set; with the context's step cache, a step whose
// inputs read as they did when it last ran is not run again (counted in reused).
OutputSet RunSteps(const BuildContext& context, const std::vector<BuildStep>& steps, std::size_t* reused = nullptr);

// Writes each file (name -> bytes) into folder, skipping files whose bytes are already there,
// and deletes the files an earlier build wrote there that are no longer made (the names are
// kept in the folder's ".databuild-files"). Files are replaced safely. Throws BuildError.
void WriteDataFolder(const std::filesystem::path& folder, const std::map<std::string, std::vector<u8>>& files,
                     BuildSummary& summary);

// sourceFolder (data/) -> outputFolder; throws BuildError.
BuildSummary BuildDataFolder(const std::filesystem::path& sourceFolder, const std::filesystem::path& outputFolder,
                             const std::vector<BuildStep>& steps, BuildOptions options = {});

} // namespace databuild
