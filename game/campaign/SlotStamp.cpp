/*
 * Builds and checks the stamp at the head of a slot image. Write packs the description through a
 * RecordStream, copies it in and calls Seal; Read unpacks it in the same order and classes the
 * result. The check value also covers the bytes behind the stamp, so these must be final before
 * sealing, and a later change needs another Seal.
 */
#include "campaign/SlotStamp.h"

#include "campaign/Serializable.h"
#include "files/Checksum.h"

#include <algorithm>
#include <cstring>

namespace SlotStamp {

namespace {
// Bits, most significant first: 18 magic, 8 save serial, the 58-bit slot description, then 0
// up to byte 56, whose four bytes hold the CRC-32 of bytes 0 to 55 and 60 to the end.
constexpr u32 Magic = 0x2A6F1;
constexpr u8 MagicBits = 18;
constexpr u8 SerialBits = 8;
constexpr std::size_t CrcAt = 56;

// The CRC of bytes 0 to 55 is carried on over the bytes from 60, so the stored value itself stays
// out of the sum.
u32 ImageCrc(std::span<const u8> image)
{
    return Ostrel::Crc32(image.subspan(Size), Ostrel::Crc32(image.first(CrcAt)));
}
} // namespace

void Write(std::span<u8> image, const GameModeSettings::SlotDescription& slot)
{
    RecordStream stream;
    stream.Allocate(static_cast<u16>(CrcAt));
    stream.WriteBits(Magic, MagicBits);
    stream.WriteBits(slot.saveSerial, SerialBits);
    GameModeSettings::WriteSlotDescription(stream, slot);
    // The stream is exactly 56 zero-filled bytes, so this also clears the padding.
    std::memcpy(image.data(), stream.Buffer().data(), CrcAt);
    Seal(image);
}

void Seal(std::span<u8> image)
{
    const u32 crc = ImageCrc(image);
    for (std::size_t i = 0; i < 4; ++i)
        image[CrcAt + i] = static_cast<u8>(crc >> (24 - 8 * i));
}

Reading Read(std::span<const u8> image)
{
    Reading reading;
    const std::span<const u8> stamp = image.first(Size);
    if (std::all_of(stamp.begin(), stamp.end(), [](u8 byte) { return byte == 0; }))
        return reading;
    reading.kind = Reading::Damaged;
    RecordStream stream(stamp);
    if (stream.ReadBits(MagicBits) != Magic) {
        reading.problem = "bytes 0 to 59 are neither 0 nor the game's description";
        return reading;
    }
    reading.slot.saveSerial = static_cast<u8>(stream.ReadBits(SerialBits));
    GameModeSettings::ReadSlotDescription(stream, reading.slot);
    const std::size_t used = stream.BytePosition();
    // After 18 + 8 + 58 = 84 bits the cursor is in byte 10 with 4 bits left: the mask is 15, and
    // bytes 11 to 55 must be 0 too.
    const bool padded = (stamp[used] & ((1u << stream.BitsLeft()) - 1u)) == 0 &&
                        std::all_of(stamp.begin() + static_cast<long>(used) + 1, stamp.begin() + CrcAt,
                                    [](u8 byte) { return byte == 0; });
    u32 stored = 0;
    for (std::size_t i = 0; i < 4; ++i)
        stored = stored << 8 | stamp[CrcAt + i];
    if (stored != ImageCrc(image))
        reading.problem = "the file's check value does not match its contents: the file is damaged";
    else if (!padded || !GameModeSettings::IsValidSlot(reading.slot) || reading.slot.IsEmpty())
        reading.problem = "the game's description in bytes 0 to 59 is not one the game writes";
    else
        reading.kind = Reading::Sound;
    return reading;
}

} // namespace SlotStamp
