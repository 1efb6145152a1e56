/*
 * Runs the data builder from source folder to finished packages and reads the result back.
 * BuildDataFolder takes a source folder, an output folder and a list of steps; each step adds
 * named files to an OutputSet, and the summary tells how many packages were made, written and
 * removed. The tests use either the full list of steps on the project's own data or small steps of
 * their own in temporary folders. Single steps and the package lister are also called directly, to
 * see what they refuse.
 */
#include "core/ConfigStore.h"
#include "databuild/BuildError.h"
#include "databuild/ConfigStep.h"
#include "databuild/DataBuilder.h"
#include "databuild/PackageLister.h"
#include "files/CompressedFilesystemManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace databuild;
using testsupport::FolderEntries;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

// The project's readable data sources (data/ at the top of the checkout).
const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// The part before the slash names the package: this file ends up in a package called extra in the
// output folder.
void ExtraStep(const BuildContext&, OutputSet& output) { output.Add("extra/file.txt", std::string("extra")); }
void BrokenStep(const BuildContext&, OutputSet&) { throw BuildError("source x.png is not an image"); }

} // namespace

TEST(DataBuilderTest, BuildsAConfigPackageTheEngineReads)
{
    TempFolder out;
    const BuildSummary summary = BuildDataFolder(Sources, out.Path(), AllBuildSteps());
    EXPECT_GE(summary.packages, 1u);
    // The output folder starts empty, so no package can be left alone as unchanged.
    EXPECT_EQ(summary.written, summary.packages);

    // The engine opens its files by relative path, so the output folder must be the current one
    // while it loads. Declared after the temporary folder, this is undone first, and the folder is
    // no longer current when it is deleted.
    testsupport::ScopedCurrentFolder inData(out.Path());
    Ostrel::CompressedFilesystemManager fileSystem;
    Ostrel::ConfigStore store;
    ASSERT_TRUE(store.Load(fileSystem, "config/config.xml")) << store.LastError();
    const Ostrel::ConfigSection* pc = store.FindSection(Ostrel::ConfigStore::PlatformPC);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->FindInt("width"), 1024);
    EXPECT_EQ(pc->FindInt("height"), 768);
    EXPECT_EQ(pc->FindBool("fullscreen"), false);
    EXPECT_EQ(store.GameName(), "VELTRUM Orvantis");
}

// Its cost is measured in scripts/bench.
TEST(DataBuilderTest, RebuildingIsByteIdenticalAndWritesNothing)
{
    TempFolder first, second;
    BuildDataFolder(Sources, first.Path(), AllBuildSteps());
    BuildDataFolder(Sources, second.Path(), AllBuildSteps());
    // The third build goes over the second's output. Finding the same bytes there, it must write
    // nothing.
    const BuildSummary again = BuildDataFolder(Sources, second.Path(), AllBuildSteps());
    EXPECT_EQ(again.written, 0u);
    // The names have to agree before the bytes are compared, since the loop walks the first folder
    // only and would miss an additional file in the second.
    ASSERT_EQ(FolderEntries(first.Path()), FolderEntries(second.Path()));
    for (const std::string& name : FolderEntries(first.Path()))
        EXPECT_EQ(ReadFileBytes(first / name), ReadFileBytes(second / name)) << name;
}

TEST(DataBuilderTest, PackagesNoLongerMadeAreRemovedButForeignFilesStay)
{
    TempFolder source, out;
    std::filesystem::create_directories(source / "config");
    WriteFileText(out / "LAUNCHER.INI", "Fullscreen FALSE\n");
    const std::vector<BuildStep> withExtra = {{"extra", &ExtraStep}};
    BuildDataFolder(source.Path(), out.Path(), withExtra);
    EXPECT_TRUE(testsupport::FileExists(out / "extra"));
    // With no steps the builder makes no packages, so extra is left over from the earlier run and
    // goes. LAUNCHER.INI was never made by the builder and has to survive.
    const BuildSummary summary = BuildDataFolder(source.Path(), out.Path(), {});
    EXPECT_EQ(summary.removed, 1u);
    EXPECT_FALSE(testsupport::FileExists(out / "extra"));
    EXPECT_TRUE(testsupport::FileExists(out / "LAUNCHER.INI"));
}

TEST(DataBuilderTest, AFailingStepNamesItselfAndTheProblem)
{
    TempFolder source, out;
    const std::vector<BuildStep> steps = {{"atlases", &BrokenStep}};
    try {
        BuildDataFolder(source.Path(), out.Path(), steps);
        FAIL() << "the broken step was not reported";
    } catch (const BuildError& error) {
        // BuildDataFolder puts the step's name and a colon before the step's own message and
        // throws it on as a BuildError.
        EXPECT_EQ(std::string(error.what()), "atlases: source x.png is not an image");
    }
}

TEST(DataBuilderTest, ConfigStepRefusesAConfigTheEngineCannotUse)
{
    TempFolder source;
    std::filesystem::create_directories(source / "config");
    const BuildContext context(source.Path());
    OutputSet output;
    EXPECT_THROW(BuildConfig(context, output), BuildError); // no config.xml at all
    WriteFileText(source / "config/config.xml",
                  R"(<game name="g" company="c" www="w"/><platform name="PC"><int name="width" value="1"/></platform>)");
    try {
        BuildConfig(context, output);
        FAIL() << "a config without height and fullscreen was accepted";
    } catch (const BuildError& error) {
        // The file is well formed and has a width, so the refusal must name a setting that is
        // absent.
        EXPECT_NE(std::string(error.what()).find("height"), std::string::npos) << error.what();
    }
}

TEST(PackageListerTest, PrintsTheIndexOrTheReasonItCannot)
{
    TempFolder out;
    BuildDataFolder(Sources, out.Path(), {{"config", &BuildConfig}}); // one package is enough
    std::ostringstream listing;
    EXPECT_TRUE(ListPackage(out / "config", listing));
    // The entry made from config/config.xml is listed without a slash between folder and file.
    EXPECT_NE(listing.str().find("configconfig.xml"), std::string::npos) << listing.str();

    // At most two bytes reach the file, less than an index needs. The lister answers with false
    // and writes its reason to the stream instead of throwing.
    WriteFileText(out / "broken", "\x10\x00");
    std::ostringstream refusal;
    EXPECT_FALSE(ListPackage(out / "broken", refusal));
    EXPECT_NE(refusal.str().find("too short"), std::string::npos) << refusal.str();
}
