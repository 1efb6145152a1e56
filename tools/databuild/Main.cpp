// databuild [--debug-labels] [--cache <folder>] <source folder> <output folder>: builds the data
// folder from the readable sources; --debug-labels (debug builds of the game) puts labels on
// pictures that say what they are; --cache keeps what each step read and made in that folder, so
// that the next build runs only the steps whose inputs changed.
// databuild --list <package file>: prints a package's index.
#include "databuild/BuildError.h"
#include "databuild/DataBuilder.h"
#include "databuild/PackageLister.h"

#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: databuild [--debug-labels] [--cache <folder>] <source folder> <output folder>\n"
                 "       databuild --list <package file>...\n";
    return 2;
}

int List(int count, char** packages)
{
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok = databuild::ListPackage(packages[i], std::cout) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--list")
        return List(argc - 2, argv + 2);
    databuild::BuildOptions options;
    for (;;) {
        const std::string option = argc > 1 ? argv[1] : "";
        if (option == "--debug-labels") {
            options.debugLabels = true;
        } else if (option == "--cache" && argc > 2) {
            options.stepCache = argv[2];
            --argc;
            ++argv;
        } else {
            break;
        }
        --argc;
        ++argv;
    }
    if (argc != 3 || argv[1][0] == '-')
        return Usage();
    try {
        const databuild::BuildSummary summary =
            databuild::BuildDataFolder(argv[1], argv[2], databuild::AllBuildSteps(), options);
        std::cout << "databuild: " << summary.files << " files in " << summary.packages << " packages, "
                  << summary.written << " written, " << summary.removed << " removed, " << summary.reused
                  << " steps reused\n";
        return 0;
    } catch (const databuild::BuildError& error) {
        std::cerr << "databuild: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "databuild: " << error.what() << '\n';
        return 1;
    }
}
