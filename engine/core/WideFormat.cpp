/*
 * Expands a printf-style format in one pass: Formatter parses a directive, draws its arguments
 * from an ArgSource and sends the resulting units to an Output. The variadic and the typed entry
 * points share the formatter and differ in the source they give it. Arguments are consumed in the
 * order the format asks for them, so a source serves a single pass. Output also counts units that
 * do not fit, which lets FormatWideArgs run the formatter once to measure and again to write.
 */
#include "core/WideFormat.h"

#include <algorithm>
#include <cstdint>

namespace Ostrel {
namespace {

// Widths and precisions above this are cut to it, so a format cannot make the formatter loop for
// billions of padding characters.
const i64 kMaxFieldWidth = 4096;

// A text argument: 16-bit or 8-bit, with a length or zero-terminated (length -1).
struct TextArg {
    const void* text = nullptr;
    i64 length = -1;
    bool narrow = false;

    // The narrow case reads through u8 so that the byte 0xE9 becomes 0x00E9 and is not
    // sign-extended to 0xFFE9.
    char16_t At(i64 i) const
    {
        return narrow ? static_cast<char16_t>(static_cast<const u8*>(text)[i]) : static_cast<const char16_t*>(text)[i];
    }
    i64 Length(i64 limit) const
    {
        if (length >= 0)
            return std::min(length, limit);
        i64 n = 0;
        // The limit is tested before the unit is read, so a precision allows text without a
        // terminator: %.3s reads at most three units.
        while (n < limit && At(n) != 0)
            ++n;
        return n;
    }
};

// Where the directives take their arguments from.
class ArgSource {
public:
    virtual ~ArgSource() = default;
    virtual i64 Integer(bool wide64, bool isUnsigned) = 0;
    // wantNarrow: what the directive names; a typed argument may say otherwise.
    virtual TextArg Text(bool wantNarrow) = 0;
};

class VaArgSource : public ArgSource {
public:
    explicit VaArgSource(va_list* args) : args_(args) {}

    // The type given to va_arg must match what the caller passed. The unsigned read is
    // zero-extended: 0xFFFFFFFF arrives as 4294967295, not as -1.
    i64 Integer(bool wide64, bool isUnsigned) override
    {
        if (wide64)
            return va_arg(*args_, long long);
        if (isUnsigned)
            return va_arg(*args_, unsigned int);
        return va_arg(*args_, int);
    }
    TextArg Text(bool wantNarrow) override
    {
        if (wantNarrow)
            return {va_arg(*args_, const char*), -1, true};
        return {va_arg(*args_, const char16_t*), -1, false};
    }

private:
    // Points at the list so that successive reads advance the same one; the list must outlive this
    // object.
    va_list* args_;
};

class TypedArgSource : public ArgSource {
public:
    TypedArgSource(const Detail::FormatArg* args, std::size_t count) : args_(args), count_(count) {}

    // The requested size is ignored because the argument already holds 64 bits; PutSigned and
    // Unsigned cut it to 32 unless the directive has ll.
    i64 Integer(bool, bool) override
    {
        // The argument is used up even when its kind does not match, which keeps later directives
        // aligned with their arguments.
        const Detail::FormatArg arg = Next();
        return arg.kind == Detail::FormatArg::Integer ? arg.number : 0;
    }
    TextArg Text(bool) override
    {
        const Detail::FormatArg arg = Next();
        if (arg.kind == Detail::FormatArg::WideText || arg.kind == Detail::FormatArg::NarrowText)
            return {arg.text, arg.length, arg.kind == Detail::FormatArg::NarrowText};
        // Not null, because PutText would print a null text as "(null)".
        static const char16_t empty[] = u"";
        return {empty, 0, false};
    }

private:
    Detail::FormatArg Next() { return next_ < count_ ? args_[next_++] : Detail::FormatArg{}; }

    const Detail::FormatArg* args_;
    std::size_t count_;
    std::size_t next_ = 0;
};

// Collects the output: stores what fits below the last unit of the buffer, counts everything.
class Output {
public:
    // A null buffer gets capacity 0, so Put stores nothing and only counts.
    Output(char16_t* buffer, i64 capacity) : buffer_(buffer), capacity_(buffer ? capacity : 0) {}

    void Put(char16_t unit)
    {
        // The last unit is kept for the terminator: with capacity 4, units 0 to 2 are stored and
        // later ones just counted.
        if (total_ < capacity_ - 1)
            buffer_[total_] = unit;
        ++total_;
    }
    void Repeat(char16_t unit, i64 count)
    {
        for (i64 i = 0; i < count; ++i)
            Put(unit);
    }
    i64 Total() const { return total_; }
    // Terminates the text (cut when needed); the count, or -1 when it did not fit.
    i32 Finish()
    {
        if (capacity_ < 1)
            return -1;
        // A total equal to the capacity is already too long, since the terminator needs a unit:
        // with capacity 4, three units fit and four give -1.
        if (total_ < capacity_) {
            buffer_[total_] = 0;
            return static_cast<i32>(total_);
        }
        buffer_[capacity_ - 1] = 0;
        return -1;
    }

private:
    char16_t* buffer_;
    i64 capacity_;
    i64 total_ = 0;
};

struct Directive {
    bool leftJustify = false;
    bool zeroPad = false;
    char16_t positiveSign = 0; // '+', ' ' or 0
    i64 width = 0;
    // Negative means no precision, which also covers a negative value taken through '*'.
    i64 precision = -1;
    bool wide64 = false;
    bool narrow = false; // 'h'
    bool wideText = false; // 'l'
    // Stays 0 when the format ends inside a directive; Convert then rejects it.
    char16_t conversion = 0;
};

class Formatter {
public:
    Formatter(Output& out, ArgSource& args) : out_(out), args_(args) {}

    void Run(const char16_t* format)
    {
        const char16_t* p = format;
        while (*p) {
            if (*p != u'%') {
                out_.Put(*p++);
                continue;
            }
            const char16_t* start = p++;
            Directive d;
            p = ParseDirective(p, d);
            // Parsing stops at the terminator at the latest, so a lone % at the end is copied and
            // the loop ends. Arguments that a '*' took for a rejected directive stay consumed.
            if (!Convert(d)) {
                // Not a directive: copy it as it stands.
                for (const char16_t* q = start; q < p; ++q)
                    out_.Put(*q);
            }
        }
    }

private:
    i64 ReadNumber(const char16_t*& p)
    {
        if (*p == u'*') {
            ++p;
            return args_.Integer(false, false);
        }
        i64 value = 0;
        // Cutting at each digit keeps a long number from overflowing: 99999 becomes 4096 at its
        // fourth digit and stays there. No digits at all give 0, so "%.s" has precision 0.
        while (*p >= u'0' && *p <= u'9')
            value = std::min(value * 10 + (*p++ - u'0'), kMaxFieldWidth);
        return value;
    }

    const char16_t* ParseDirective(const char16_t* p, Directive& d)
    {
        // Flags come before the width, so the 0 in %08d is the padding flag and 8 the width. '+'
        // wins over ' ' in either order.
        for (;; ++p) {
            if (*p == u'-')
                d.leftJustify = true;
            else if (*p == u'0')
                d.zeroPad = true;
            else if (*p == u'+' || (*p == u' ' && d.positiveSign != u'+'))
                d.positiveSign = *p;
            else
                break;
        }
        d.width = ReadNumber(p);
        // Only '*' can give a negative width: -6 acts as the flag '-' with width 6.
        if (d.width < 0) {
            d.leftJustify = true;
            d.width = -d.width;
        }
        d.width = std::min(d.width, kMaxFieldWidth);
        if (*p == u'.') {
            ++p;
            d.precision = std::min(ReadNumber(p), kMaxFieldWidth);
        }
        // Must be tested before the single l, which would take the first letter and leave the
        // second as the conversion.
        if (*p == u'l' && p[1] == u'l') {
            d.wide64 = true;
            p += 2;
        } else if (*p == u'l') {
            d.wideText = true;
            ++p;
        } else if (*p == u'h') {
            d.narrow = true;
            ++p;
        }
        if (*p)
            d.conversion = *p++;
        return p;
    }

    // False means that nothing was put out and no value argument was taken, so Run can copy the
    // directive's text.
    bool Convert(const Directive& d)
    {
        switch (d.conversion) {
        case u'd':
        case u'i':
            PutSigned(d, args_.Integer(d.wide64, false));
            return true;
        case u'u':
            PutUnsigned(d, Unsigned(d, args_.Integer(d.wide64, true)), 10, u"");
            return true;
        case u'x':
        case u'X':
            PutUnsigned(d, Unsigned(d, args_.Integer(d.wide64, true)), 16, u"");
            return true;
        case u'c': {
            const char16_t unit = static_cast<char16_t>(args_.Integer(false, false));
            // The explicit length lets a 0 unit be put out like any other.
            PutPadded(d, TextArg{&unit, 1, false}, 1);
            return true;
        }
        case u's':
        case u'S':
            PutText(d, args_.Text(d.conversion == u'S' || d.narrow));
            return true;
        case u'%':
            out_.Put(u'%');
            return true;
        default:
            return false;
        }
    }

    // Without ll only the low 32 bits count: -1 prints as 4294967295 with %u and as ffffffff with
    // %x.
    static u64 Unsigned(const Directive& d, i64 value)
    {
        return d.wide64 ? static_cast<u64>(value) : static_cast<u32>(value);
    }

    void PutSigned(const Directive& d, i64 value)
    {
        if (!d.wide64)
            value = static_cast<i32>(value);
        const char16_t sign[2] = {value < 0 ? u'-' : d.positiveSign, 0};
        // -(value + 1) + 1 reaches the magnitude of the smallest value without wrapping.
        const u64 magnitude = value < 0 ? static_cast<u64>(-(value + 1)) + 1 : static_cast<u64>(value);
        PutUnsigned(d, magnitude, 10, sign);
    }

    // Digits of the number after the sign, padded to the width.
    void PutUnsigned(const Directive& d, u64 value, u32 base, const char16_t* sign)
    {
        const char16_t* digitSet = d.conversion == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
        // The longest case is 20 decimal digits, for 18446744073709551615. Digits are stored
        // lowest first, 123 as 3, 2, 1, and put out backwards.
        char16_t digits[24];
        i64 count = 0;
        do {
            digits[count++] = digitSet[value % base];
            value /= base;
        } while (value != 0);
        // As in C, a zero with precision 0 has no digits; its sign and padding remain.
        if (d.precision == 0 && count == 1 && digits[0] == u'0')
            count = 0;

        const i64 signLength = sign[0] ? 1 : 0;
        const i64 minDigits = std::max(count, d.precision);
        const i64 body = signLength + minDigits;
        const i64 padding = std::max<i64>(d.width - body, 0);
        // A precision turns zero padding off: for 5, %08d gives 00000005 but %08.3d gives five
        // spaces and 005.
        const bool zeroFill = d.zeroPad && !d.leftJustify && d.precision < 0;

        if (!d.leftJustify && !zeroFill)
            out_.Repeat(u' ', padding);
        // The sign follows space padding but precedes zeros: -42 with %06d gives -00042.
        if (signLength)
            out_.Put(sign[0]);
        if (zeroFill)
            out_.Repeat(u'0', padding);
        out_.Repeat(u'0', minDigits - count);
        while (count > 0)
            out_.Put(digits[--count]);
        if (d.leftJustify)
            out_.Repeat(u' ', padding);
    }

    void PutText(const Directive& d, const TextArg& text)
    {
        static const char16_t nullText[] = u"(null)";
        const TextArg shown = text.text ? text : TextArg{nullText, 6, false};
        // The precision cuts the replacement text as well: a null text with %.3s prints "(nu".
        const i64 limit = d.precision >= 0 ? d.precision : INT64_MAX;
        PutPadded(d, shown, shown.Length(limit));
    }

    void PutPadded(const Directive& d, const TextArg& text, i64 length)
    {
        const i64 padding = std::max<i64>(d.width - length, 0);
        if (!d.leftJustify)
            out_.Repeat(u' ', padding);
        for (i64 i = 0; i < length; ++i)
            out_.Put(text.At(i));
        if (d.leftJustify)
            out_.Repeat(u' ', padding);
    }

    Output& out_;
    ArgSource& args_;
};

} // namespace

i32 FormatWideStringV(char16_t* buffer, i32 capacity, const char16_t* format, va_list args)
{
    va_list copy;
    // The copy leaves the caller's list where it was. It also provides a real va_list to point at,
    // which a parameter is not on platforms where va_list is an array type.
    va_copy(copy, args);
    VaArgSource source(&copy);
    Output out(buffer, capacity);
    Formatter(out, source).Run(format);
    va_end(copy);
    return out.Finish();
}

i32 FormatWideString(char16_t* buffer, i32 capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const i32 result = FormatWideStringV(buffer, capacity, format, args);
    va_end(args);
    return result;
}

namespace Detail {

std::u16string FormatWideArgs(const char16_t* format, const FormatArg* args, std::size_t count)
{
    // Measure first, then write into a buffer of exactly the right size.
    TypedArgSource measureArgs(args, count);
    Output measure(nullptr, 0);
    Formatter(measure, measureArgs).Run(format);

    // The extra unit holds the terminator that Finish writes; the last resize removes it.
    std::u16string text(static_cast<std::size_t>(measure.Total()) + 1, u'\0');
    // Measuring used up the first source, so writing starts again from the first argument.
    TypedArgSource writeArgs(args, count);
    Output out(text.data(), measure.Total() + 1);
    Formatter(out, writeArgs).Run(format);
    out.Finish();
    text.resize(static_cast<std::size_t>(measure.Total()));
    return text;
}

} // namespace Detail
} // namespace Ostrel
