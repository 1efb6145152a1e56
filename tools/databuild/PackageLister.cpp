/*
 * Opens the package, reads its whole index and only then prints the table, so a malformed index
 * yields one line with the reason and no partial listing.
 */
#include "databuild/PackageLister.h"

#include "files/CompressedFileHandle.h"
#include "files/CompressedFilesystemManager.h"
#include "files/PackageIndex.h"

#include <iomanip>

namespace databuild {

bool ListPackage(const std::string& packagePath, std::ostream& out)
{
    // The handle is built on the manager, so the manager is declared first and destroyed last.
    Ostrel::CompressedFilesystemManager fileSystem;
    Ostrel::CompressedFileHandle file(fileSystem);
    if (!file.Open(packagePath, Ostrel::FileMode::Read, Ostrel::FileKind::Disk)) {
        out << packagePath << ": cannot be opened\n";
        return false;
    }
    std::vector<Ostrel::PackageIndexEntry> entries;
    std::string error;
    if (!Ostrel::ReadPackageIndex(file, entries, error)) {
        out << packagePath << ": " << error << '\n';
        return false;
    }
    out << packagePath << ": " << entries.size() << " entries, " << file.Size() << " bytes\n";
    // setw applies to the next item alone, so each column sets it again; keys vary in length and
    // come last.
    out << std::setw(10) << "offset" << std::setw(10) << "size" << "  key\n";
    for (const Ostrel::PackageIndexEntry& entry : entries)
        out << std::setw(10) << entry.offset << std::setw(10) << entry.size << "  " << entry.name << '\n';
    return true;
}

} // namespace databuild
