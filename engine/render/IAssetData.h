#pragma once
// An object built from the bytes of one file (a texture, font, atlas or 2D scene). The asset
// loader creates it, calls Load with the file's bytes and caches it under its file name.
#include "core/IObject.h"
#include "core/RefPtr.h"

#include <string>

namespace Ostrel {

class IAssetData : public IObject {
    OSTREL_OBJECT_TYPE(IAssetData, IObject)

    // Parses the whole file from buffer; neither keeps nor frees the buffer. True on success.
    virtual bool Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters) = 0;
    virtual void Unload() = 0;

    bool IsLoaded() const { return loaded_ != 0; }
    void SetLoaded(bool loaded) { loaded_ = loaded ? 1 : 0; }
    // The name the asset was loaded from; empty when it is not loaded.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }

private:
    u8 loaded_ = 0;
    std::string fileName_;
};

} // namespace Ostrel
