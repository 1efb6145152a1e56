/*
 * Builds a list's track, thumb and arrow buttons and puts them on a scene or a layer through
 * ListTarget, which takes the scene when it has one. AttachTrack makes both track and thumb but
 * adds only the track; AttachButtonsAndThumb adds the thumb, so it must run second, and the list
 * can add its own frame in between. The bar keeps no scroll position: the owner works out the
 * offset and hands it to PlaceThumb.
 */
#include "ui/ListScrollBar.h"

#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/TexButton.h"

namespace {
constexpr u16 TrackFrame = 40;
constexpr u16 ArrowFrame = 41;
constexpr u16 ThumbFrame = 42;
} // namespace

void ListTarget::Add(Sprite* sprite) const
{
    if (scene)
        MenuSprites::AddToScene(scene, sprite);
    else
        MenuSprites::AddToLayer(layer, sprite);
}

void ListTarget::Remove(Sprite* sprite) const
{
    if (scene)
        MenuSprites::RemoveFromScene(scene, sprite);
    else
        MenuSprites::RemoveFromLayer(layer, sprite);
}

ListScrollBar::ListScrollBar(f32 x, f32 y, f32 rowWidth, f32 height, UiCallback up, UiCallback down)
    : x_(x)
    , y_(y)
    , rowWidth_(rowWidth)
    , height_(height)
{
    const f32 bx = CentreX() - MenuSprites::InterfaceFrameWidth(ArrowFrame) / 2.0f;
    // The up arrow starts 18 Dy units above the bar's top, the down arrow 10 above its bottom.
    // Both share the left edge that centres the arrow frame on the bar.
    up_ = new TexButton(bx, y - MenuSprites::Dy(18), u"", std::move(up));
    down_ = new TexButton(bx, y + height - MenuSprites::Dy(10), u"", std::move(down));
}

ListScrollBar::~ListScrollBar()
{
    // The buttons last from constructor to destructor; Release takes only their graphics.
    delete up_;
    delete down_;
    MenuSprites::Delete(track_);
    MenuSprites::Delete(thumb_);
}

void ListScrollBar::AttachTrack(const ListTarget& target)
{
    track_ = MenuSprites::MakeInterfaceSprite(TrackFrame);
    if (track_) {
        const MenuSprites::Rect r = MenuSprites::QuadRect(track_);
        MenuSprites::Move(track_, CentreX() - r.w / 2.0f, y_);
        // Only the height is stretched to the list. The track keeps its own width, half of which
        // centres it: centre 200 and width 16 give x 192.
        track_->Shape()->SetSize(r.w, height_);
    }
    thumb_ = MenuSprites::MakeInterfaceSprite(ThumbFrame);
    MenuSprites::Move(thumb_, CentreX() - MenuSprites::QuadRect(thumb_).w / 2.0f, y_);
    target.Add(track_);
}

void ListScrollBar::AttachButtonsAndThumb(const ListTarget& target)
{
    Sprite* upArrow = MenuSprites::MakeInterfaceSprite(ArrowFrame);
    // Both arrows use the same frame, so the upper one is turned over.
    MenuSprites::FlipVertically(upArrow);
    Sprite* downArrow = MenuSprites::MakeInterfaceSprite(ArrowFrame);
    const auto font = GLayerManager::Instance()->MainFont();
    if (target.scene) {
        up_->AttachToScene(target.scene, upArrow, font, 0.7f, 0.7f);
        down_->AttachToScene(target.scene, downArrow, font, 0.7f, 0.7f);
    } else {
        up_->AttachToLayer(target.layer, upArrow, font);
        down_->AttachToLayer(target.layer, downArrow, font);
    }
    target.Add(thumb_);
}

void ListScrollBar::SetScrollable(bool on)
{
    MenuSprites::SetVisible(thumb_, on);
    // Hiding the track also makes TrackVisible false, which takes the bar's strip out of the rows'
    // drag area.
    MenuSprites::SetVisible(track_, on);
    up_->SetEnabled(on ? 1 : 0);
    down_->SetEnabled(on ? 1 : 0);
}

void ListScrollBar::PlaceThumb(f32 offset)
{
    // Only y changes; x stays where AttachTrack centred it. An offset of 0 is the top of the bar.
    if (thumb_)
        MenuSprites::Move(thumb_, thumb_->Shape()->GetPosition().x, y_ + offset);
}

void ListScrollBar::Release(const ListTarget& target)
{
    up_->ReleaseGraphics();
    down_->ReleaseGraphics();
    // Both sprites leave the scene or layer before they are deleted, so it is not left holding a
    // freed sprite.
    target.Remove(track_);
    target.Remove(thumb_);
    MenuSprites::Delete(track_);
    MenuSprites::Delete(thumb_);
}

// False as well before AttachTrack has made a track.
bool ListScrollBar::TrackVisible() const { return track_ && track_->Shape()->IsVisible(); }

bool ListScrollBar::ClickArrowAt(f32 px, f32 py)
{
    for (TexButton* button : {up_, down_})
        if (button->Contains(px, py)) {
            // Runs the callback given to the constructor, which for a list scrolls by one row.
            button->Click();
            return true;
        }
    return false;
}
