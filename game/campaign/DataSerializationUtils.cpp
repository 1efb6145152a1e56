/*
 * Loads a package file whole into memory and serves typed reads from that image. The first problem
 * is kept, whether from opening, from a read past the end or from a rejected count, and Error()
 * turns it into one message with the path.
 */
#include "campaign/DataSerializationUtils.h"

#include "files/FilesystemManager.h"

DataSerializationUtils::DataSerializationUtils(Ostrel::FilesystemManager& fileSystem, const std::string& path)
    : path_(path)
{
    std::unique_ptr<Ostrel::FileHandle> file = fileSystem.Open(path, Ostrel::FileMode::Read, Ostrel::FileKind::Package);
    if (!file) {
        error_ = "the file is missing or cannot be opened";
        return;
    }
    const i32 size = file->Size();
    if (size < 0) {
        error_ = "the file's size cannot be read";
        return;
    }
    image_.resize(static_cast<std::size_t>(size));
    if (size > 0 && file->Read(image_.data(), static_cast<u32>(size)) != size) {
        // A partly read image is dropped so that no record can be taken from it.
        image_.clear();
        error_ = "the file cannot be read whole";
        return;
    }
    reader_ = Ostrel::BinaryReader(image_.data(), image_.size());
}

void DataSerializationUtils::NoteFailure()
{
    // Only the first failed read records its position; later ones would move the reported offset
    // away from the cause.
    if (reader_.Failed() && !failedRead_) {
        failedRead_ = true;
        failedAt_ = reader_.Position();
    }
}

u8 DataSerializationUtils::ReadU8()
{
    const u8 value = reader_.ReadU8();
    NoteFailure();
    return value;
}

u16 DataSerializationUtils::ReadU16()
{
    const u16 value = reader_.ReadU16();
    NoteFailure();
    return value;
}

std::string DataSerializationUtils::ReadString(u16 length)
{
    std::string text = reader_.ReadString(length);
    NoteFailure();
    return text;
}

void DataSerializationUtils::Close()
{
    image_.clear();
    image_.shrink_to_fit();
    reader_ = Ostrel::BinaryReader();
}

bool DataSerializationUtils::HasRoomFor(u64 count, std::size_t recordSize)
{
    // After an earlier failure the count itself is meaningless, so no new reason is recorded for
    // it.
    if (Failed())
        return false;
    if (reader_.HasRoomFor(count, recordSize))
        return true;
    Reject("a count of " + std::to_string(count) + " promises more records than the file holds");
    return false;
}

void DataSerializationUtils::Reject(const std::string& reason)
{
    if (!error_.empty())
        return;
    error_ = reason + " (offset " + std::to_string(reader_.Position()) + ")";
    // Puts the reader into its failed state, so a rejection stops the caller just as a read past
    // the end does.
    reader_.Fail();
}

std::string DataSerializationUtils::Error() const
{
    if (!error_.empty())
        return path_ + ": " + error_;
    if (failedRead_)
        return path_ + ": the file ends too early (offset " + std::to_string(failedAt_) + " of " +
               std::to_string(image_.size()) + " bytes)";
    return {};
}
