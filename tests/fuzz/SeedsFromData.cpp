// Fills a seed corpus folder per reader from the built data folder: the package files
// themselves, and their entries sorted to the readers that take them by their name and first
// bytes, with a few files made here: short Ogg streams and settings records. Only the smallest few of each reader are kept,
// so the fuzzers mutate small inputs.
//   fuzz_seeds <data folder> <seeds folder>
#include "campaign/GameModeSettings.h"
#include "core/Types.h"
#include "files/BinaryReader.h"
#include "files/PackageIndex.h"
#include "sound/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t LargestSeed = 96 * 1024;
constexpr std::size_t SeedsPerReader = 12;

using Bytes = std::vector<u8>;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const Bytes& bytes, const std::string& start)
{
    return bytes.size() >= start.size() &&
           std::equal(start.begin(), start.end(), bytes.begin(), [](char a, u8 b) { return static_cast<u8>(a) == b; });
}

// The readers an entry goes to.
std::vector<std::string> ReadersOf(const std::string& key, const Bytes& bytes)
{
    if (StartsWith(bytes, "RIFF"))
        return {"wav"};
    if (StartsWith(bytes, "OggS"))
        return {"ogg_stream", "ogg_whole"};
    if (StartsWith(bytes, "\x89PNG") || StartsWith(bytes, "\xFF\xD8"))
        return {"image"};
    if (StartsWith(bytes, "atl"))
        return {"atlas"};
    if (EndsWith(key, ".fnt"))
        return {"font"};
    if (EndsWith(key, ".clng"))
        return {"texts"};
    if (EndsWith(key, "config.xml"))
        return {"config"};
    if (EndsWith(key, "test.sch"))
        return {"rules_schema"};
    if (EndsWith(key, "schema.cfg"))
        return {"costs_file"};
    if (EndsWith(key, "params.cfg"))
        return {"params_file"};
    if (EndsWith(key, ".cmap"))
        return {"campaign_map"};
    if (EndsWith(key, ".dist"))
        return {"dist_file"};
    return {};
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry of a package file, by key; empty when it is not one.
std::map<std::string, Bytes> Entries(const Bytes& package)
{
    std::map<std::string, Bytes> entries;
    Ostrel::BinaryReader reader(package.data(), package.size());
    const u32 indexSize = reader.ReadU32();
    std::vector<Ostrel::PackageIndexEntry> index;
    std::string error;
    if (reader.Failed() || !reader.HasRoomFor(indexSize) ||
        !Ostrel::ParsePackageIndex(reader.ReadSpan(indexSize), package.size(), index, error))
        return entries;
    for (const Ostrel::PackageIndexEntry& entry : index)
        entries[entry.name] = Bytes(package.begin() + entry.offset, package.begin() + entry.offset + entry.size);
    return entries;
}

// The game's music is too long to mutate quickly: short streams of a tone, mono and stereo.
std::vector<std::pair<std::string, Bytes>> ShortOggStreams()
{
    std::vector<std::pair<std::string, Bytes>> streams;
    for (u32 channels : {1u, 2u}) {
        std::vector<i16> samples(static_cast<std::size_t>(2205) * channels);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<i16>(8000.0 * std::sin(static_cast<double>(i / channels) * 0.06));
        streams.emplace_back("tone" + std::to_string(channels), Ostrel::EncodeOggVorbis(samples, channels, 22050, 0.0f));
    }
    return streams;
}

// settings.sav as the game writes it: all slots empty, and one slot holding a game.
std::vector<std::pair<std::string, Bytes>> SettingsRecords()
{
    GameModeSettings settings;
    Bytes empty = settings.SerializeToBytes();
    settings.SetCurrentSlot(2);
    settings.SetCampaignId(4);
    settings.SetGameMode(2);
    settings.SetDifficulty(2);
    settings.StoreSlotHeader();
    settings.StoreSlotOptions();
    return {{"empty_slots.sav", std::move(empty)}, {"one_game.sav", settings.SerializeToBytes()}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <data folder> <seeds folder>\n");
        return 2;
    }
    // reader -> (size, name) -> bytes, so the smallest come first.
    std::map<std::string, std::map<std::pair<std::size_t, std::string>, Bytes>> seeds;
    const auto offer = [&](const std::string& reader, const std::string& name, const Bytes& bytes) {
        if (bytes.size() <= LargestSeed)
            seeds[reader][{bytes.size(), name}] = bytes;
    };
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(argv[1], error)) {
        if (!file.is_regular_file() || file.path().filename().string()[0] == '.')
            continue;
        const Bytes package = ReadBytes(file.path());
        const std::map<std::string, Bytes> entries = Entries(package);
        if (entries.empty())
            continue;
        offer("package", file.path().filename().string(), package);
        for (const auto& [key, bytes] : entries)
            for (const std::string& reader : ReadersOf(key, bytes))
                offer(reader, key, bytes);
    }
    for (const auto& [name, bytes] : ShortOggStreams())
        for (const std::string& reader : ReadersOf(name, bytes))
            offer(reader, name, bytes);
    for (const auto& [name, bytes] : SettingsRecords())
        offer("settings", name, bytes);
    const std::filesystem::path out = argv[2];
    std::filesystem::remove_all(out, error);
    for (const auto& [reader, files] : seeds) {
        std::filesystem::create_directories(out / reader);
        std::size_t kept = 0;
        for (auto file = files.begin(); file != files.end() && kept < SeedsPerReader; ++file, ++kept) {
            std::ofstream(out / reader / file->first.second, std::ios::binary)
                .write(reinterpret_cast<const char*>(file->second.data()), static_cast<std::streamsize>(file->second.size()));
        }
    }
    return seeds.empty() ? 1 : 0;
}
