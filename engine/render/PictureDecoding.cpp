/*
 * Decodes pictures on a worker and hands each result over through a promise and future pair filed
 * under the picture's name. The worker owns the promises and its own file system, while the taking
 * side owns the map of futures, so the two share no other state. The process-wide functions guard
 * one such object with a lock that the worker never takes, which is why a caller may wait for a
 * picture while holding it.
 */
#include "render/PictureDecoding.h"

#include "files/CompressedFilesystemManager.h"

#include <algorithm>
#include <system_error>

namespace Ostrel {

namespace {
// Whether no pixel of the image lets what lies under it show through.
bool AllOpaque(const ImagePixels& image)
{
    if (image.channels != 2 && image.channels != 4)
        return true;
    const std::size_t step = static_cast<std::size_t>(image.channels);
    // Alpha is the last channel of a pixel: with four channels the bytes looked at are 3, 7, 11
    // and so on, with two they are 1, 3, 5.
    for (std::size_t i = step - 1; i < image.bytes.size(); i += step) {
        if (image.bytes[i] != 255)
            return false;
    }
    return true;
}
} // namespace

std::optional<DecodedPicture> DecodePicture(const u8* bytes, std::size_t size)
{
    std::optional<ImagePixels> image = DecodeImagePixels(bytes, size, ImageRowOrder::BottomFirst);
    if (!image)
        return std::nullopt;
    DecodedPicture picture;
    picture.opaque = AllOpaque(*image);
    // Coverage and opacity are read from the pixels first, because the move below empties the
    // image.
    picture.coverage = TexelCoverage::Of(*image, ImageRowOrder::BottomFirst);
    picture.image = std::move(*image);
    return picture;
}

PictureDecoding::PictureDecoding(const std::string& root, const std::vector<std::string>& names)
{
    std::vector<Work> work;
    for (const std::string& name : names) {
        // A repeated name gets no second future, so it is decoded once and can be taken once.
        if (pending_.count(name) != 0)
            continue;
        std::promise<Decoded> promise;
        pending_.emplace(name, promise.get_future());
        work.push_back(Work{name, std::move(promise)});
    }
    if (work.empty())
        return;
    try {
        // The thread receives its own copy of root, so the caller's string may go away. If the
        // start fails, the promises are lost with the work, and clearing the map keeps Take from
        // waiting on futures that would throw.
        worker_ = std::thread(&PictureDecoding::DecodeAll, root, std::move(work));
    } catch (const std::system_error&) {
        // No thread to spare: the pictures are decoded where they are used.
        pending_.clear();
    }
}

PictureDecoding::~PictureDecoding()
{
    // A std::thread destroyed while still joinable ends the program.
    if (worker_.joinable())
        worker_.join();
}

void PictureDecoding::DecodeAll(const std::string& root, std::vector<Work> work)
{
    CompressedFilesystemManager files;
    files.SetRoot(root);
    files.SetReportsRejections(false);
    for (Work& picture : work) {
        Decoded decoded;
        if (FilesystemManager::ReadWholeFile(files, picture.name, &decoded.bytes) == FileResult::Ok)
            decoded.picture = DecodePicture(decoded.bytes.data(), decoded.bytes.size());
        // A value is set even when reading or decoding failed, so that a waiting Take wakes and
        // finds no picture.
        picture.promise.set_value(std::move(decoded));
    }
}

std::optional<DecodedPicture> PictureDecoding::Take(const std::string& name, const u8* bytes, std::size_t size)
{
    const auto found = pending_.find(name);
    if (found == pending_.end())
        return std::nullopt;
    // A future yields its value only once, so the entry goes even if the bytes then turn out to
    // differ.
    Decoded decoded = found->second.get();
    pending_.erase(found);
    const bool same = bytes && decoded.bytes.size() == size && std::equal(bytes, bytes + size, decoded.bytes.begin());
    if (!same)
        return std::nullopt;
    return std::move(decoded.picture);
}

PictureDecoding::Process& PictureDecoding::TheProcess()
{
    // Destroyed at exit, waiting for a worker nobody took when the engine did not shut down.
    static Process process;
    return process;
}

void PictureDecoding::Begin(const std::string& root, const std::vector<std::string>& names)
{
    Process& process = TheProcess();
    const std::lock_guard<std::mutex> hold(process.lock);
    if (!process.decoding && !names.empty())
        process.decoding = std::make_unique<PictureDecoding>(root, names);
}

std::optional<DecodedPicture> PictureDecoding::TakeBegun(const std::string& name, const u8* bytes, std::size_t size)
{
    Process& process = TheProcess();
    const std::lock_guard<std::mutex> hold(process.lock);
    if (!process.decoding)
        return std::nullopt;
    std::optional<DecodedPicture> picture = process.decoding->Take(name, bytes, size);
    // Dropping the emptied object joins its worker, which has no picture left to decode, and lets
    // a later Begin start afresh.
    if (process.decoding->Untaken() == 0)
        process.decoding.reset();
    return picture;
}

void PictureDecoding::End()
{
    Process& process = TheProcess();
    // Declared outside the block so that it outlives the lock; meanwhile TakeBegun finds nothing
    // and returns at once.
    std::unique_ptr<PictureDecoding> decoding;
    {
        const std::lock_guard<std::mutex> hold(process.lock);
        decoding = std::move(process.decoding);
    }
    // The worker is waited for here, outside the lock.
}

} // namespace Ostrel
