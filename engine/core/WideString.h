#pragma once
// 16-bit texts: zero-terminated sequences of UTF-16 code units (char16_t), in which everything the
// player reads is held. Lengths and capacities count code units, never bytes. Characters beyond
// U+FFFF are not representable.
#include "core/Types.h"

#include <string>
#include <string_view>

namespace Ostrel {

// The number of code units before the terminating 0.
i32 WideStringLength(const char16_t* text);

// Appends source, terminator included, to the end of destination; the caller guarantees room.
// Returns destination.
char16_t* WideStringConcat(char16_t* destination, const char16_t* source);

// Converts zero-terminated UTF-8 into 16-bit code units.
// With a null destination it only counts (capacity is ignored) and returns the number of code
// units before the terminator. Otherwise it stores at most capacity code units: the text and its
// terminator when they fit (the terminator is not counted in the result), or exactly capacity
// units and no terminator; a capacity below 1 stores nothing and returns 0.
// Returns -1 for malformed input (a continuation byte or 0xF8..0xFF in lead position, the lead
// bytes 0xC0/0xC1, a sequence cut short), leaving what was already stored. Characters above
// U+FFFF keep their low 16 bits; overlong three- and four-byte forms and encoded surrogates pass.
// The usual use is to count n first, then convert into n + 1 units with capacity n + 1.
i32 Utf8ToWide(char16_t* destination, const char* source, i32 capacity);

// The whole text converted as above into out; false (out emptied) when the input is malformed.
bool Utf8ToWideString(const char* source, std::u16string& out);

// 16-bit text as UTF-8 (surrogate pairs are joined; a lone surrogate is encoded as it stands).
std::string WideToUtf8(std::u16string_view text);

} // namespace Ostrel
