/*
 * Turns a byte span into a zlib stream. Compress walks the data once, looks up earlier places with
 * the same three-byte hash in Chains, and sends literals or matches through BitWriter as one block
 * of fixed codes. If the result is larger than plain storage would be, it is dropped and Store
 * writes the data instead. The checksum of the uncompressed data ends the stream in both cases.
 * The choice of match decides the output bytes, so the search order, the tie rule and the chain
 * length must stay as they are.
 */
#include "databuild/PngDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace databuild {

namespace {

static_assert(std::endian::native == std::endian::little, "the match length reads words in little-endian order");

constexpr u32 HashSize = 16384;
constexpr int Window = 32768;
constexpr int LongestMatch = 258;

// The last entry, 259, is only an end mark: the search in WriteMatch reads one entry ahead, so
// length 258 stops at index 28.
constexpr std::array<u16, 30> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23,  27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 259};
constexpr std::array<u8, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// 32768 is the end mark here; Compress keeps distances at 32767 or less, so the search stops at
// index 29 at the latest.
constexpr std::array<u16, 31> DistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                              49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                              2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32768};
constexpr std::array<u8, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate sends Huffman codes from their highest bit, while BitWriter sends the lowest first, so
// codes are turned round beforehand. Extra bits go out unreversed.
u32 Reversed(u32 code, int bits)
{
    u32 result = 0;
    for (int i = 0; i < bits; ++i, code >>= 1)
        result = (result << 1) | (code & 1);
    return result;
}

// Reads three bytes, so the caller must have them. Different triples can share a hash, which is
// why candidates are still compared byte by byte.
u32 Hash(const u8* data)
{
    u32 hash = data[0] + (data[1] << 8) + (data[2] << 16);
    hash ^= hash << 3;
    hash += hash >> 5;
    hash ^= hash << 4;
    hash += hash >> 17;
    hash ^= hash << 25;
    hash += hash >> 6;
    return hash & (HashSize - 1);
}

// How many bytes from a and b agree, up to limit (at most LongestMatch).
int MatchLength(const u8* a, const u8* b, int limit)
{
    int length = 0;
    for (; length + 8 <= limit; length += 8) {
        u64 x, y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        // In little-endian order the lowest differing bit lies in the first differing byte: if
        // bytes 0 to 2 agree, that bit is 24 to 31, and dividing by 8 gives 3.
        if (x != y)
            return length + std::countr_zero(x ^ y) / 8;
    }
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

// The fixed literal/length code of each symbol, its bits reversed as deflate sends them.
struct FixedCode {
    u32 code = 0;
    int bits = 0;
};

const std::array<FixedCode, 288> FixedCodes = [] {
    std::array<FixedCode, 288> codes;
    for (u32 n = 0; n < codes.size(); ++n) {
        if (n <= 143)
            codes[n] = {Reversed(0x30 + n, 8), 8};
        else if (n <= 255)
            codes[n] = {Reversed(0x190 + n - 144, 9), 9};
        else if (n <= 279)
            codes[n] = {Reversed(n - 256, 7), 7};
        else
            codes[n] = {Reversed(0xc0 + n - 280, 8), 8};
    }
    return codes;
}();

// Bits written from the lowest up, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<u8>& out) : out_(out) {}

    void Add(u32 code, int bits)
    {
        // Fewer than 8 bits are left over from the last call and at most 13 are added, so 32 bits
        // are enough. The code must have no bits set above its length, or they would spoil the
        // next one.
        buffer_ |= code << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(static_cast<u8>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // A symbol of the fixed literal/length code.
    void Symbol(int n) { Add(FixedCodes[static_cast<size_t>(n)].code, FixedCodes[static_cast<size_t>(n)].bits); }
    void Pad()
    {
        // Zero bits are added until Add flushes the byte and the count returns to 0.
        while (count_)
            Add(0, 1);
    }

private:
    std::vector<u8>& out_;
    u32 buffer_ = 0;
    int count_ = 0;
};

// Per hash, the places last seen with it, oldest first; a full chain drops its older half.
class Chains {
public:
    explicit Chains(int quality)
        : quality_(quality), places_(std::make_unique_for_overwrite<int[]>(static_cast<size_t>(HashSize) * 2 * quality))
    {
    }
    // The span looks straight into the slots; finish with it before calling Add for the same hash,
    // which may shift them.
    std::span<const int> Of(u32 hash) const { return {Start(hash), counts_[hash]}; }
    void Add(u32 hash, int place)
    {
        int* start = Start(hash);
        if (counts_[hash] == static_cast<u32>(2 * quality_)) {
            // With quality 8, the 17th place moves the newer 8 to the front and becomes the ninth.
            std::copy(start + quality_, start + 2 * quality_, start);
            counts_[hash] = static_cast<u32>(quality_);
        }
        start[counts_[hash]++] = place;
    }

private:
    int* Start(u32 hash) const { return places_.get() + static_cast<size_t>(hash) * 2 * quality_; }

    int quality_;
    std::unique_ptr<int[]> places_;
    std::vector<u32> counts_ = std::vector<u32>(HashSize, 0);
};

// Takes lengths 3 to 258 and distances 1 to 32767. Length 20 falls in the range from 19, index 12:
// symbol 269, then 1 in two extra bits. Distance 100 falls in the range from 97, index 13, then 3
// in five extra bits.
void WriteMatch(BitWriter& bits, int length, int distance)
{
    int j = 0;
    while (length > LengthBase[j + 1] - 1)
        ++j;
    bits.Symbol(j + 257);
    if (LengthExtra[j])
        bits.Add(static_cast<u32>(length - LengthBase[j]), LengthExtra[j]);
    j = 0;
    while (distance > DistanceBase[j + 1] - 1)
        ++j;
    bits.Add(Reversed(j, 5), 5);
    if (DistanceExtra[j])
        bits.Add(static_cast<u32>(distance - DistanceBase[j]), DistanceExtra[j]);
}

void Compress(const u8* data, int size, int quality, std::vector<u8>& out)
{
    BitWriter bits(out);
    bits.Add(1, 1); // the last block
    bits.Add(1, 2); // fixed codes
    Chains chains(quality);
    int i = 0;
    // The lazy check hashes the three bytes from i + 1, so i + 3 must still be inside the data.
    // The last bytes go out as literals below.
    while (i < size - 3) {
        const u32 hash = Hash(data + i);
        const int limit = std::min(size - i, LongestMatch);
        int best = 3;
        int bestPlace = -1;
        for (const int place : chains.Of(hash)) {
            // A longer or equal match must at least agree on the byte where the best one ends.
            if (place > i - Window && best <= limit && data[place + best - 1] == data[i + best - 1]) {
                const int length = MatchLength(data + place, data + i, limit);
                // Equal lengths replace the earlier find; places run oldest first, so the nearest
                // of the longest matches wins.
                if (length >= best) {
                    best = length;
                    bestPlace = place;
                }
            }
        }
        // Added after the search, so a position cannot match itself, but before the lazy lookup,
        // where it may serve as a match at distance 1.
        chains.Add(hash, i);
        if (bestPlace >= 0) {
            // Lazy matching: a longer match from the next byte makes this one a literal.
            const int nextLimit = std::min(size - i - 1, LongestMatch);
            // The same window rule seen from i + 1. Comparing the byte at offset best first skips
            // candidates that cannot be longer.
            for (const int place : chains.Of(Hash(data + i + 1)))
                if (place > i - (Window - 1) && best < nextLimit && data[place + best] == data[i + 1 + best] &&
                    MatchLength(data + place, data + i + 1, nextLimit) > best) {
                    bestPlace = -1;
                    break;
                }
        }
        if (bestPlace >= 0) {
            WriteMatch(bits, best, i - bestPlace);
            // Positions inside the match are not added to the chains; doing so would change later
            // matches and thus the output.
            i += best;
        } else {
            bits.Symbol(data[i]);
            ++i;
        }
    }
    for (; i < size; ++i)
        bits.Symbol(data[i]);
    bits.Symbol(256);
    bits.Pad();
}

// The data as stored blocks, for data that the codes would make larger.
void Store(const u8* data, int size, std::vector<u8>& out)
{
    for (int j = 0; j < size;) {
        const int length = std::min(size - j, 32767);
        // The block header is three bits padded to a byte: 1 marks the last block, 0 any other.
        // The length and its complement follow, low byte first.
        out.push_back(size - j == length ? 1 : 0);
        out.push_back(static_cast<u8>(length));
        out.push_back(static_cast<u8>(length >> 8));
        out.push_back(static_cast<u8>(~length));
        out.push_back(static_cast<u8>(~length >> 8));
        out.insert(out.end(), data + j, data + j + length);
        j += length;
    }
}

u32 Adler32(const u8* data, int size)
{
    u32 s1 = 1, s2 = 0;
    for (int j = 0; j < size;) {
        // 5552 is the most bytes that can be summed before s2 could overflow 32 bits, so the
        // remainder is taken once per run.
        const int end = std::min(size, j + 5552);
        for (; j < end; ++j) {
            s1 += data[j];
            s2 += s1;
        }
        s1 %= 65521;
        s2 %= 65521;
    }
    return (s2 << 16) | s1;
}

} // namespace

std::vector<u8> DeflateAsImageWriter(std::span<const u8> data, int quality)
{
    const u8* bytes = data.data();
    const int size = static_cast<int>(data.size());
    std::vector<u8> out = {0x78, 0x5e};
    out.reserve(data.size() / 4 + 64);
    Compress(bytes, size, std::max(quality, 5), out);
    // The limit is what Store would need: two header bytes, the data and 5 bytes per block. For
    // 40000 bytes that is two blocks, so 40012.
    if (out.size() > static_cast<size_t>(size) + 2 + static_cast<size_t>((size + 32766) / 32767) * 5) {
        // Keeps the two header bytes, which stored blocks need as well.
        out.resize(2);
        Store(bytes, size, out);
    }
    const u32 adler = Adler32(bytes, size);
    // The checksum goes out highest byte first, unlike the lengths in stored blocks.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<u8>(adler >> shift));
    return out;
}

} // namespace databuild
