/*
 * Checks printf-style formatting of UTF-16 text through two entries. FormatWideString writes into
 * a caller's buffer and returns the length without the terminator, or a negative value when text
 * and terminator do not fit. FormatWide returns a string that grows as needed and uses the real
 * argument types, so a directive that does not match its argument is harmless. The local Format
 * helper serves the tests of the first entry, giving back both the result and the text up to the
 * terminator.
 */
#include "core/WideFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

namespace Ostrel {
namespace {

// Formats through the C-style entry into a buffer of the given capacity; the result and the text.
template <class... Args>
std::pair<i32, std::u16string> Format(i32 capacity, const char16_t* format, Args... args)
{
    // The four units past the capacity stay '#', so a terminator missing within the capacity shows
    // up as extra characters in the text.
    std::u16string buffer(static_cast<std::size_t>(capacity) + 4, u'#');
    const i32 result = FormatWideString(buffer.data(), capacity, format, args...);
    return {result, std::u16string(buffer.c_str())};
}

TEST(FormatWideStringTest, FormatsTheProgramsTexts)
{
    EXPECT_EQ(Format(64, u"Processing AI (%d/%d)...", 3, 12), std::make_pair(23, std::u16string(u"Processing AI (3/12)...")));
    EXPECT_EQ(Format(64, u"%d B.C.", 264).second, u"264 B.C.");
    EXPECT_EQ(Format(64, u"%d B.C.", -49).second, u"-49 B.C.");
    EXPECT_EQ(Format(64, u"%ls: %ls", u"Slot", u"Gallia").second, u"Slot: Gallia");
    EXPECT_EQ(Format(64, u"M%ls %d", u"arch", 3).second, u"March 3");
    EXPECT_EQ(Format(64, u"%ls\n\t%ls", u"a", u"\u00e9").second, u"a\n\t\u00e9");
    EXPECT_EQ(Format(64, u"%d/%d\n %ls %d", 120, 500, u"+", 12).second, u"120/500\n + 12");
}

TEST(FormatWideStringTest, FormatsIntegerDirectives)
{
    struct Case {
        const char16_t* format;
        int value;
        const char16_t* expected;
    };
    // A width counts the sign and a precision counts digits only: %05d turns -42 into -0042, while
    // %.3d turns 7 into 007. %u reads the bits of -1 as 4294967295.
    const Case cases[] = {
        {u"%d", 0, u"0"},
        {u"%d", INT_MIN, u"-2147483648"},
        {u"%i", INT_MAX, u"2147483647"},
        {u"%u", -1, u"4294967295"},
        {u"%x", 255, u"ff"},
        {u"%X", 0xBEEF, u"BEEF"},
        {u"%5d", -42, u"  -42"},
        {u"%05d", -42, u"-0042"},
        {u"%-5d|", 42, u"42   |"},
        {u"%+d", 7, u"+7"},
        {u"%02d:%%", 5, u"05:%"},
        {u"%.3d", 7, u"007"},
        {u"%c", u'\u00e9', u"\u00e9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(64, c.format, c.value).second, c.expected) << std::u16string(c.format).size();
}

TEST(FormatWideStringTest, FormatsTextDirectives)
{
    EXPECT_EQ(Format(64, u"[%s]", u"wide").second, u"[wide]");
    // Plain %s takes wide text in a wide format; %hs and %S take narrow text.
    EXPECT_EQ(Format(64, u"[%hs|%S]", "narrow", "too").second, u"[narrow|too]");
    // Width 6 pads on the left, the minus sign pads on the right, and precision 2 cuts efgh to ef.
    EXPECT_EQ(Format(64, u"[%6ls|%-4ls|%.2ls]", u"ab", u"cd", u"efgh").second, u"[    ab|cd  |ef]");
    // The cast gives the template a text pointer type; a bare nullptr would be passed on as
    // std::nullptr_t.
    EXPECT_EQ(Format(64, u"%ls", static_cast<const char16_t*>(nullptr)).second, u"(null)");
    EXPECT_EQ(Format(64, u"100%").second, u"100%");
    // An unknown directive is copied as it stands and uses up no argument, so 4 is left for %d.
    EXPECT_EQ(Format(64, u"%q %d", 4).second, u"%q 4");
}

TEST(FormatWideStringTest, ResultMustFitWithItsTerminator)
{
    // 10 code units into 8: negative, and the buffer holds the cut text, still terminated.
    const auto overflow = Format(8, u"%d", 1234567890);
    EXPECT_LT(overflow.first, 0);
    EXPECT_EQ(overflow.second, u"1234567");

    // Exactly capacity units leave no room for the terminator.
    EXPECT_LT(Format(4, u"abcd").first, 0);
    EXPECT_EQ(Format(5, u"abcd"), std::make_pair(4, std::u16string(u"abcd")));
    EXPECT_EQ(Format(1, u""), std::make_pair(0, std::u16string()));

    char16_t untouched[2] = {u'#', u'#'};
    // With capacity 0 not even a terminator may be written.
    EXPECT_LT(FormatWideString(untouched, 0, u"x"), 0);
    EXPECT_EQ(untouched[0], u'#');
}

TEST(FormatWideStringTest, HugeWidthsAreCutNotLooped)
{
    const auto result = Format(16, u"%2000000000d", 1);
    EXPECT_LT(result.first, 0);
    // Capacity 16 leaves 15 units for text, all taken by the padding, so the digit is never
    // reached.
    EXPECT_EQ(result.second, std::u16string(15, u' '));
}

TEST(FormatWideTest, TypeCheckedFormattingGrowsToFit)
{
    const std::u16string name = u"Ostrogoths";
    EXPECT_EQ(FormatWide(u"%ls: %ls", name, u"war"), u"Ostrogoths: war");
    // The argument's own type decides how it is read, so %d takes both a 16-bit and a 64-bit
    // value.
    EXPECT_EQ(FormatWide(std::u16string(u"%d/%d"), u16(3), i64(-40)), u"3/-40");
    EXPECT_EQ(FormatWide(u"%lld", i64(1) << 40), u"1099511627776");
    // The ends of the 64-bit range: the smallest has no positive counterpart to negate.
    EXPECT_EQ(FormatWide(u"%lld", std::numeric_limits<i64>::min()), u"-9223372036854775808");
    EXPECT_EQ(FormatWide(u"%+lld", std::numeric_limits<i64>::max()), u"+9223372036854775807");
    EXPECT_EQ(FormatWide(u"%llu", std::numeric_limits<u64>::max()), u"18446744073709551615");
    // Any text for %s, whatever its width; a string_view needs no terminator.
    EXPECT_EQ(FormatWide(u"%s+%s+%ls", "abc", std::string("de"), std::u16string_view(u"fgh", 2)), u"abc+de+fg");
    EXPECT_EQ(FormatWide(u"%0300d", 1).size(), 300u);
}

TEST(FormatWideTest, MismatchedOrMissingArgumentsPrintNothingHarmful)
{
    // A mismatched argument is still used up: if 5 stayed available after %ls, %d would print 5
    // instead of 0.
    EXPECT_EQ(FormatWide(u"[%ls][%d]", 5, u"x"), u"[][0]");
    EXPECT_EQ(FormatWide(u"[%d][%ls]"), u"[0][]");
}

} // namespace
} // namespace Ostrel
