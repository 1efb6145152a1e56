#pragma once
// Base of every saved record: the record's image is a byte buffer into which fields are packed
// with fixed bit widths, most significant bit first, each field directly after the previous one
// (also across byte boundaries). The object holds the buffer and the bit cursor; the save code
// moves records in and out of files through the three virtual operations without knowing their
// layout.
//
// Saving:  Serialize (Allocate + WriteBits), copy the returned bytes, Reset.
// Loading: Deserialize (Attach + ReadBits) of a copy of the record's bytes, Reset.
//
// The stream never touches memory outside its buffer: a read or write that would pass the end
// does nothing, reads 0 and marks the stream failed (checked with StreamFailed), so a record
// can be read whole and tested once.
#include "core/Types.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

class Serializable {
public:
    Serializable() = default;
    Serializable(const Serializable&) = delete;
    Serializable& operator=(const Serializable&) = delete;
    virtual ~Serializable() = default;

    // Writes the record into a buffer of its own (kept until Reset); size is its length in bytes.
    virtual const u8* Serialize(u16& size) = 0;
    // Takes ownership of image (freed by Reset) and reads the record from it. False when the
    // image was not accepted as a record (too short, or a check of the record failed); what the
    // object keeps then is said by each record.
    virtual bool Deserialize(std::vector<u8> image) = 0;
    // The record's size in bytes.
    virtual u16 SerializedSize() const = 0;

    // Serialize, copy of the image, Reset.
    std::vector<u8> SerializeToBytes();
    // Deserialize of a copy of bytes, then Reset.
    bool DeserializeFrom(std::span<const u8> bytes);

    // Frees the buffer; the cursor goes back to byte 0 with 8 bits left.
    void Reset();
    // Frees any buffer held and holds n zero bytes to write into (the writer ORs its bits in).
    void Allocate(u16 n);
    // Holds image as the buffer to read from (without copying).
    void Attach(std::vector<u8> image);

    // Appends the low n bits of value (n 1..32), most significant first; higher bits are ignored.
    void WriteBits(u32 value, u8 n);
    // The next n bits (n 1..32), most significant first, as the low bits of the result.
    u32 ReadBits(u8 n);

    // A read or write passed the end of the buffer, or asked for more than 32 bits.
    bool StreamFailed() const { return failed_; }
    std::size_t BytePosition() const { return bytePosition_; }
    // Free (writing) or unread (reading) bits of the current byte, 1..8; 8: byte untouched.
    u8 BitsLeft() const { return bitsLeft_; }
    std::span<const u8> Buffer() const { return buffer_; }

private:
    // Whether n more bits fit between the cursor and the end; marks the stream failed if not.
    bool Claim(u8 n);
    void NextByte();

    std::vector<u8> buffer_;
    std::size_t bytePosition_ = 0;
    u8 bitsLeft_ = 8;
    bool failed_ = false;
};

// A stream over a record's bytes with no record behind it: the save code reads a record's fields
// through it to check them before anything is applied.
class RecordStream final : public Serializable {
public:
    RecordStream() = default;
    explicit RecordStream(std::span<const u8> bytes) { Attach(std::vector<u8>(bytes.begin(), bytes.end())); }
    const u8* Serialize(u16& size) override
    {
        size = 0;
        return nullptr;
    }
    bool Deserialize(std::vector<u8> image) override
    {
        Attach(std::move(image));
        return true;
    }
    u16 SerializedSize() const override { return static_cast<u16>(Buffer().size()); }
};
