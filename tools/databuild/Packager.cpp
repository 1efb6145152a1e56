/*
 * Walks the files in path order, checks each key against all earlier ones, hands the bytes to the
 * writer of the file's package, and finishes the writers once all files are in.
 */
#include "databuild/Packager.h"

#include "databuild/BuildError.h"
#include "databuild/PackageWriter.h"
#include "files/PackageIndex.h"

namespace databuild {

std::map<std::string, std::vector<u8>> BuildPackages(const OutputSet& output)
{
    std::map<std::string, PackageWriter> writers;
    // Spans all packages, while a writer knows only its own keys: "a/bc" and "ab/c" both give
    // "abc".
    std::map<std::string, std::string> pathOfKey;
    for (const auto& [path, bytes] : output.Files()) {
        const std::string key = Ostrel::PackageKeyOf(path);
        const auto [previous, added] = pathOfKey.emplace(key, path);
        if (!added)
            throw BuildError("\"" + path + "\" and \"" + previous->second + "\" share the package key \"" + key + "\"");
        writers[Ostrel::PackageNameOf(path)].Add(key, bytes);
    }
    std::map<std::string, std::vector<u8>> packages;
    for (const auto& [name, writer] : writers)
        packages.emplace(name, writer.Finish());
    return packages;
}

} // namespace databuild
