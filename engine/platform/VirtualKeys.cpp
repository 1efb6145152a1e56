/*
 * Maps SDL's physical key positions to virtual-key numbers with two constant tables. The lookup
 * tries the contiguous runs first, computing the number from the offset, then scans the single
 * keys, and falls back to 0. No scancode is in both tables, so the search order does not affect
 * the result.
 */
#include "platform/VirtualKeys.h"

#include <array>
#include <utility>

namespace Ostrel {
namespace {
using namespace VirtualKey;

// Keys whose numbers are not in a contiguous run.
constexpr std::array<std::pair<SDL_Scancode, u32>, 44> SingleKeys{{
    {SDL_SCANCODE_BACKSPACE, Back}, {SDL_SCANCODE_TAB, Tab}, {SDL_SCANCODE_RETURN, Return},
    {SDL_SCANCODE_KP_ENTER, Return}, {SDL_SCANCODE_LSHIFT, Shift}, {SDL_SCANCODE_RSHIFT, Shift},
    {SDL_SCANCODE_LCTRL, Control}, {SDL_SCANCODE_RCTRL, Control}, {SDL_SCANCODE_PAUSE, Pause},
    {SDL_SCANCODE_CAPSLOCK, Capital}, {SDL_SCANCODE_ESCAPE, Escape}, {SDL_SCANCODE_SPACE, Space},
    {SDL_SCANCODE_PAGEUP, Prior}, {SDL_SCANCODE_PAGEDOWN, Next}, {SDL_SCANCODE_END, End},
    {SDL_SCANCODE_HOME, Home}, {SDL_SCANCODE_LEFT, Left}, {SDL_SCANCODE_UP, Up},
    {SDL_SCANCODE_RIGHT, Right}, {SDL_SCANCODE_DOWN, Down}, {SDL_SCANCODE_PRINTSCREEN, Snapshot},
    {SDL_SCANCODE_INSERT, Insert}, {SDL_SCANCODE_DELETE, Delete}, {SDL_SCANCODE_KP_0, Numpad0},
    {SDL_SCANCODE_KP_MULTIPLY, Multiply}, {SDL_SCANCODE_KP_PLUS, Add},
    {SDL_SCANCODE_KP_MINUS, Subtract}, {SDL_SCANCODE_KP_PERIOD, Decimal},
    {SDL_SCANCODE_KP_DIVIDE, Divide}, {SDL_SCANCODE_NUMLOCKCLEAR, NumLock},
    {SDL_SCANCODE_SCROLLLOCK, Scroll}, {SDL_SCANCODE_0, 0x30}, {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
}};

// Both ends are inclusive, and the keys between them must be consecutive in both numberings.
struct KeyRun {
    SDL_Scancode first;
    SDL_Scancode last;
    u32 firstKey;
};

// SDL places 0 after 9 on the main row and on the keypad, so both zeros are single keys. F13 does
// not follow F12 in SDL's numbering, which splits the function keys although their virtual-key
// numbers run on from 0x7B to 0x7C.
constexpr std::array<KeyRun, 5> KeyRuns{{
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 0x41},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, 0x31},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, F1},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, 0x7C},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, Numpad0 + 1},
}};
} // namespace

u32 VirtualKeyFromScancode(SDL_Scancode scancode)
{
    for (const KeyRun& run : KeyRuns) {
        // SDL_SCANCODE_C lies 2 past SDL_SCANCODE_A, so it gives 0x41 + 2 = 0x43.
        if (scancode >= run.first && scancode <= run.last)
            return run.firstKey + static_cast<u32>(scancode - run.first);
    }
    for (const auto& [code, key] : SingleKeys) {
        if (code == scancode)
            return key;
    }
    // Both Alt keys end here, as neither table lists them.
    return 0;
}

} // namespace Ostrel
