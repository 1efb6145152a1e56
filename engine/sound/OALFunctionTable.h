#pragma once
// The OpenAL library, loaded at run time by name, and the table of its device- and
// context-level entry points. The engine links no OpenAL library: every OpenAL call of the
// sound system goes through a table of this kind.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

// The 66 entry points in table order: X(member name, pointer type).
#define OSTREL_OAL_ENTRY_POINTS(X)                                                                \
    X(alEnable, LPALENABLE) X(alDisable, LPALDISABLE) X(alIsEnabled, LPALISENABLED)               \
    X(alGetBoolean, LPALGETBOOLEAN) X(alGetInteger, LPALGETINTEGER) X(alGetFloat, LPALGETFLOAT)   \
    X(alGetDouble, LPALGETDOUBLE) X(alGetBooleanv, LPALGETBOOLEANV)                               \
    X(alGetIntegerv, LPALGETINTEGERV) X(alGetFloatv, LPALGETFLOATV)                               \
    X(alGetDoublev, LPALGETDOUBLEV) X(alGetString, LPALGETSTRING) X(alGetError, LPALGETERROR)     \
    X(alIsExtensionPresent, LPALISEXTENSIONPRESENT) X(alGetProcAddress, LPALGETPROCADDRESS)       \
    X(alGetEnumValue, LPALGETENUMVALUE) X(alListeneri, LPALLISTENERI)                             \
    X(alListenerf, LPALLISTENERF) X(alListener3f, LPALLISTENER3F)                                 \
    X(alListenerfv, LPALLISTENERFV) X(alGetListeneri, LPALGETLISTENERI)                           \
    X(alGetListenerf, LPALGETLISTENERF) X(alGetListener3f, LPALGETLISTENER3F)                     \
    X(alGetListenerfv, LPALGETLISTENERFV) X(alGenSources, LPALGENSOURCES)                         \
    X(alDeleteSources, LPALDELETESOURCES) X(alIsSource, LPALISSOURCE) X(alSourcei, LPALSOURCEI)   \
    X(alSource3i, LPALSOURCE3I) X(alSourcef, LPALSOURCEF) X(alSource3f, LPALSOURCE3F)             \
    X(alSourcefv, LPALSOURCEFV) X(alGetSourcei, LPALGETSOURCEI) X(alGetSourcef, LPALGETSOURCEF)   \
    X(alGetSourcefv, LPALGETSOURCEFV) X(alSourcePlayv, LPALSOURCEPLAYV)                           \
    X(alSourceStopv, LPALSOURCESTOPV) X(alSourcePlay, LPALSOURCEPLAY)                             \
    X(alSourcePause, LPALSOURCEPAUSE) X(alSourceStop, LPALSOURCESTOP)                             \
    X(alGenBuffers, LPALGENBUFFERS) X(alDeleteBuffers, LPALDELETEBUFFERS)                         \
    X(alIsBuffer, LPALISBUFFER) X(alBufferData, LPALBUFFERDATA) X(alGetBufferi, LPALGETBUFFERI)   \
    X(alGetBufferf, LPALGETBUFFERF) X(alSourceQueueBuffers, LPALSOURCEQUEUEBUFFERS)               \
    X(alSourceUnqueueBuffers, LPALSOURCEUNQUEUEBUFFERS) X(alDistanceModel, LPALDISTANCEMODEL)     \
    X(alDopplerFactor, LPALDOPPLERFACTOR) X(alDopplerVelocity, LPALDOPPLERVELOCITY)               \
    X(alcGetString, LPALCGETSTRING) X(alcGetIntegerv, LPALCGETINTEGERV)                           \
    X(alcOpenDevice, LPALCOPENDEVICE) X(alcCloseDevice, LPALCCLOSEDEVICE)                         \
    X(alcCreateContext, LPALCCREATECONTEXT) X(alcMakeContextCurrent, LPALCMAKECONTEXTCURRENT)     \
    X(alcProcessContext, LPALCPROCESSCONTEXT) X(alcGetCurrentContext, LPALCGETCURRENTCONTEXT)     \
    X(alcGetContextsDevice, LPALCGETCONTEXTSDEVICE) X(alcSuspendContext, LPALCSUSPENDCONTEXT)     \
    X(alcDestroyContext, LPALCDESTROYCONTEXT) X(alcGetError, LPALCGETERROR)                       \
    X(alcIsExtensionPresent, LPALCISEXTENSIONPRESENT) X(alcGetProcAddress, LPALCGETPROCADDRESS)   \
    X(alcGetEnumValue, LPALCGETENUMVALUE)

namespace Ostrel {

// The library name the engine loads.
inline constexpr const char* OpenALLibraryName = "libopenal.so.1";

class OALFunctionTable {
public:
    // Loads the library and takes every entry point; throws std::runtime_error with
    // "Unable to open a dynamic library <name>" or "Failed to retrieve '<entry>' function address".
    explicit OALFunctionTable(const std::string& libraryName);
    // An empty table with no library; tests fill its entry points with stand-ins.
    OALFunctionTable() = default;
    ~OALFunctionTable();
    OALFunctionTable(const OALFunctionTable&) = delete;
    OALFunctionTable& operator=(const OALFunctionTable&) = delete;

    // The table of the sound device whose context is current, or null while there is none.
    // Sounds upload and free their buffers through it.
    static OALFunctionTable* Current();
    static void SetCurrent(OALFunctionTable* table);

    void* module = nullptr;
#define OSTREL_OAL_MEMBER(name, type) type name = nullptr;
    OSTREL_OAL_ENTRY_POINTS(OSTREL_OAL_MEMBER)
#undef OSTREL_OAL_MEMBER
};

} // namespace Ostrel
