#pragma once
// The files a data build produces, held in memory and keyed by their path in the data folder
// ("config/config.xml"). Kept sorted, so everything written from it comes out in one order.
#include "core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace databuild {

class OutputSet {
public:
    // Adds a file; a path that is empty, absolute, has an empty, "." or ".." part, or was
    // already added throws BuildError.
    void Add(const std::string& path, std::vector<u8> bytes);
    void Add(const std::string& path, const std::string& text);
    // Adds every file of other, under the same rules.
    void Merge(OutputSet&& other);

    bool Contains(const std::string& path) const { return files_.count(path) != 0; }
    const std::vector<u8>* Find(const std::string& path) const;
    const std::map<std::string, std::vector<u8>>& Files() const { return files_; }

private:
    std::map<std::string, std::vector<u8>> files_;
};

} // namespace databuild
