/*
 * Measures and joins zero-terminated 16-bit texts and converts between them and UTF-8. Utf8ToWide
 * only counts when its destination is null; Utf8ToWideString uses that first to reject malformed
 * input and size the string, then calls it again to write. WideToUtf8 works from an explicit
 * length, so zeros inside the text are converted too.
 */
#include "core/WideString.h"

namespace Ostrel {

i32 WideStringLength(const char16_t* text)
{
    i32 length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// The destination needs room for both texts and one terminator. The two must not overlap:
// appending a text to itself would overwrite the terminator the loop is looking for.
char16_t* WideStringConcat(char16_t* destination, const char16_t* source)
{
    char16_t* end = destination + WideStringLength(destination);
    i32 i = 0;
    do {
        end[i] = source[i];
    } while (source[i++] != 0);
    return destination;
}

namespace {

// Decodes the lead byte: the code bits it carries and how many bytes the character takes;
// 0 bytes for a byte that cannot start a character.
struct LeadByte {
    u32 code;
    int length;
};

LeadByte DecodeLead(u8 b)
{
    if (b < 0x80)
        return {b, 1};
    if ((b & 0xE0) == 0xC0) {
        // 0xC0 and 0xC1 could only encode characters below 0x80.
        const u32 code = b & 0x1Fu;
        return {code, code < 2 ? 0 : 2};
    }
    if ((b & 0xF0) == 0xE0)
        return {b & 0x0Fu, 3};
    if ((b & 0xF8) == 0xF0)
        return {b & 0x07u, 4};
    // Reached by continuation bytes, 0x80 to 0xBF, and by 0xF8 and above.
    return {0, 0};
}

} // namespace

i32 Utf8ToWide(char16_t* destination, const char* source, i32 capacity)
{
    const bool counting = destination == nullptr;
    if (!counting && capacity < 1)
        return 0;

    const u8* in = reinterpret_cast<const u8*>(source);
    i32 count = 0;
    for (;;) {
        const LeadByte lead = DecodeLead(*in++);
        if (lead.length == 0)
            return -1;
        u32 code = lead.code;
        for (int i = 1; i < lead.length; ++i) {
            // A 0 byte ending the text early fails here too, before anything is read past it.
            const u8 next = *in++;
            if ((next & 0xC0) != 0x80)
                return -1;
            // Each further byte adds six bits: 0xC3 0xA9 gives 3 * 64 + 0x29 = 0xE9.
            code = code * 64 + (next & 0x3Fu);
        }
        if (!counting)
            *destination++ = static_cast<char16_t>(code);
        if (code == 0)
            return count;
        ++count;
        // A full buffer ends the conversion without a terminator, so one is present only when the
        // result is below the capacity.
        if (!counting && count >= capacity)
            return count;
    }
}

bool Utf8ToWideString(const char* source, std::u16string& out)
{
    out.clear();
    const i32 length = Utf8ToWide(nullptr, source, 0);
    if (length < 0)
        return false;
    // Room for the terminator, without which the second pass would stop on a full buffer; it is
    // dropped below.
    out.resize(static_cast<std::size_t>(length) + 1);
    Utf8ToWide(out.data(), source, length + 1);
    out.resize(static_cast<std::size_t>(length));
    return true;
}

namespace {

void AppendUtf8(std::string& out, u32 code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Example: 0x20AC becomes 0xE2 0x82 0xAC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string WideToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        u32 code = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        AppendUtf8(out, code);
    }
    return out;
}

} // namespace Ostrel
