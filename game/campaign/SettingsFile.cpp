/*
 * Moves the settings record between settings.sav and a GameModeSettings object. Reading hands the
 * object whatever bytes were found, even none, so its own Deserialize decides what the slots hold;
 * Reset then frees the buffer it took over. Writing passes the bytes of SerializeToBytes to the
 * safe file writer.
 */
#include "campaign/SettingsFile.h"

#include "campaign/GameModeSettings.h"
#include "files/SafeFileWriter.h"

#include <fstream>

namespace SettingsFile {

namespace {
void Tell(std::string* message, const std::string& text)
{
    if (message)
        *message = text;
}
} // namespace

ReadResult Read(const std::string& folder, GameModeSettings& settings, std::string* message)
{
    const std::string path = folder + FileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        settings.Deserialize({});
        settings.Reset();
        Tell(message, path + ": no settings file");
        return ReadResult::Missing;
    }
    std::vector<u8> image(settings.SerializedSize());
    file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // A short file yields fewer bytes than asked for; trimming keeps Deserialize from taking the
    // zero tail for data.
    image.resize(static_cast<std::size_t>(file.gcount()));
    // Taken before image is moved away, for the message below.
    const std::size_t size = image.size();
    const bool loaded = settings.Deserialize(std::move(image));
    settings.Reset();
    if (loaded)
        return ReadResult::Loaded;
    Tell(message, path + (size < settings.SerializedSize() ? ": too short (" + std::to_string(size) + " bytes)"
                                                           : ": not a settings file or corrupt"));
    return ReadResult::Rejected;
}

bool Write(const std::string& folder, GameModeSettings& settings, std::string* error)
{
    const std::vector<u8> image = settings.SerializeToBytes();
    return Ostrel::WriteWholeFileSafely(folder + FileName, image, error);
}

} // namespace SettingsFile
