#pragma once
// A source (or sink) of the bytes, 16-bit integers and texts of the game's binary data files.
// A reading source never reads past its data: a read beyond the end returns zero and marks the
// source failed, and Error() then names the file and the offset.
#include "core/Types.h"

#include <cstddef>
#include <string>

class SerializationUtils {
public:
    virtual ~SerializationUtils() = default;
    virtual void WriteU8(u8 value) = 0;
    virtual u8 ReadU8() = 0;
    virtual void WriteU16(u16 value) = 0;
    virtual u16 ReadU16() = 0;  // little-endian
    virtual void WriteString(const std::string& text, u16 length) = 0;
    // The next length bytes as a text; empty for 0.
    virtual std::string ReadString(u16 length) = 0;
    virtual void Close() = 0;

    // True once a read or a count check failed (and for a file that could not be read at all).
    virtual bool Failed() const = 0;
    // Checks that count records of at least recordSize bytes each can still follow; when they
    // cannot, the source fails (before the caller allocates anything for them).
    virtual bool HasRoomFor(u64 count, std::size_t recordSize) = 0;
    // Bytes not yet read.
    virtual std::size_t Remaining() const = 0;
    // Marks the source failed for a reason the caller found (a bad value), at the current offset.
    virtual void Reject(const std::string& reason) = 0;
    // Why the source failed, naming the file and the offset; empty while it has not.
    virtual std::string Error() const = 0;
};
