#pragma once
// The whole campaign as a small picture with a coloured mark for every city and army. On the
// campaign map it is a translucent thumbnail in the lower-left corner with a frame around the part
// of the map on screen and blinking objective cities; pressing or dragging the pointer on it
// scrolls the map there. Framed (the diplomacy screen) it is enlarged in a box between two bars,
// only the current player's marks in colour, and those blinking.
//
// The marks follow the city and army lists by position; when the lists' sizes or the owners
// change, the marks are made again before they are placed, so no mark is ever looked up past its
// list. A campaign without a picture places no marks and takes no pointer.
#include "campaign/CampaignIds.h"
#include "core/RefPtr.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "shell/GAtlasManager.h"

#include <memory>
#include <vector>

namespace Ostrel {
class Appearance;
class Material;
namespace Graphics2D {
class Line2D;
}
} // namespace Ostrel
class CampaignObjectives;
class City;
class HexMap;
class MapBackground;
class MapScroller;
class Player;
class Sprite;

class CampaignMinimap {
public:
    enum Mode : u32 { Thumbnail = 0, Framed = 4 };
    static constexpr f32 ThumbnailScale = 0.3f;
    static constexpr f32 BlinkSeconds = 0.5f;
    static constexpr u16 OtherArmyFrame = 16;
    static constexpr u16 FirstCityFrame = 17;
    static constexpr u16 OtherCityFrame = 33;

    // The background gives the size of the scrollable picture (the hexes' size without one).
    CampaignMinimap(HexMap* map, const MapBackground* background, MapScroller* scroller, CampaignObjectives* objectives);
    ~CampaignMinimap();
    CampaignMinimap(const CampaignMinimap&) = delete;
    CampaignMinimap& operator=(const CampaignMinimap&) = delete;

    // The picture atlas of a campaign, 0 for none.
    static AtlasId PictureAtlas(u32 campaignId);

    void Build(u8 pictureLayer, u8 markLayer, bool framed);
    // Once a frame: blinking, the picture, the marks and the view frame placed.
    void Update();
    void RebuildMarks();
    void SetCurrentPlayer(Player* player);
    void SetShown(bool shown);
    bool Contains(f32 x, f32 y) const;
    // A press, drag or release on the picture scrolls the map there; true when it took the point.
    bool HandlePointer(f32 x, f32 y);
    void Dismantle();
    bool IsBuilt() const { return picture_ != nullptr; }
    bool IsObjectiveCity(const City* city) const;

    Mode GetMode() const { return mode_; }
    // The picture's size in pixels (0 without a picture).
    u16 PictureWidth() const;
    u16 PictureHeight() const;
    // Where hex (column, row) puts its mark, in world units.
    Ostrel::Vector2 MarkPosition(u16 column, u16 row) const;
    Ostrel::Vector2 Position() const { return position_; }
    // The view frame's width before scaling (world units).
    f32 ViewFrameWidth() const { return viewFrameSize_.x; }
    Ostrel::Vector2 Scale() const { return scale_; }
    Sprite* Picture() const { return picture_.get(); }
    const std::vector<std::unique_ptr<Sprite>>& CityMarks() const { return cityMarks_; }
    const std::vector<std::unique_ptr<Sprite>>& ArmyMarks() const { return armyMarks_; }
    const std::vector<Sprite*>& ObjectiveMarks() const { return objectiveMarks_; }
    Sprite* FirstBar() const { return bars_[0].get(); }
    Sprite* SecondBar() const { return bars_[1].get(); }
    bool BlinkOn() const { return blinkOn_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Line2D>& ViewFrame() const { return viewFrame_; }

private:
    // The frame of a mark for an owner: the owner's player colour, or the "other" frame.
    u16 MarkFrame(NationId owner, u16 firstFrame, u16 otherFrame) const;
    Sprite* AddMark(u16 frame);
    void RemoveMarks();
    // The marks no longer match the lists (counts or owners).
    bool MarksStale() const;
    void PlaceFramed();
    void PlaceMarks();
    void PlaceViewFrame();
    void MakeBacking();
    void PlaceBacking();
    // The thumbnail is translucent, so the map shows through it; a town's white name would show
    // through as clearly as if it were written on the thumbnail. While the thumbnail is shown,
    // the names that reach under it are hidden; the others are shown.
    void KeepNamesOffThumbnail() const;
    void Blink();
    void MakeViewFrame();
    void ReleaseViewFrame();

    Mode mode_ = Thumbnail;
    std::unique_ptr<Sprite> picture_;
    // Thumbnail only: the opaque plate under the translucent picture.
    std::unique_ptr<Sprite> backing_;
    std::unique_ptr<Sprite> bars_[2];
    std::vector<std::unique_ptr<Sprite>> cityMarks_;
    std::vector<std::unique_ptr<Sprite>> armyMarks_;
    std::vector<Sprite*> objectiveMarks_;
    // The owner each mark was made for, by list position.
    std::vector<NationId> cityOwners_;
    std::vector<NationId> armyOwners_;
    CampaignObjectives* objectives_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Line2D> viewFrame_;
    Ostrel::RefPtr<Ostrel::Appearance> viewFrameAppearance_;
    Ostrel::RefPtr<Ostrel::Material> viewFrameMaterial_;
    u16 mapColumns_ = 0;
    u16 mapRows_ = 0;
    u16 mapPictureWidth_ = 0;
    u16 mapPictureHeight_ = 0;
    u8 pictureLayer_ = 0;
    u8 markLayer_ = 0;
    u32 campaignId_;
    AtlasId pictureAtlas_ = 0;
    f32 blinkTimer_ = 0.0f;
    bool blinkOn_ = true;
    HexMap* map_;
    MapScroller* scroller_;
    Player* currentPlayer_ = nullptr;
    Ostrel::Vector2 viewFrameSize_;
    Ostrel::Vector2 scale_{ThumbnailScale, ThumbnailScale};
    Ostrel::Vector2 border_;
    Ostrel::Vector2 position_;
    Ostrel::Vector2 thumbnailPosition_;
    Ostrel::Vector2 viewSize_;
    bool shown_ = true;
    bool wideBars_ = false;
    bool marksPlaced_ = false;
};
