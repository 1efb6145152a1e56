#pragma once
// The write side of the game's binary data layouts, into memory: what the data builder writes
// the rules schema with. It cannot be read from.
#include "campaign/SerializationUtils.h"
#include "files/BinaryWriter.h"

#include <string_view>
#include <vector>

class BufferSerializationUtils : public SerializationUtils {
public:
    void WriteU8(u8 value) override { out_.WriteU8(value); }
    void WriteU16(u16 value) override { out_.WriteU16(value); }
    void WriteString(const std::string& text, u16 length) override
    {
        out_.WriteString(std::string_view(text).substr(0, length));
    }
    u8 ReadU8() override { return 0; }
    u16 ReadU16() override { return 0; }
    std::string ReadString(u16) override { return {}; }
    void Close() override {}
    bool Failed() const override { return false; }
    bool HasRoomFor(u64, std::size_t) override { return false; }
    std::size_t Remaining() const override { return 0; }
    void Reject(const std::string&) override {}
    std::string Error() const override { return {}; }

    // The bytes written so far; the buffer is empty afterwards.
    std::vector<u8> Take() { return out_.Take(); }

private:
    Ostrel::BinaryWriter out_;
};
