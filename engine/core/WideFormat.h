#pragma once
// printf-style formatting of 16-bit texts.
//
// Directives: %d and %i (signed), %u (unsigned), %x and %X (hexadecimal), %c (one code unit),
// %s and %ls (a 16-bit text), %hs and %S (an 8-bit text, bytes widened one to one), %% (a percent
// sign). Flags '-' (left-justify), '0' (zero padding), '+' and ' ' (sign of positive numbers);
// a width and a precision, each a number or '*' (taken from the arguments); 'll' before an integer
// directive takes a 64-bit argument. In the C-style variadic forms an integer is an int (i32) and
// a 16-bit text a const char16_t*; a null text prints "(null)". Anything else after '%' is copied
// as it stands.
#include "core/Types.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace Ostrel {

// Formats into buffer (capacity code units). Returns the number of code units written without the
// terminator, or a negative value when the text and its terminator do not fit; the buffer then
// holds the text cut to capacity - 1 units and terminated (nothing when capacity is below 1).
i32 FormatWideString(char16_t* buffer, i32 capacity, const char16_t* format, ...);
i32 FormatWideStringV(char16_t* buffer, i32 capacity, const char16_t* format, va_list args);

namespace Detail {

// One argument of the type-checked formatting below.
struct FormatArg {
    enum Kind : u8 { None, Integer, WideText, NarrowText };
    Kind kind = None;
    i64 number = 0;
    const void* text = nullptr;
    i64 length = -1; // -1: up to the terminator
};

template <class T>
FormatArg MakeFormatArg(const T& value)
{
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return {FormatArg::Integer, static_cast<i64>(value)};
    } else if constexpr (std::is_convertible_v<const T&, const char16_t*>) {
        return {FormatArg::WideText, 0, static_cast<const char16_t*>(value)};
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        return {FormatArg::NarrowText, 0, static_cast<const char*>(value)};
    } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
        const std::u16string_view text(value);
        return {FormatArg::WideText, 0, text.data(), static_cast<i64>(text.size())};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        const std::string_view text(value);
        return {FormatArg::NarrowText, 0, text.data(), static_cast<i64>(text.size())};
    } else {
        static_assert(!sizeof(T), "FormatWide takes integers, enums and 8- or 16-bit texts");
        return {};
    }
}

std::u16string FormatWideArgs(const char16_t* format, const FormatArg* args, std::size_t count);

} // namespace Detail

// Type-checked formatting into a new string of any length, with the directives above. Integers of
// any width, enums, char16_t texts (pointers, std::u16string, std::u16string_view) and 8-bit texts
// may be passed; a text given for %s is printed whatever its width. An argument of the wrong kind
// for its directive prints nothing; a missing one prints as 0 or an empty text.
template <class... Args>
std::u16string FormatWide(const char16_t* format, const Args&... args)
{
    const Detail::FormatArg list[] = {Detail::MakeFormatArg(args)..., Detail::FormatArg{}};
    return Detail::FormatWideArgs(format, list, sizeof...(Args));
}

template <class... Args>
std::u16string FormatWide(const std::u16string& format, const Args&... args)
{
    return FormatWide(format.c_str(), args...);
}

} // namespace Ostrel
