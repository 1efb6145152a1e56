/*
 * Checks the helpers for zero-terminated UTF-16 text and the conversions to and from UTF-8.
 * Utf8ToWide works in two modes: with a null destination it only counts units, otherwise it stores
 * up to the capacity, and both return -1 for a sequence it rejects. Callers count first and then
 * convert into one unit more, which leaves room for the terminator. The string helpers wrap this
 * for std::u16string.
 */
#include "core/WideString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Ostrel {
namespace {

TEST(WideStringTest, LengthCountsCodeUnitsBeforeTheTerminator)
{
    EXPECT_EQ(WideStringLength(u""), 0);
    EXPECT_EQ(WideStringLength(u"B.C."), 4);
    EXPECT_EQ(WideStringLength(u"\u00e9t\u00e9"), 3);
    const char16_t embedded[] = {u'a', u'b', 0, u'c', 0};
    EXPECT_EQ(WideStringLength(embedded), 2);
}

TEST(WideStringTest, ConcatAppendsSourceWithItsTerminator)
{
    char16_t buffer[16] = u"Turn ";
    // Garbage after the terminator must be overwritten, the new terminator included.
    for (int i = 6; i < 16; ++i)
        buffer[i] = u'#';
    EXPECT_EQ(WideStringConcat(buffer, u"12"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"Turn 12");
    EXPECT_EQ(buffer[7], 0);
    EXPECT_EQ(buffer[8], u'#');

    WideStringConcat(buffer, u"");
    EXPECT_EQ(std::u16string(buffer), u"Turn 12");
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    i32 result;
    // Ends with the terminator on success. For a rejected text it holds just the units before the
    // bad sequence.
    std::vector<char16_t> stored; // what the conversion into a large buffer stores
};

TEST(Utf8ToWideTest, ConvertsOrRejectsEachSequence)
{
    // Each continuation byte adds six bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. U+1F600
    // does not fit in one unit and is stored as 0xF600, not as a surrogate pair.
    const Utf8Case cases[] = {
        {"ascii and two-byte", "A\xC3\xA9", 2, {0x41, 0xE9, 0}},
        {"empty", "", 0, {0}},
        {"three-byte", "\xE2\x82\xAC", 1, {0x20AC, 0}},
        {"four-byte keeps the low 16 bits", "\xF0\x9F\x98\x80", 1, {0xF600, 0}},
        {"overlong lead 0xC0", "\xC0\x80", -1, {}},
        {"overlong lead 0xC1", "x\xC1\xBF", -1, {u'x'}},
        {"lone continuation byte", "\xA9", -1, {}},
        {"cut short by the terminator", "\xE2\x82", -1, {}},
        {"bad continuation", "\xC3(", -1, {}},
        {"lead byte 0xF8", "\xF8\x88\x80\x80\x80", -1, {}},
        {"lead byte 0xFF", "ab\xFF", -1, {u'a', u'b'}},
        {"overlong three-byte form passes", "\xE0\x81\x81", 1, {0x41, 0}},
        {"encoded surrogate passes", "\xED\xA0\x80", 1, {0xD800, 0}},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting must reject the same texts as storing, or a caller would size a buffer for text
        // that cannot be converted.
        EXPECT_EQ(Utf8ToWide(nullptr, c.bytes.c_str(), 0), c.result);

        std::vector<char16_t> buffer(16, u'#');
        EXPECT_EQ(Utf8ToWide(buffer.data(), c.bytes.c_str(), 16), c.result);
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(buffer[i], c.stored[i]) << "unit " << i;
    }
}

TEST(Utf8ToWideTest, CountingModeIgnoresTheCapacity)
{
    EXPECT_EQ(Utf8ToWide(nullptr, "Veni vidi", 0), 9);
    EXPECT_EQ(Utf8ToWide(nullptr, "Veni vidi", 3), 9);
    EXPECT_EQ(Utf8ToWide(nullptr, "Veni vidi", -5), 9);
}

TEST(Utf8ToWideTest, CapacityLimitsWhatIsStored)
{
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');

    // Zero capacity stores nothing.
    EXPECT_EQ(Utf8ToWide(buffer, "abc", 0), 0);
    EXPECT_EQ(buffer[0], u'#');

    // Reaching the capacity stops without a terminator.
    EXPECT_EQ(Utf8ToWide(buffer, "abcdef", 3), 3);
    EXPECT_EQ(buffer[2], u'c');
    EXPECT_EQ(buffer[3], u'#');

    // The usual two-call use: count n, then convert into n + 1 units.
    const char* text = "R\xC3\xB6m";
    const i32 n = Utf8ToWide(nullptr, text, 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(Utf8ToWide(buffer, text, n + 1), 3);
    // Index 3 still held '#' from the call before, so the text ends here only because this call
    // wrote a terminator.
    EXPECT_EQ(std::u16string(buffer), u"R\u00f6m");
}

TEST(Utf8ToWideTest, StringHelpersRoundTrip)
{
    std::u16string wide;
    ASSERT_TRUE(Utf8ToWideString("Caf\xC3\xA9 \xE2\x82\xAC", wide));
    EXPECT_EQ(wide, u"Caf\u00e9 \u20ac");
    EXPECT_EQ(WideToUtf8(wide), "Caf\xC3\xA9 \xE2\x82\xAC");
    // This direction does join a surrogate pair, D83D DE00, into four bytes. Utf8ToWide keeps only
    // 16 bits of such a character, so it would not survive a round trip.
    EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");

    EXPECT_FALSE(Utf8ToWideString("ok\xC0\x80", wide));
    // Failure clears the earlier content and does not leave the valid start "ok" behind.
    EXPECT_TRUE(wide.empty());
}

} // namespace
} // namespace Ostrel
