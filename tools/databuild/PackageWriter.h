#pragma once
// Writes one package file in the engine's layout (see files/PackageIndex.h): the index first,
// then each entry's bytes, in the order the entries were added.
#include "core/Types.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace databuild {

class PackageWriter {
public:
    // key: the entry's name in the index (a path without separators). Throws BuildError for a
    // key given twice or a package that would pass 4 GiB.
    void Add(const std::string& key, std::vector<u8> bytes);
    std::size_t Count() const { return entries_.size(); }
    // The whole package file.
    std::vector<u8> Finish() const;

private:
    struct Entry {
        std::string key;
        std::vector<u8> bytes;
    };

    std::vector<Entry> entries_;
    std::unordered_set<std::string> keys_;
};

} // namespace databuild
