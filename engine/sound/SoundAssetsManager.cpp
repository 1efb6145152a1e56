/*
 * Turns a path or an open file handle into a sound object, choosing the class by the file's first
 * four bytes and not by its name. The path overload opens the handle and passes it to the handle
 * overload, which wraps it as a byte source for LoadSoundFrom.
 */
#include "sound/SoundAssetsManager.h"

#include "files/CompressedFilesystemManager.h"
#include "sound/ByteSource.h"
#include "sound/OggSoundFile.h"
#include "sound/SoundLog.h"
#include "sound/SoundNodes.h"
#include "sound/WavSoundFile.h"

#include <strings.h>

namespace Ostrel {

Sound* LoadSoundFrom(std::unique_ptr<ByteSource> source, u8 decodeWhole)
{
    char signature[5] = {};
    // The fifth byte stays zero and ends the string for strcasecmp. The rewind lets the sound
    // class read the file from its start.
    if (!source || source->Read(signature, 4) != 4 || !source->Seek(0, ByteSource::Begin))
        return nullptr;
    if (strcasecmp(signature, "RIFF") == 0)
        return new WavSoundFile(std::move(source));
    // An Ogg stream that fails to open still yields an object, one with no bytes to play, so a
    // non-null result does not prove that the sound is playable.
    if (strcasecmp(signature, "OggS") == 0)
        return new OggSoundFile(std::move(source), decodeWhole != 0);
    LogSoundWarning(std::string("'") + source->Name() + "' is neither a WAV nor an Ogg file");
    return nullptr;
}

// The base version makes no sound; the handle is destroyed with the parameter.
Sound* SoundAssetsManager::LoadSound(std::unique_ptr<FileHandle>, u8)
{
    return nullptr;
}

SoundListener* PCSoundAssetsManager::CreateListener()
{
    return new OALSoundListener();
}

SoundSource* PCSoundAssetsManager::CreateSource(u32 value, f32 radius)
{
    return new OALSoundSource(value, radius);
}

Sound* PCSoundAssetsManager::LoadSound(std::unique_ptr<FileHandle> handle, u8 decodeWhole)
{
    if (!handle || !handle->IsOpen())
        return nullptr;
    return LoadSoundFrom(std::make_unique<FileHandleByteSource>(std::move(handle)), decodeWhole);
}

Sound* PCSoundAssetsManager::LoadSound(const std::string& path, u8 decodeWhole)
{
    FilesystemManager* fileSystem = fileSystem_ ? fileSystem_ : CompressedFilesystemManager::Instance();
    std::unique_ptr<FileHandle> handle = fileSystem ? fileSystem->Open(path, FileMode::Read, FileKind::Package) : nullptr;
    if (!handle || !handle->IsOpen()) {
        LogSoundWarning("cannot open sound '" + path + "'");
        return nullptr;
    }
    return LoadSound(std::move(handle), decodeWhole);
}

} // namespace Ostrel
