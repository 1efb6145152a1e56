/*
 * Keeps the EFX names and their pointer types in one list and builds a struct of function pointers
 * from it. The loader expands the same list to look the names up, and a compile-time check expands
 * it to count them, so members, lookups and total cannot drift apart. The pointers may be called
 * only after Load has returned true.
 */
#pragma once
// The EFX entry points a device fetches when it offers the ALC_EXT_EFX extension.
#include <AL/al.h>
#include <AL/efx.h>

// X is a macro taking a name and a pointer type. The name becomes the struct member and, turned
// into a string, the name that is looked up, so it must match the EFX spelling exactly. An entry
// added or removed here also changes the count asserted next to the loader.
#define OSTREL_EFX_ENTRY_POINTS(X)                                                                 \
    X(alGenEffects, LPALGENEFFECTS) X(alDeleteEffects, LPALDELETEEFFECTS) X(alIsEffect, LPALISEFFECT) \
    X(alEffecti, LPALEFFECTI) X(alEffectiv, LPALEFFECTIV) X(alEffectf, LPALEFFECTF)                \
    X(alEffectfv, LPALEFFECTFV) X(alGetEffecti, LPALGETEFFECTI) X(alGetEffectiv, LPALGETEFFECTIV)  \
    X(alGetEffectf, LPALGETEFFECTF) X(alGetEffectfv, LPALGETEFFECTFV) X(alGenFilters, LPALGENFILTERS) \
    X(alDeleteFilters, LPALDELETEFILTERS) X(alIsFilter, LPALISFILTER) X(alFilteri, LPALFILTERI)    \
    X(alFilteriv, LPALFILTERIV) X(alFilterf, LPALFILTERF) X(alFilterfv, LPALFILTERFV)              \
    X(alGetFilteri, LPALGETFILTERI) X(alGetFilteriv, LPALGETFILTERIV)                              \
    X(alGetFilterf, LPALGETFILTERF) X(alGetFilterfv, LPALGETFILTERFV)                              \
    X(alGenAuxiliaryEffectSlots, LPALGENAUXILIARYEFFECTSLOTS)                                      \
    X(alDeleteAuxiliaryEffectSlots, LPALDELETEAUXILIARYEFFECTSLOTS)                                \
    X(alIsAuxiliaryEffectSlot, LPALISAUXILIARYEFFECTSLOT)                                          \
    X(alAuxiliaryEffectSloti, LPALAUXILIARYEFFECTSLOTI)                                            \
    X(alAuxiliaryEffectSlotiv, LPALAUXILIARYEFFECTSLOTIV)                                          \
    X(alAuxiliaryEffectSlotf, LPALAUXILIARYEFFECTSLOTF)                                            \
    X(alAuxiliaryEffectSlotfv, LPALAUXILIARYEFFECTSLOTFV)                                          \
    X(alGetAuxiliaryEffectSloti, LPALGETAUXILIARYEFFECTSLOTI)                                      \
    X(alGetAuxiliaryEffectSlotiv, LPALGETAUXILIARYEFFECTSLOTIV)                                    \
    X(alGetAuxiliaryEffectSlotf, LPALGETAUXILIARYEFFECTSLOTF)                                      \
    X(alGetAuxiliaryEffectSlotfv, LPALGETAUXILIARYEFFECTSLOTFV)

namespace Ostrel {

class OALFunctionTable;

struct EfxFunctions {
    // Fetches all 33 with alGetProcAddress; true only when every one was found (otherwise all
    // stay null).
    bool Load(OALFunctionTable& al);

// The null default is what lets Load undo a partial fetch by assigning a fresh EfxFunctions.
#define OSTREL_EFX_MEMBER(name, type) type name = nullptr;
    OSTREL_EFX_ENTRY_POINTS(OSTREL_EFX_MEMBER)
#undef OSTREL_EFX_MEMBER
};

} // namespace Ostrel
