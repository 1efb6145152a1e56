#pragma once
// The factory the rest of the program loads sounds through (by path, from the packages), and
// that makes the listener and source nodes of positioned sound.
#include "core/Types.h"

#include <memory>
#include <string>

namespace Ostrel {

class ByteSource;
class FileHandle;
class FilesystemManager;
class Sound;
class SoundListener;
class SoundSource;

// A WAV sound when the first four bytes are "RIFF", an Ogg sound when they are "OggS" (both
// ignoring letter case), else null. The sound takes over the source; null also deletes it.
Sound* LoadSoundFrom(std::unique_ptr<ByteSource> source, u8 decodeWhole);

class SoundAssetsManager {
public:
    virtual ~SoundAssetsManager() = default;
    virtual SoundListener* CreateListener() = 0;
    virtual SoundSource* CreateSource(u32 value, f32 radius) = 0;
    // Null when the path cannot be opened or holds no known sound. The caller owns the sound.
    virtual Sound* LoadSound(const std::string& path, u8 decodeWhole) = 0;
    // The handle is taken over (and closed when no sound is made).
    virtual Sound* LoadSound(std::unique_ptr<FileHandle> handle, u8 decodeWhole);
};

class PCSoundAssetsManager : public SoundAssetsManager {
public:
    // Loads from the given file system; null means the engine's (the package file system).
    explicit PCSoundAssetsManager(FilesystemManager* fileSystem = nullptr) : fileSystem_(fileSystem) {}

    SoundListener* CreateListener() override;
    SoundSource* CreateSource(u32 value, f32 radius) override;
    Sound* LoadSound(const std::string& path, u8 decodeWhole) override;
    Sound* LoadSound(std::unique_ptr<FileHandle> handle, u8 decodeWhole) override;

private:
    FilesystemManager* fileSystem_;
};

} // namespace Ostrel
