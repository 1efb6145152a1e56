#pragma once
// Keeps, per build step, what the step read and the files it made, in a folder of its own (one
// record file per step). A step whose record was made by the same builder and whose inputs all
// read the same again is not run: its files come from the record. Anything wrong with a record
// (missing, cut short, another builder's) only makes the step run again.
#include "core/Types.h"
#include "databuild/BuildStep.h"
#include "databuild/OutputSet.h"
#include "databuild/StepInputs.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace databuild {

struct StepRecord {
    std::string builder;
    std::vector<StepInput> inputs;
    std::map<std::string, std::vector<u8>> files;
};

std::vector<u8> EncodeStepRecord(const std::string& builder, const std::vector<StepInput>& inputs,
                                 const std::map<std::string, std::vector<u8>>& files);
// Nothing for bytes that are not a whole record.
std::optional<StepRecord> DecodeStepRecord(std::span<const u8> bytes);

// What makes records of one builder: the running program (by its bytes), the faces the builder
// paints its texts with (by size and time of last change) and the build options.
std::string BuilderIdentity(const BuildOptions& options);

class StepCache {
public:
    StepCache(std::filesystem::path folder, std::string builder);

    // Adds the step's files from its record to output when the record is the builder's and every
    // input it lists reads the same in context; false when the step must run.
    bool Restore(const BuildStep& step, const BuildContext& context, OutputSet& output) const;
    // Records what the step read and made; a record that cannot be written is left out (the
    // step runs again next time).
    void Store(const BuildStep& step, const std::vector<StepInput>& inputs, const OutputSet& made) const;

private:
    std::filesystem::path RecordPath(const BuildStep& step) const;

    std::filesystem::path folder_;
    std::string builder_;
};

} // namespace databuild
