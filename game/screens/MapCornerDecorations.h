#pragma once
// The two ornaments of the campaign map's upper edge: the left corner piece and, 427 design pixels
// to its right, the mirrored arrow piece. Both are disabled buttons without label or action, so
// they are built with the map's graphics but never drawn and never take a click; they are kept so
// that the map's upper edge has its pieces in place should a layout ever show them.
#include "core/Types.h"

#include <array>
#include <memory>

class TexButton;

class MapCornerDecorations {
public:
    static constexpr u16 CornerFrame = 10;
    static constexpr u16 ArrowFrame = 56;
    static constexpr i32 ArrowOffset = 427; // design pixels from the left edge

    MapCornerDecorations();
    ~MapCornerDecorations();
    MapCornerDecorations(const MapCornerDecorations&) = delete;
    MapCornerDecorations& operator=(const MapCornerDecorations&) = delete;

    // Gives both their sprites on the GUI layer at the upper edge of the view, disabled. Nothing
    // while the interface atlas is not loaded.
    void Build(u8 layer);
    // Takes the sprites back; Build may follow again.
    void Release();

    TexButton* Corner() const { return pieces_[0].get(); }
    TexButton* Arrow() const { return pieces_[1].get(); }

private:
    std::array<std::unique_ptr<TexButton>, 2> pieces_;
};
