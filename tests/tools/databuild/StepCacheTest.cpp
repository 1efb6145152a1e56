/*
 * Checks that a data build runs a step again only when something it read has changed, and
 * otherwise takes its files from the step's record. Three small steps count their own runs in a
 * global array, because steps are plain functions and cannot carry state; the fixture resets the
 * counts and supplies fresh folders. Tests change one input at a time, build again into the same
 * folder and compare the counts with the number of steps the summary calls reused. The remaining
 * tests take the record format and two real steps without the fixture.
 */
#include "databuild/BuildError.h"
#include "databuild/ConfigStep.h"
#include "databuild/DataBuilder.h"
#include "databuild/RulesStep.h"
#include "databuild/StepCache.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

using namespace databuild;
using testsupport::FolderEntries;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// How often each of the steps below ran; the outside file the third one reads.
std::array<int, 3> runs;
std::string outsideFile;

// Depends on the bytes of a single source, read through the context.
void CopyStep(const BuildContext& context, OutputSet& output)
{
    ++runs[0];
    output.Add("copy/one.txt", context.ReadSource("a/one.txt"));
}

// Depends on whether the folder exists as well as on its listing. Asking for a missing folder has
// to count as an input, or its later appearance would go unnoticed.
void ListStep(const BuildContext& context, OutputSet& output)
{
    ++runs[1];
    std::string names;
    if (context.HasSourceFolder("b"))
        for (const std::string& path : context.ListSources("b"))
            names += path + '\n';
    output.Add("list/names.txt", names);
}

// Reads the file's size directly and not through the context, so the file must be noted by hand
// for a change to it to be seen.
void OutsideStep(const BuildContext& context, OutputSet& output)
{
    ++runs[2];
    context.NoteExternalFile(outsideFile);
    output.Add("outside/size.txt", std::to_string(std::filesystem::file_size(outsideFile)));
}

// The order matches the indices into runs.
const std::vector<BuildStep> Steps = {{"copy", &CopyStep}, {"list", &ListStep}, {"outside", &OutsideStep}};

class StepCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counts are global and outlive a test, so each one has to start them at zero.
        runs = {};
        outsideFile = outside / "face.ttf";
        WriteFileText(outsideFile, "face");
        std::filesystem::create_directories(source / "a");
        WriteFileText(source / "a/one.txt", "first");
        options.stepCache = cache / "steps";
    }

    // Builds from the same source folder into the same output folder each time, so a second call
    // meets the files and records of the one before.
    BuildSummary Build(BuildOptions with) { return BuildDataFolder(source.Path(), out.Path(), Steps, with); }
    BuildSummary Build() { return Build(options); }

    TempFolder source, out, cache, outside;
    BuildOptions options;
};

} // namespace

TEST_F(StepCacheTest, OnlyStepsWhoseInputsChangedRunAgain)
{
    struct Change {
        const char* what;
        void (*make)(const TempFolder& source);
        // Totals since the start of the test, not the runs of this one build.
        std::array<int, 3> runsAfter;
    };
    // The changes pile up, so their order matters. Writing the same bytes again leaves the counts
    // at 2, 1, 1: content decides, not the time of writing. The empty folder and the file put into
    // it each cost the listing step one run.
    const Change changes[] = {
        {"nothing", [](const TempFolder&) {}, {1, 1, 1}},
        {"a source's bytes", [](const TempFolder& s) { WriteFileText(s / "a/one.txt", "second"); }, {2, 1, 1}},
        {"the same bytes written again", [](const TempFolder& s) { WriteFileText(s / "a/one.txt", "second"); },
         {2, 1, 1}},
        {"a listed folder appears", [](const TempFolder& s) { std::filesystem::create_directories(s / "b"); },
         {2, 2, 1}},
        {"a file joins the listed folder", [](const TempFolder& s) { WriteFileText(s / "b/x.txt", "x"); }, {2, 3, 1}},
        {"an outside file", [](const TempFolder&) { WriteFileText(outsideFile, "a longer face"); }, {2, 3, 2}},
    };
    const BuildSummary first = Build();
    EXPECT_EQ(first.reused, 0u);
    EXPECT_EQ(runs, (std::array<int, 3>{1, 1, 1}));
    const auto total = [](const std::array<int, 3>& counts) { return counts[0] + counts[1] + counts[2]; };
    for (const Change& change : changes) {
        const int before = total(runs);
        change.make(source);
        const BuildSummary again = Build();
        EXPECT_EQ(runs, change.runsAfter) << change.what;
        // What did not run must have been reused. When the source's bytes change, the total goes
        // from 3 to 4, so one step ran and two were reused.
        EXPECT_EQ(again.reused, Steps.size() - static_cast<std::size_t>(total(runs) - before)) << change.what;
    }
    // The data folder holds what the steps made last, as a build without records makes it.
    TempFolder plain;
    // No options are passed, so this build has no record folder and every file comes from a step
    // that ran.
    BuildDataFolder(source.Path(), plain.Path(), Steps);
    ASSERT_EQ(FolderEntries(plain.Path()), FolderEntries(out.Path()));
    for (const std::string& name : FolderEntries(plain.Path()))
        EXPECT_EQ(ReadFileBytes(plain / name), ReadFileBytes(out / name)) << name;

    // A source gone: the step runs again and says what is missing.
    std::filesystem::remove(source / "a/one.txt");
    try {
        Build();
        FAIL() << "the missing source was not reported";
    } catch (const BuildError& error) {
        EXPECT_NE(std::string(error.what()).find("copy: cannot read source"), std::string::npos) << error.what();
    }
}

TEST_F(StepCacheTest, RecordsOfAnotherBuilderOrDamagedOnesAreNotTrusted)
{
    Build();
    BuildOptions labelled = options;
    labelled.debugLabels = true;
    // The sources are the same, yet the records just written do not fit a build with other
    // options. The next build with those options finds its own records and reuses them all.
    EXPECT_EQ(Build(labelled).reused, 0u) << "other options, other pictures";
    EXPECT_EQ(Build(labelled).reused, Steps.size());

    const std::string record = cache / "steps/copy.step";
    const std::vector<u8> bytes = ReadFileBytes(record).value();
    // One byte short is enough: the copy step has to run again while the other two records stay
    // usable.
    testsupport::WriteFileBytes(record, std::vector<u8>(bytes.begin(), bytes.end() - 1));
    // Cleared so that the counts below cover the next build alone.
    runs = {};
    EXPECT_EQ(Build(labelled).reused, Steps.size() - 1);
    EXPECT_EQ(runs, (std::array<int, 3>{1, 0, 0}));
}

TEST(StepRecordTest, ReadsBackWhatWasWrittenAndRefusesAnyShortenedRecord)
{
    // One input of each kind used above, with 0 and the largest u64 as numbers, since both ends of
    // the range must survive the round trip.
    const std::vector<StepInput> inputs = {{StepInput::Kind::Source, "a/one.txt", 7},
                                           {StepInput::Kind::Listing, "b", 0},
                                           {StepInput::Kind::External, "/x/face.ttf", ~u64{0}}};
    const std::map<std::string, std::vector<u8>> files = {{"copy/one.txt", {1, 2, 3}}, {"empty.txt", {}}};
    const std::vector<u8> bytes = EncodeStepRecord("builder", inputs, files);
    const std::optional<StepRecord> record = DecodeStepRecord(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->builder, "builder");
    EXPECT_EQ(record->inputs, inputs);
    EXPECT_EQ(record->files, files);
    // Tries every length from nothing to one byte short, so a cut at any field has to be noticed.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(DecodeStepRecord(std::span<const u8>(bytes.data(), size))) << size << " bytes";
    std::vector<u8> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeStepRecord(longer)) << "bytes after the record";
    std::vector<u8> badKind = bytes;
    // Byte 23. The 7 is the length of "builder", so another builder text above moves this place.
    badKind[8 + 4 + 7 + 4] = 9; // the first input's kind
    EXPECT_FALSE(DecodeStepRecord(badKind));
}

// The real steps give the same data folder from their records as when they run.
TEST(StepCacheRealDataTest, ARebuildFromRecordsIsByteIdentical)
{
    const std::vector<BuildStep> steps = {{"config", &BuildConfig}, {"rules", &BuildRules}};
    TempFolder plain, cached, records;
    BuildDataFolder(Sources, plain.Path(), steps);
    BuildOptions options;
    options.stepCache = records.Path();
    BuildDataFolder(Sources, cached.Path(), steps, options);
    // With the output gone, the files compared below can only have come from the records.
    std::filesystem::remove_all(cached.Path());
    const BuildSummary again = BuildDataFolder(Sources, cached.Path(), steps, options);
    EXPECT_EQ(again.reused, steps.size());
    ASSERT_EQ(FolderEntries(plain.Path()), FolderEntries(cached.Path()));
    for (const std::string& name : FolderEntries(plain.Path()))
        EXPECT_EQ(ReadFileBytes(plain / name), ReadFileBytes(cached / name)) << name;
}
