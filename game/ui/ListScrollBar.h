#pragma once
// The scroll bar beside the rows of List and MenuList: a track stretched to the rows' height, a
// thumb, and two arrow buttons (the upper one drawn flipped), 15 design pixels right of the rows.
// It goes onto a GUI layer or a scene; ListTarget names which.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/Scene2D.h"
#include "ui/MenuSprites.h"
#include "ui/UiCallback.h"

class Sprite;
class TexButton;

// A GUI layer, or a scene when one is held.
struct ListTarget {
    u8 layer = 0;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene;

    void Add(Sprite* sprite) const;
    void Remove(Sprite* sprite) const;
};

class ListScrollBar {
public:
    ListScrollBar(f32 x, f32 y, f32 rowWidth, f32 height, UiCallback up, UiCallback down);
    ~ListScrollBar();
    ListScrollBar(const ListScrollBar&) = delete;
    ListScrollBar& operator=(const ListScrollBar&) = delete;

    // Makes the track (placed and stretched) and the thumb, and adds the track.
    void AttachTrack(const ListTarget& target);
    // The arrow buttons, then the thumb.
    void AttachButtonsAndThumb(const ListTarget& target);
    // Shows track and thumb and enables the arrows exactly when the list scrolls.
    void SetScrollable(bool on);
    // Thumb at y + offset.
    void PlaceThumb(f32 offset);
    // Takes the arrows' graphics back and removes and deletes track and thumb.
    void Release(const ListTarget& target);

    MenuSprites::Rect TrackRect() const { return MenuSprites::QuadRect(track_); }
    f32 ThumbHeight() const { return MenuSprites::QuadRect(thumb_).h; }
    bool TrackVisible() const;
    // Clicks the arrow under the point; false when neither is there.
    bool ClickArrowAt(f32 px, f32 py);
    TexButton* UpButton() const { return up_; }
    TexButton* DownButton() const { return down_; }
    Sprite* Track() const { return track_; }
    Sprite* Thumb() const { return thumb_; }

private:
    f32 CentreX() const { return x_ + rowWidth_ + MenuSprites::Dx(15); }

    f32 x_;
    f32 y_;
    f32 rowWidth_;
    f32 height_;
    TexButton* up_ = nullptr;
    TexButton* down_ = nullptr;
    Sprite* track_ = nullptr;
    Sprite* thumb_ = nullptr;
};
