#pragma once
// Pictures read and decoded on a worker thread ahead of their first use. Start-up names the
// pictures its first screens show once the video system runs, so that their decoding overlaps the
// making of the window and its OpenGL context; a texture that loads one of them later takes the
// pixels instead of decoding the file again, and uploads them on its own thread. A picture that
// could not be read or decoded ahead is simply not there: its texture decodes (and fails) in place,
// as it would have without the worker.
#include "render/ImagePixels.h"
#include "render/TexelCoverage.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Ostrel {

// A picture file decoded for a texture: its pixels bottom row first (as OpenGL takes them),
// whether every pixel is opaque, and which texels show.
struct DecodedPicture {
    ImagePixels image;
    bool opaque = true;
    std::shared_ptr<const TexelCoverage> coverage;
};

// Nothing when the bytes are not a picture the decoder reads (see DecodeImagePixels).
std::optional<DecodedPicture> DecodePicture(const u8* bytes, std::size_t size);

class PictureDecoding {
public:
    // Starts a worker that reads and decodes the picture files in their order, through a file
    // system of its own rooted at root (one that reports nothing: a damaged package is reported
    // where it is used). Without a thread to spare nothing is decoded ahead.
    PictureDecoding(const std::string& root, const std::vector<std::string>& names);
    // Waits for the worker (what nobody took is dropped).
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // The picture decoded from the file when its bytes were exactly these, waiting for the worker;
    // handed out once. Nothing for a file not asked for or already taken, one that could not be
    // read or decoded, or one whose bytes differ from those given.
    std::optional<DecodedPicture> Take(const std::string& name, const u8* bytes, std::size_t size);
    // The pictures not taken yet.
    std::size_t Untaken() const { return pending_.size(); }

    // The process's decoding ahead, for the textures to take from (from any thread): begun once
    // (a second Begin while one runs is ignored; no names, no decoding), ended when the engine
    // shuts down, waiting for its worker and dropping what nobody took.
    static void Begin(const std::string& root, const std::vector<std::string>& names);
    static std::optional<DecodedPicture> TakeBegun(const std::string& name, const u8* bytes, std::size_t size);
    static void End();

private:
    struct Decoded {
        std::vector<u8> bytes;
        std::optional<DecodedPicture> picture;
    };
    struct Work {
        std::string name;
        std::promise<Decoded> promise;
    };
    static void DecodeAll(const std::string& root, std::vector<Work> work);

    struct Process {
        std::mutex lock;
        std::unique_ptr<PictureDecoding> decoding;
    };
    static Process& TheProcess();

    std::map<std::string, std::future<Decoded>> pending_;
    std::thread worker_;
};

} // namespace Ostrel
