#pragma once
// A whole package file read into memory and handed out through a bounds-checked reader: the
// source of the rules schema and of the campaign map files.
#include "campaign/SerializationUtils.h"
#include "files/BinaryReader.h"

#include <string>
#include <vector>

namespace Ostrel {
class FilesystemManager;
}

class DataSerializationUtils : public SerializationUtils {
public:
    // Opens path as a package file of the file system and reads it whole. A file that cannot be
    // opened or read leaves the source failed (see Error).
    DataSerializationUtils(Ostrel::FilesystemManager& fileSystem, const std::string& path);
    // The reader points into the image.
    DataSerializationUtils(const DataSerializationUtils&) = delete;
    DataSerializationUtils& operator=(const DataSerializationUtils&) = delete;

    // Reading only: the write operations do nothing.
    void WriteU8(u8) override {}
    u8 ReadU8() override;
    void WriteU16(u16) override {}
    u16 ReadU16() override;
    void WriteString(const std::string&, u16) override {}
    std::string ReadString(u16 length) override;
    // Frees the file image; later reads fail.
    void Close() override;

    bool Failed() const override { return !error_.empty() || reader_.Failed(); }
    bool HasRoomFor(u64 count, std::size_t recordSize) override;
    std::size_t Remaining() const override { return reader_.Remaining(); }
    void Reject(const std::string& reason) override;
    std::string Error() const override;

    const std::string& Path() const { return path_; }
    std::size_t Size() const { return image_.size(); }
    std::size_t Position() const { return reader_.Position(); }

private:
    std::string path_;
    std::vector<u8> image_;
    Ostrel::BinaryReader reader_;
    std::string error_;          // a failure of the file itself or of a count check
    std::size_t failedAt_ = 0;   // offset of the first failed read
    bool failedRead_ = false;
    void NoteFailure();
};
