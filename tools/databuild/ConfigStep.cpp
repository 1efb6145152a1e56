/*
 * Copies the sources listed under config into the output, and stops the build when the engine's
 * config file is absent or ConfigStore cannot load it.
 */
#include "databuild/ConfigStep.h"

#include "core/ConfigStore.h"
#include "databuild/BuildError.h"

namespace databuild {

void BuildConfig(const BuildContext& context, OutputSet& output)
{
    const std::string enginePath = "config/config.xml";
    bool found = false;
    for (const std::string& path : context.ListSources("config")) {
        std::vector<u8> bytes = context.ReadSource(path);
        // The check reads the bytes before Add takes them by move.
        if (path == enginePath) {
            Ostrel::ConfigStore check;
            if (!check.LoadFromMemory(bytes.data(), bytes.size(), path))
                throw BuildError(check.LastError());
            found = true;
        }
        output.Add(path, std::move(bytes));
    }
    if (!found)
        throw BuildError("missing source " + enginePath);
}

} // namespace databuild
