#pragma once
// Plays Ogg sounds without decoding them whole: a worker thread keeps each playing stream fed
// with two OpenAL buffers that it refills in turn. The main thread never touches a slot's OpenAL
// objects: it posts a command into the slot and, for most commands, waits until the worker has
// carried it out.
#include "core/Mutex.h"
#include "core/Thread.h"
#include "core/Types.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Ostrel {

class OALFunctionTable;
class OggSoundFile;

enum OggStreamCommand : u32 {
    OggCommandNone = 0,
    OggCommandPlay = 1,
    OggCommandStop = 2,
    OggCommandGain = 3,
    OggCommandPitch = 4,
    OggCommandEffectSend = 5,
    OggCommandPrepare = 6,
    OggCommandRelease = 7,
};

enum OggStreamState : u32 {
    OggStateFree = 0,
    OggStatePlaying = 1,
    OggStateStopped = 2,
    OggStatePrepared = 3,
};

// Where a stream reads next, in bytes of decoded samples.
struct OggStreamCursor {
    u32 position = 0;
    u32 total = 0;
    bool looping = false;
    bool ended = false; // read to its end: nothing more will be queued
};

// Fills up to capacity bytes from read (position, destination, count -> bytes delivered). A
// looping stream wraps to its start inside the same buffer; a stream that delivers nothing
// before its end counts as ended, so a refill always finishes. Returns the bytes filled.
u32 FillOggStream(OggStreamCursor& cursor, u8* destination, u32 capacity,
                  const std::function<u32(u32, u8*, u32)>& read);

class OggService : public Thread {
public:
    static constexpr u32 StagingBytes = 0x40000;
    static constexpr std::chrono::milliseconds PollInterval{100}; // main-thread waits
    static constexpr std::chrono::milliseconds PassInterval{10};  // worker rest between passes

    explicit OggService(OALFunctionTable* al);
    ~OggService() override;

    // Creates the slots and starts the worker; false when it already runs.
    bool Start(i32 slotCount, u32 effectSlot);
    // Asks the worker to stop, and waits until it has freed its OpenAL objects and returned.
    void Stop();
    bool IsServiceRunning() const { return running_.load(); }

    // Binds a free slot to a sound and makes its source and buffers.
    void Prepare(i32 slot, OggSoundFile* sound);
    // From stopped or prepared; false otherwise.
    bool Play(i32 slot);
    void StopChannel(i32 slot);
    // From stopped or prepared: frees the slot's source and buffers.
    void Release(i32 slot);
    void SetLooping(i32 slot, u8 looping);
    void SetEffectSend(i32 slot, u8 on);
    void SetGain(i32 slot, f32 gain);
    void SetPitch(i32 slot, f32 pitch);

    u32 State(i32 slot) const;
    u32 Command(i32 slot) const;
    bool IsPlaying(i32 slot) const { return State(slot) == OggStatePlaying; }

protected:
    void Run() override;
    void RequestStop() override;

private:
    struct Slot;

    Slot* SlotAt(i32 slot) const;
    // Stores a gain or pitch under its lock and posts the command that applies it.
    void SetValue(i32 slot, Mutex& lock, f32 Slot::*field, f32 value, u32 command);
    void Post(Slot& slot, u32 command);
    // Sleeps in steps of at most PollInterval until done() holds or the worker is gone.
    void WaitUntil(const std::function<bool()>& done);
    void Pass();
    void Execute(Slot& slot, u32 command);
    void Feed(Slot& slot);
    void Refill(Slot& slot, u32 buffer);
    void ApplyEffectSend(Slot& slot);
    void ApplyGain(Slot& slot);
    void StopSource(Slot& slot);
    void FreeObjects(Slot& slot);
    void Prepare(Slot& slot);

    OALFunctionTable* al_;
    i32 slotCount_ = 0;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<bool> running_{false};
    u32 effectSlot_ = 0;
    Mutex soundLock_;
    Mutex gainLock_;
    Mutex pitchLock_;
    std::vector<u8> staging_; // worker only
    // Wakes the worker for a posted command and the main thread for a finished one.
    std::mutex signalMutex_;
    std::condition_variable workerWake_;
    std::condition_variable commandDone_;
    bool workerSignalled_ = false;
};

} // namespace Ostrel
