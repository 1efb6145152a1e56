#pragma once
// A data build is a list of steps. Each step reads readable sources below the source folder
// and adds the files it makes to the output set; the packager then writes the set out.
// A new step is one function plus one line in AllBuildSteps (BuildSteps.cpp).
#include "databuild/OutputSet.h"
#include "databuild/StepInputs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace databuild {

struct BuildOptions {
    // Debug builds of the game: pictures carry labels that say what they are (screen names on
    // the backgrounds).
    bool debugLabels = false;
    // When set, the folder in which each step records what it read and made, so that a later
    // build skips the steps whose inputs read the same (see StepCache.h).
    std::filesystem::path stepCache;
};

class BuildContext {
public:
    explicit BuildContext(std::filesystem::path sourceFolder, BuildOptions options = {})
        : sourceFolder_(std::move(sourceFolder)), options_(options)
    {
    }

    // The same context, noting what is read through it in inputs.
    BuildContext NotingInputs(StepInputs& inputs) const
    {
        BuildContext context(*this);
        context.inputs_ = &inputs;
        return context;
    }

    const std::filesystem::path& SourceFolder() const { return sourceFolder_; }
    const BuildOptions& Options() const { return options_; }
    // The bytes of a source file (path relative to the source folder); throws BuildError.
    std::vector<u8> ReadSource(const std::string& path) const;
    // The same as a text.
    std::string ReadSourceText(const std::string& path) const
    {
        const std::vector<u8> bytes = ReadSource(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // Paths (relative to the source folder, '/'-separated, sorted) of every file below folder.
    std::vector<std::string> ListSources(const std::string& folder) const;
    // Whether the source folder has that folder.
    bool HasSourceFolder(const std::string& folder) const;
    // A file outside the source folder that the step reads by itself (a font face).
    void NoteExternalFile(const std::filesystem::path& path) const;

private:
    void Note(StepInput::Kind kind, const std::string& path, u64 stamp) const;

    std::filesystem::path sourceFolder_;
    BuildOptions options_;
    StepInputs* inputs_ = nullptr;
};

// A step adds its files to output and throws BuildError when its sources are wrong.
using BuildStepFunction = void (*)(const BuildContext& context, OutputSet& output);

struct BuildStep {
    const char* name;
    BuildStepFunction run;
};

// Every step of the data build, in the order they run.
const std::vector<BuildStep>& AllBuildSteps();

} // namespace databuild
