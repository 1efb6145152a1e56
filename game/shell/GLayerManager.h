#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// The GUI layers and the orthographic GUI camera.
class GLayerManager : public Ostrel::Singleton<GLayerManager> {
public:
    void CreateCamera() { hasCamera_ = true; }
    bool HasCamera() const { return hasCamera_; }
    // Fits the GUI camera to the renderer's aspect again (after a resize).
    void FitCamera() { ++fits_; }
    u32 FitCount() const { return fits_; }

private:
    bool hasCamera_ = false;
    u32 fits_ = 0;
};
