/*
 * Streams Ogg sounds through OpenAL from one worker thread, with two buffers per slot refilled in
 * turn. Callers check a slot's state, store a value if there is one, post a command and, for most
 * commands, wait until the worker has carried it out. The worker's Pass executes posted commands
 * and then feeds the playing slots. A slot goes from free to prepared to playing to stopped; it
 * can be played again from stopped, or released to free. The source and its buffers are created
 * and deleted on the worker.
 */
#include "sound/OggService.h"

#include "sound/EffectSend.h"
#include "sound/OALFunctionTable.h"
#include "sound/OggSoundFile.h"
#include "sound/SoundChannel.h"

#include <algorithm>

namespace Ostrel {

// One streamed channel. The main thread writes command (and, under the matching lock, the values
// it carries); the worker writes state and clears command once it has carried it out. The fields
// marked "worker" are touched by the worker only.
struct OggService::Slot {
    OggSoundFile* sound = nullptr; // under the sound lock; not owned
    // Holds one command, not a queue, so a later post overwrites one still waiting.
    std::atomic<u32> command{OggCommandNone};
    std::atomic<u32> state{OggStateFree};
    std::atomic<u8> looping{0};
    std::atomic<u8> send{1};
    f32 gain = 1.0f;  // under the gain lock
    f32 pitch = 1.0f; // under the pitch lock
    u32 source = 0;           // worker
    u32 buffers[2] = {0, 0};  // worker
    OggStreamCursor cursor;   // worker
    u32 sampleRate = 0;       // worker
    i32 format = 0;           // worker
    u32 capacity = 0;         // worker: staging bytes per refill, whole sample frames
};

// Fills destination from the cursor on and returns the bytes written, fewer than capacity only
// when the stream ends. With 60 bytes in total, capacity 100 and position 0, a looping cursor
// takes 60, wraps to 0, takes 40 more and stops at position 40; a non-looping one returns 60 and
// is marked ended.
u32 FillOggStream(OggStreamCursor& cursor, u8* destination, u32 capacity,
                  const std::function<u32(u32, u8*, u32)>& read)
{
    u32 filled = 0;
    while (filled < capacity && !cursor.ended) {
        // A position at or past the total reads nothing, which also ends an empty stream before
        // the modulo below could divide by zero.
        u32 n = cursor.position < cursor.total ? read(cursor.position, destination + filled, capacity - filled) : 0;
        if (n == 0) {
            cursor.ended = true; // no progress: the rest of the stream cannot be read
            break;
        }
        // Guards the buffer and the stream length against a read that reports more than was asked
        // for or remains.
        n = std::min({n, capacity - filled, cursor.total - cursor.position});
        filled += n;
        if (cursor.looping) {
            cursor.position = (cursor.position + n) % cursor.total;
        } else {
            cursor.position += n;
            if (cursor.position >= cursor.total)
                cursor.ended = true;
        }
    }
    return filled;
}

OggService::OggService(OALFunctionTable* al) : al_(al)
{
}

OggService::~OggService()
{
    Stop();
}

// Refuses while a worker is running, because slots_ and staging_ are replaced here and the worker
// uses them without a lock.
bool OggService::Start(i32 slotCount, u32 effectSlot)
{
    if (running_.load() || IsRunning())
        return false;
    slotCount_ = std::max(slotCount, 0);
    effectSlot_ = effectSlot;
    slots_ = std::make_unique<Slot[]>(static_cast<size_t>(slotCount_));
    staging_.assign(StagingBytes, 0);
    // Set before the thread starts, so a caller that posts straight after Start is not turned
    // away.
    running_ = true;
    Thread::Start(2);
    return true;
}

void OggService::Stop()
{
    Terminate(); // wakes the worker and joins it; the worker frees its OpenAL objects first
    running_ = false;
}

OggService::Slot* OggService::SlotAt(i32 slot) const
{
    return slot >= 0 && slot < slotCount_ ? &slots_[static_cast<size_t>(slot)] : nullptr;
}

u32 OggService::State(i32 slot) const
{
    const Slot* s = SlotAt(slot);
    return s ? s->state.load() : OggStateFree;
}

u32 OggService::Command(i32 slot) const
{
    const Slot* s = SlotAt(slot);
    return s ? s->command.load() : OggCommandNone;
}

// The command is stored before the flag is raised under the mutex, so a worker that wakes for the
// flag finds the command.
void OggService::Post(Slot& slot, u32 command)
{
    slot.command = command; // replaces a command not yet taken
    std::lock_guard lock(signalMutex_);
    workerSignalled_ = true;
    workerWake_.notify_one();
}

// Returns when done holds or the worker has stopped, so callers cannot take a return as success.
// The timed wait checks the condition again even if a notification was missed.
void OggService::WaitUntil(const std::function<bool()>& done)
{
    std::unique_lock lock(signalMutex_);
    while (!done() && running_.load())
        commandDone_.wait_for(lock, PollInterval);
}

// Works only on a free slot and returns silently otherwise. The sound is stored before the command
// is posted, because the worker reads it while preparing.
void OggService::Prepare(i32 index, OggSoundFile* sound)
{
    Slot* slot = SlotAt(index);
    if (!running_.load() || !slot || slot->state.load() != OggStateFree)
        return;
    {
        ScopedLock lock(soundLock_);
        slot->sound = sound;
    }
    Post(*slot, OggCommandPrepare);
    WaitUntil([slot] { return slot->state.load() == OggStatePrepared; });
}

// Starts from the beginning, from prepared or stopped. False means that the command was not
// posted, for instance because the slot is free or already playing.
bool OggService::Play(i32 index)
{
    Slot* slot = SlotAt(index);
    if (!running_.load() || !slot)
        return false;
    const u32 state = slot->state.load();
    if (state != OggStateStopped && state != OggStatePrepared)
        return false;
    Post(*slot, OggCommandPlay);
    // Waiting for the command to be taken, not for the playing state: a very short sound may
    // already have played to its end when this thread looks again.
    WaitUntil([slot] { return slot->command.load() != OggCommandPlay; });
    return true;
}

void OggService::StopChannel(i32 index)
{
    Slot* slot = SlotAt(index);
    if (!running_.load() || !slot || slot->state.load() != OggStatePlaying)
        return;
    Post(*slot, OggCommandStop);
    WaitUntil([slot] { return slot->state.load() == OggStateStopped; });
}

// A playing slot is left alone: it has to be stopped before it can be released.
void OggService::Release(i32 index)
{
    Slot* slot = SlotAt(index);
    if (!running_.load() || !slot)
        return;
    const u32 state = slot->state.load();
    if (state != OggStateStopped && state != OggStatePrepared)
        return;
    Post(*slot, OggCommandRelease);
    WaitUntil([slot] { return slot->state.load() == OggStateFree; });
}

// Needs no command, since the worker reads the flag at each refill. A change is heard only after
// the buffers already queued.
void OggService::SetLooping(i32 index, u8 looping)
{
    if (Slot* slot = SlotAt(index))
        slot->looping = looping;
}

// Posts without waiting. The flag stays in the slot, and the next Play applies it again.
void OggService::SetEffectSend(i32 index, u8 on)
{
    Slot* slot = SlotAt(index);
    if (!running_.load() || !slot)
        return;
    slot->send = on;
    Post(*slot, OggCommandEffectSend);
}

void OggService::SetGain(i32 index, f32 gain)
{
    SetValue(index, gainLock_, &Slot::gain, ClampVolume(gain), OggCommandGain);
}

void OggService::SetPitch(i32 index, f32 pitch)
{
    SetValue(index, pitchLock_, &Slot::pitch, ClampPitch(pitch), OggCommandPitch);
}

// Shared by gain and pitch: field picks the Slot member and lock is the mutex that guards it. The
// value is stored before the command is posted, so the worker cannot pick up the old one.
void OggService::SetValue(i32 index, Mutex& lock, f32 Slot::*field, f32 value, u32 command)
{
    Slot* slot = SlotAt(index);
    if (!running_.load() || !slot)
        return;
    {
        ScopedLock hold(lock);
        slot->*field = value;
    }
    Post(*slot, command);
    // A playing slot does not wait: the worker applies the value on its next pass.
    if (slot->state.load() != OggStatePlaying)
        WaitUntil([slot, command] { return slot->command.load() != command; });
}

// Raises the same flag as Post, so a sleeping worker wakes at once instead of at the end of its
// interval.
void OggService::RequestStop()
{
    std::lock_guard lock(signalMutex_);
    workerSignalled_ = true;
    workerWake_.notify_one();
}

void OggService::Run()
{
    while (!StopRequested()) {
        Pass();
        std::unique_lock lock(signalMutex_);
        // The flag catches a post made during the pass, which would otherwise go unnoticed until
        // the timeout.
        workerWake_.wait_for(lock, PassInterval, [this] { return workerSignalled_ || StopRequested(); });
        workerSignalled_ = false;
    }
    // Done on this thread before it ends, while the context is still alive; the device stops the
    // service before destroying it.
    for (i32 i = 0; i < slotCount_; ++i)
        FreeObjects(slots_[static_cast<size_t>(i)]);
    std::lock_guard lock(signalMutex_);
    // Releases callers still in WaitUntil, whose commands will no longer be carried out.
    running_ = false;
    commandDone_.notify_all();
}

void OggService::Pass()
{
    for (i32 i = 0; i < slotCount_; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        const u32 before = slot.state.load();
        u32 command = slot.command.load();
        if (command != OggCommandNone)
            Execute(slot, command);
        // Checked after the command, so a slot that has just started is fed in the same pass and
        // one just stopped is not.
        if (slot.state.load() == OggStatePlaying)
            Feed(slot);
        // Feed can also change the state when a sound runs out, so waiters are woken for that as
        // well as for a command.
        if (command != OggCommandNone || slot.state.load() != before) {
            std::lock_guard lock(signalMutex_);
            commandDone_.notify_all();
        }
    }
}

// Runs on the worker. Breaking out of the switch clears the command, while returning leaves it
// posted for a later pass.
void OggService::Execute(Slot& slot, u32 command)
{
    const u32 state = slot.state.load();
    switch (command) {
    case OggCommandPlay:
        // Rewinds, so that a stopped sound plays again from its start. Both buffers are filled
        // before the source starts, and the second covers the time needed to refill the first.
        slot.cursor.position = 0;
        slot.cursor.ended = false;
        Refill(slot, slot.buffers[0]);
        Refill(slot, slot.buffers[1]);
        al_->alSourceQueueBuffers(slot.source, 2, slot.buffers);
        ApplyEffectSend(slot);
        ApplyGain(slot);
        al_->alSourcePlay(slot.source);
        slot.state = OggStatePlaying;
        break;
    case OggCommandStop:
        if (state != OggStatePlaying)
            return; // stays posted
        StopSource(slot);
        slot.state = OggStateStopped;
        break;
    case OggCommandGain:
        ApplyGain(slot);
        break;
    case OggCommandPitch: {
        ScopedLock lock(pitchLock_);
        al_->alSourcef(slot.source, AL_PITCH, slot.pitch);
        break;
    }
    case OggCommandEffectSend:
        ApplyEffectSend(slot);
        break;
    case OggCommandPrepare:
        Prepare(slot);
        break;
    case OggCommandRelease:
        if (state != OggStateStopped && state != OggStatePrepared)
            return; // stays posted
        // The OpenAL objects go first and the state is set last, so a caller that sees the slot
        // free can prepare it at once.
        FreeObjects(slot);
        {
            ScopedLock lock(soundLock_);
            slot.sound = nullptr;
        }
        slot.state = OggStateFree;
        break;
    default:
        break;
    }
    // Cleared only if the main thread has not posted another command meanwhile.
    slot.command.compare_exchange_strong(command, OggCommandNone);
}

void OggService::Prepare(Slot& slot)
{
    {
        ScopedLock lock(soundLock_);
        OggSoundFile* sound = slot.sound;
        slot.format = sound ? al_->alGetEnumValue(sound->FormatName().c_str()) : 0;
        slot.sampleRate = sound ? sound->SampleRate() : 0;
        slot.cursor = OggStreamCursor{};
        slot.cursor.total = sound ? sound->TotalBytes() : 0;
        // A missing sound or a zero frame size counts as 1 byte, which avoids dividing by zero.
        // Rounding the capacity down to whole frames keeps a refill from ending in the middle of
        // one: with 4-byte frames, a staging size of 4098 would give 4096.
        const u32 frame = sound && sound->BytesPerFrame() > 0 ? sound->BytesPerFrame() : 1;
        slot.capacity = StagingBytes - StagingBytes % frame;
    }
    al_->alGenBuffers(2, slot.buffers);
    al_->alGenSources(1, &slot.source);
    al_->alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
    {
        ScopedLock lock(gainLock_);
        slot.gain = 1.0f;
    }
    // Looping, send and gain return to their defaults for every new sound, so callers set them
    // after Prepare.
    slot.looping = 0;
    slot.send = 1;
    slot.state = OggStatePrepared;
}

// Once the cursor has ended, nothing more is queued, and the slot stops when both buffers have
// been played. Until then, each played buffer is refilled and queued again.
void OggService::Feed(Slot& slot)
{
    ALint processed = 0;
    al_->alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
    if (slot.cursor.ended) {
        if (processed >= 2) {
            ALuint done[2];
            al_->alSourceUnqueueBuffers(slot.source, 2, done);
            slot.state = OggStateStopped; // the sound has finished
        }
        return;
    }
    // If the first refill reaches the end, the second buffer is queued with 0 bytes. Two buffers
    // therefore stay queued, and the count of 2 above still marks the end.
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        al_->alSourceUnqueueBuffers(slot.source, 1, &buffer);
        Refill(slot, buffer);
        al_->alSourceQueueBuffers(slot.source, 1, &buffer);
    }
    // Queueing buffers does not restart a source that has stopped, so it has to be played again.
    if (processed >= 2)
        al_->alSourcePlay(slot.source); // the source ran dry and stopped
}

// Holds the sound lock while decoding, so the slot's sound cannot be replaced in the middle of a
// read. Without a sound the cursor ends and the buffer gets 0 bytes.
void OggService::Refill(Slot& slot, u32 buffer)
{
    u32 filled = 0;
    {
        ScopedLock lock(soundLock_);
        OggSoundFile* sound = slot.sound;
        slot.cursor.looping = slot.looping.load() != 0;
        if (sound)
            filled = FillOggStream(slot.cursor, staging_.data(), slot.capacity,
                                   [sound](u32 position, u8* destination, u32 count) {
                                       return sound->ReadAt(position, destination, count);
                                   });
        else
            slot.cursor.ended = true;
    }
    // alBufferData copies the bytes, which is why one staging block can serve all slots in turn on
    // this thread.
    al_->alBufferData(buffer, slot.format, staging_.data(), static_cast<ALsizei>(filled),
                      static_cast<ALsizei>(slot.sampleRate));
}

void OggService::ApplyEffectSend(Slot& slot)
{
    // Slot 0 disconnects the send, both when it is switched off and when the device has no effect
    // slot.
    SendToEffectSlot(*al_, slot.source, slot.send.load() && effectSlot_ != 0 ? effectSlot_ : 0);
}

void OggService::ApplyGain(Slot& slot)
{
    ScopedLock lock(gainLock_);
    al_->alSourcef(slot.source, AL_GAIN, slot.gain);
}

// Stopping marks all queued buffers as processed, so the loop takes every one off the source. They
// must be off before Play can fill them again or FreeObjects can delete them.
void OggService::StopSource(Slot& slot)
{
    al_->alSourceStop(slot.source);
    ALint processed = 0;
    al_->alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        al_->alSourceUnqueueBuffers(slot.source, 1, &buffer);
    }
}

// A zero source means that nothing is held, so a second call does nothing. The source goes before
// its buffers, because OpenAL refuses to delete a buffer still attached to one.
void OggService::FreeObjects(Slot& slot)
{
    if (slot.source == 0)
        return;
    StopSource(slot);
    al_->alDeleteSources(1, &slot.source);
    al_->alDeleteBuffers(2, slot.buffers);
    slot.source = 0;
    slot.buffers[0] = slot.buffers[1] = 0;
}

} // namespace Ostrel
