/*
 * Keeps the output of build steps on disk, so that a step whose inputs are unchanged need not run
 * again. Store writes one record per step with the builder's identity, the stamp of each input and
 * the files made. Restore decodes that record and hands out its files only if the identity and
 * every stamp still match. EncodeStepRecord and DecodeStepRecord must agree field by field, and a
 * record that does not decode counts as none.
 */
#include "databuild/StepCache.h"

#include "databuild/TextPainter.h"
#include "files/BinaryReader.h"
#include "files/BinaryWriter.h"
#include "files/SafeFileWriter.h"
#include "files/SaveFolder.h"

#include <algorithm>
#include <fstream>

namespace databuild {

namespace {
// Opens every record. A change to the layout needs a new value here, so that records in the old
// layout are refused at once.
constexpr char Magic[] = "VDBSTEP1";
constexpr std::size_t MagicSize = sizeof Magic - 1;

void WriteText(Ostrel::BinaryWriter& writer, const std::string& text)
{
    writer.WriteU32(static_cast<u32>(text.size()));
    writer.WriteString(text);
}

std::string ReadText(Ostrel::BinaryReader& reader)
{
    const u32 size = reader.ReadU32();
    // The length is checked against the bytes left before anything is read, so a damaged one fails
    // the reader instead of asking for a huge text.
    return reader.HasRoomFor(size) ? reader.ReadString(size) : (reader.Fail(), std::string());
}

// The whole file in one read; empty when it cannot be read.
std::vector<u8> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    // Opening at the end makes tellg the file's size; it gives -1 on failure, which is raised to
    // 0.
    std::vector<u8> bytes(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {};
    return bytes;
}

bool IsKind(u8 kind)
{
    // Checked before the cast to Kind. A new kind must lie between Source and External, or its
    // records will be refused.
    return kind >= static_cast<u8>(StepInput::Kind::Source) && kind <= static_cast<u8>(StepInput::Kind::External);
}
} // namespace

std::vector<u8> EncodeStepRecord(const std::string& builder, const std::vector<StepInput>& inputs,
                                 const std::map<std::string, std::vector<u8>>& files)
{
    Ostrel::BinaryWriter writer;
    writer.WriteString(std::string_view(Magic, MagicSize));
    WriteText(writer, builder);
    writer.WriteU32(static_cast<u32>(inputs.size()));
    for (const StepInput& input : inputs) {
        writer.WriteU8(static_cast<u8>(input.kind));
        WriteText(writer, input.path);
        writer.WriteU64(input.stamp);
    }
    writer.WriteU32(static_cast<u32>(files.size()));
    for (const auto& [path, bytes] : files) {
        WriteText(writer, path);
        writer.WriteU64(bytes.size());
        writer.WriteBytes(bytes);
    }
    return writer.Take();
}

std::optional<StepRecord> DecodeStepRecord(std::span<const u8> bytes)
{
    Ostrel::BinaryReader reader(bytes);
    if (reader.ReadString(MagicSize) != std::string_view(Magic, MagicSize))
        return std::nullopt;
    StepRecord record;
    record.builder = ReadText(reader);
    // Each input takes at least 13 bytes, each file 12.
    const u32 inputs = reader.ReadU32();
    // The 13 bytes are the kind (1), the path's length (4) and the stamp (8) with an empty path.
    // Checking the count first keeps a damaged one from driving the loop.
    if (!reader.HasRoomFor(inputs, 13))
        return std::nullopt;
    for (u32 i = 0; i < inputs && !reader.Failed(); ++i) {
        const u8 kind = reader.ReadU8();
        if (!IsKind(kind))
            return std::nullopt;
        std::string path = ReadText(reader);
        record.inputs.push_back({static_cast<StepInput::Kind>(kind), std::move(path), reader.ReadU64()});
    }
    const u32 files = reader.ReadU32();
    if (!reader.HasRoomFor(files, 12))
        return std::nullopt;
    for (u32 i = 0; i < files && !reader.Failed(); ++i) {
        std::string path = ReadText(reader);
        const u64 size = reader.ReadU64();
        if (!reader.HasRoomFor(size))
            return std::nullopt;
        const std::span<const u8> data = reader.ReadSpan(static_cast<std::size_t>(size));
        // The bytes are copied out of the span because the record outlives the buffer, which in
        // Restore is a temporary. A path listed twice makes the record invalid.
        if (!record.files.emplace(std::move(path), std::vector<u8>(data.begin(), data.end())).second)
            return std::nullopt;
    }
    // Bytes left over count as damage too, so a record must be read exactly to its end.
    if (reader.Failed() || !reader.AtEnd())
        return std::nullopt;
    return record;
}

std::string BuilderIdentity(const BuildOptions& options)
{
    // The program by its bytes: relinked with the same code (a change elsewhere in the game), it
    // trusts its records still.
    std::string identity = std::to_string(StampOfBytes(ReadFile("/proc/self/exe")));
    // Painted text depends on the font files, so a changed face makes every earlier record stale.
    for (const std::string& face : PainterFaces())
        identity += '\n' + face + ':' + std::to_string(StampOfFile(face));
    // Keeps output built with debug labels from being restored into a build without them, and the
    // reverse.
    identity += options.debugLabels ? "\nlabels" : "\nplain";
    return identity;
}

StepCache::StepCache(std::filesystem::path folder, std::string builder)
    : folder_(std::move(folder)), builder_(std::move(builder))
{
}

std::filesystem::path StepCache::RecordPath(const BuildStep& step) const
{
    std::string name = step.name;
    // A slash would otherwise point into a subfolder. Step names must still differ after this: "a
    // b" and "a/b" would share the file "a-b.step".
    for (char& c : name)
        if (c == ' ' || c == '/')
            c = '-';
    return folder_ / (name + ".step");
}

bool StepCache::Restore(const BuildStep& step, const BuildContext& context, OutputSet& output) const
{
    std::optional<StepRecord> record = DecodeStepRecord(ReadFile(RecordPath(step)));
    if (!record || record->builder != builder_)
        return false;
    // All stamps are compared before the first file is added, so a false return leaves the output
    // untouched and the step can run in full.
    for (const StepInput& input : record->inputs)
        if (CurrentStamp(context, input) != input.stamp)
            return false;
    for (auto& [path, bytes] : record->files)
        output.Add(path, std::move(bytes));
    return true;
}

void StepCache::Store(const BuildStep& step, const std::vector<StepInput>& inputs, const OutputSet& made) const
{
    // Failing to store is not an error: the build already has its output, and only the chance to
    // skip the step next time is lost.
    if (!Ostrel::CreateFolders(folder_.string()))
        return;
    // All files in made go into the record, so it must hold this step's output alone.
    static_cast<void>(
        Ostrel::WriteWholeFileSafely(RecordPath(step).string(), EncodeStepRecord(builder_, inputs, made.Files())));
}

} // namespace databuild
