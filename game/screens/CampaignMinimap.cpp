/*
 * Converts hex coordinates and the camera position into places on a scaled picture, and a pointer
 * on that picture back into a scroll target. Build settles mode, scale and position and makes the
 * nodes; after that Update runs once a frame and either remakes the marks or blinks and places
 * those it has. Marks belong to the managers' city and army lists by index alone, so Update tests
 * for staleness before it blinks or places anything. Dismantle takes the nodes off their layers
 * and unloads the atlases, and the destructor calls it while a picture still exists.
 */
#include "screens/CampaignMinimap.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignObjective.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "render/Appearance.h"
#include "render/Material.h"
#include "scene2d/Line2D.h"
#include "scene2d/String2D.h"
#include "screens/MapScroller.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

#include <algorithm>

using Ostrel::Vector2;

namespace {
constexpr AtlasId MarksAtlas = 44;
constexpr u8 PointerCursor = 10;
constexpr i32 Border = 4;          // pixels round the picture's inner part
constexpr i32 ThumbnailMargin = 12; // design pixels from the left and the lower edge
// The box that holds the framed picture, in pixels; Build fits the picture into it without
// distorting it and centres it.
constexpr i32 BoxWidth = 247;
constexpr i32 BoxHeight = 170;
constexpr u8 ThumbnailAlpha = 178;
constexpr Ostrel::Colour BackingColour{22, 26, 34, 255};
// The order matters: PlaceFramed puts the first bar above or to the left of the picture and the
// second over its lower or right edge.
constexpr u16 WideBars[] = {22, 19};
constexpr u16 TallBars[] = {20, 21};

// The picture atlas of each campaign id 0..28.
constexpr AtlasId PictureAtlases[GameModeSettings::CampaignCount] = {
    46, 48, 50, 54, 55, 55, 56, 57, 59, 60, 46, 48, 50, 56, 54, 58, 45, 47, 49, 51, 53, 45, 47, 49, 51, 53, 58, 47, 47,
};

// Size of the atlas's frame 0 in pixels. The atlas answers in world units, and each axis is
// converted on its own.
Vector2 FramePixels(AtlasId atlas)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const Vector2 size = GAtlasManager::Instance()->FrameSize(atlas, 0);
    return {static_cast<f32>(layers->WorldToPixelsX(size.x)), static_cast<f32>(layers->WorldToPixelsY(size.y))};
}

// Takes the node off its layer while the sprite still exists, then frees the sprite. An empty
// pointer is accepted, so callers need not ask which sprites the mode has made.
void Remove(u8 layer, std::unique_ptr<Sprite>& sprite)
{
    if (sprite)
        GLayerManager::Instance()->RemoveNode(layer, sprite->Shape().Get());
    sprite.reset();
}
} // namespace

AtlasId CampaignMinimap::PictureAtlas(u32 campaignId)
{
    // An id beyond the table gives 0, which the other methods test before they ask for a picture's
    // size.
    return campaignId < GameModeSettings::CampaignCount ? PictureAtlases[campaignId] : 0;
}

CampaignMinimap::CampaignMinimap(HexMap* map, const MapBackground* background, MapScroller* scroller,
                                 CampaignObjectives* objectives)
    : objectives_(objectives), campaignId_(GameModeSettings::Instance()->CampaignId()), map_(map), scroller_(scroller)
{
    // Only sizes are gathered here; nodes and atlases wait for Build. Both the map and the
    // background may be null.
    const GLayerManager* layers = GLayerManager::Instance();
    mapColumns_ = map ? map->Width() : 0;
    mapRows_ = map ? map->Height() : 0;
    if (background) {
        mapPictureWidth_ = background->WindowWidth();
        mapPictureHeight_ = background->WindowHeight();
    } else {
        mapPictureWidth_ = static_cast<u16>(MapBackground::HexesWidth(static_cast<u8>(mapColumns_)));
        mapPictureHeight_ = static_cast<u16>(MapBackground::HexesHeight(static_cast<u8>(mapRows_)));
    }
    // Held in pixels, like the map picture's size, because MakeViewFrame sets the one against the
    // other.
    viewSize_ = {static_cast<f32>(layers->WorldToPixelsX(layers->ViewWidth())),
                 static_cast<f32>(layers->WorldToPixelsY(layers->ViewHeight()))};
    pictureAtlas_ = PictureAtlas(campaignId_);
    border_ = {layers->PixelsToWorldX(Border), layers->PixelsToWorldY(Border)};
}

CampaignMinimap::~CampaignMinimap()
{
    // Build makes a picture sprite even for a campaign without an atlas, so this test covers that
    // case too.
    if (IsBuilt())
        Dismantle();
}

u16 CampaignMinimap::PictureWidth() const
{
    return pictureAtlas_ ? static_cast<u16>(FramePixels(pictureAtlas_).x) : 0;
}

u16 CampaignMinimap::PictureHeight() const
{
    return pictureAtlas_ ? static_cast<u16>(FramePixels(pictureAtlas_).y) : 0;
}

void CampaignMinimap::Build(u8 pictureLayer, u8 markLayer, bool framed)
{
    // Expects nothing to be built yet: the sprites are replaced below without taking earlier ones
    // off their layers, so Dismantle has to run between two builds.
    pictureLayer_ = pictureLayer;
    markLayer_ = markLayer;
    GAtlasManager* atlases = GAtlasManager::Instance();
    GLayerManager* layers = GLayerManager::Instance();
    atlases->LoadAtlas(MarksAtlas);
    layers->SetLayerAppearance(markLayer, atlases->SharedAppearance(MarksAtlas), 1);
    if (pictureAtlas_)
        atlases->LoadAtlas(pictureAtlas_);
    // Without an atlas an empty sprite of no size takes the picture's place, so the code below can
    // use its shape without a null test.
    picture_.reset(pictureAtlas_ ? atlases->MakeSprite(pictureAtlas_, 0, 0) : new Sprite(0.0f, 0.0f, 0.0f, 0.0f));
    const f32 pictureWidth = picture_->Shape()->Width();
    const f32 pictureHeight = picture_->Shape()->Height();
    // The scaled height is subtracted so that the picture's lower edge, not its corner, ends up at
    // the margin. The result is kept because Update sets it again every frame in thumbnail mode.
    thumbnailPosition_ = {layers->ViewLeft() + DesignX(ThumbnailMargin),
                          layers->ViewBottomEdge() - DesignY(ThumbnailMargin) - ThumbnailScale * pictureHeight};
    position_ = thumbnailPosition_;
    if (framed) {
        mode_ = Framed;
        const Vector2 box{Px(BoxWidth), Py(BoxHeight)};
        // Wide means that the width reaches the box's limit first. With one world unit to the
        // pixel, a 494 x 170 picture compares 170/170 = 1 with 494/247 = 2, so it is wide, gets
        // scale 0.5 and is drawn 247 x 85, with 42.5 left above and below.
        const bool wide = pictureWidth > 0.0f && pictureHeight > 0.0f &&
                          pictureHeight / box.y < pictureWidth / box.x;
        // A picture without a size keeps scale 1, which avoids a division by zero.
        const f32 scale = pictureWidth <= 0.0f || pictureHeight <= 0.0f ? 1.0f
                          : wide                                         ? box.x / pictureWidth
                                                                         : box.y / pictureHeight;
        scale_ = {scale, scale};
        const Vector2 corner{layers->ViewLeft() + Px(400), Py(390) - Py(300)};
        position_ = {corner.x + (box.x - scale * pictureWidth) / 2.0f, corner.y + (box.y - scale * pictureHeight) / 2.0f};
        wideBars_ = wide;
        const u16* frames = wide ? WideBars : TallBars;
        for (int i = 0; i < 2; ++i)
            bars_[i].reset(atlases->MakeSprite(AtlasIds::Interface, frames[i], 0));
        PlaceFramed();
    } else {
        mode_ = Thumbnail;
        scale_ = {ThumbnailScale, ThumbnailScale};
        MenuSprites::SetUpHighlight(picture_.get(), 255, 255, 255, ThumbnailAlpha);
    }
    // Goes on the layer before the picture so that the plate lies under it; the bars follow after
    // the picture because they cover part of its edge.
    if (mode_ == Thumbnail)
        MakeBacking();
    layers->AddNode(pictureLayer, picture_->Shape().Get());
    // This also runs Update. The view frame does not exist yet at that point and is skipped, which
    // is why it is placed separately below.
    RebuildMarks();
    if (mode_ == Thumbnail) {
        MakeViewFrame();
        PlaceViewFrame();
        // Gives the new nodes the visibility chosen earlier, which may have been set before this
        // build.
        SetShown(shown_);
    } else {
        for (const auto& bar : bars_)
            layers->AddNode(pictureLayer, bar->Shape().Get());
    }
    // Makes the next Update build the marks once more, even if neither counts nor owners have
    // changed.
    marksPlaced_ = false;
}

void CampaignMinimap::PlaceFramed()
{
    // Called from Build alone: position and scale do not change afterwards in framed mode, so the
    // bars need no placing per frame.
    const f32 width = picture_->Shape()->Width() * scale_.x;
    const f32 height = picture_->Shape()->Height() * scale_.y;
    // A picture that fills the box's width has its spare room above and below, so the bars go
    // there; otherwise the spare room is at the sides.
    if (wideBars_) {
        // Bars above the picture and over its lower edge, as wide as the picture (their frames
        // are drawn at half that width).
        bars_[0]->Shape()->SetPosition(position_.x, position_.y - Py(13));
        bars_[1]->Shape()->SetPosition(position_.x, position_.y + height - Py(30));
        for (const auto& bar : bars_)
            bar->Shape()->SetSize(width, bar->Shape()->Height());
        return;
    }
    // Bars at the sides, as tall as the picture.
    bars_[0]->Shape()->SetPosition(position_.x - Px(9), position_.y);
    bars_[1]->Shape()->SetPosition(position_.x + width - Px(25), position_.y);
    for (const auto& bar : bars_)
        bar->Shape()->SetSize(bar->Shape()->Width(), height);
}

void CampaignMinimap::MakeViewFrame()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 innerWidth = static_cast<f32>(PictureWidth()) - 2 * Border;
    const f32 innerHeight = static_cast<f32>(PictureHeight()) - 2 * Border;
    viewFrameSize_ = {};
    if (mapPictureWidth_ > 0 && mapPictureHeight_ > 0 && pictureAtlas_) {
        // The frame takes the same share of the picture's inner part as the view takes of the map.
        // A view of 1024 pixels on a map 4096 wide, with a picture 400 wide (392 inside the
        // border), gives 1024 * 392 / 4096 = 98 pixels. The picture's scale is left out here and
        // applied when the frame is placed.
        viewFrameSize_ = {layers->PixelsToWorldX(static_cast<i32>(viewSize_.x * innerWidth / mapPictureWidth_)),
                          layers->PixelsToWorldY(static_cast<i32>(viewSize_.y * innerHeight / mapPictureHeight_))};
    }
    viewFrame_ = new Ostrel::Graphics2D::Line2D();
    viewFrame_->SetMode(Ostrel::Graphics2D::Line2D::Strip);
    const f32 w = viewFrameSize_.x;
    const f32 h = viewFrameSize_.y;
    // The strip needs its first corner again at the end, or the left side would stay open.
    viewFrame_->Points() = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, 0}};
    viewFrameMaterial_ = new Ostrel::Material();
    viewFrameMaterial_->background = {0, 0, 0, 255};
    viewFrameAppearance_ = new Ostrel::Appearance();
    viewFrameAppearance_->material = viewFrameMaterial_;
    viewFrame_->SetAppearance(viewFrameAppearance_);
    GLayerManager::Instance()->AddNode(pictureLayer_, viewFrame_.Get());
}

void CampaignMinimap::ReleaseViewFrame()
{
    // Framed mode makes no view frame, so Dismantle can reach this with nothing to remove.
    if (viewFrame_)
        GLayerManager::Instance()->RemoveNode(pictureLayer_, viewFrame_.Get());
    viewFrame_ = nullptr;
    viewFrameAppearance_ = nullptr;
    viewFrameMaterial_ = nullptr;
}

u16 CampaignMinimap::MarkFrame(NationId owner, u16 firstFrame, u16 otherFrame) const
{
    // Armies use frames 0 to 15 for players and 16 for others, cities 17 to 32 and 33. A city
    // whose owner is player 3 thus gets 17 + 3 = 20, and an army of that owner gets 3. An index
    // above 15 would run into the next group.
    const PlayersManager* players = PlayersManager::Instance();
    const i32 index = players->IndexOfNation(owner);
    // An owner without a player has no colour of its own.
    if (index < 0 || index > 15)
        return otherFrame;
    // With no current player set, every mark in framed mode takes the "other" frame.
    if (mode_ == Framed && (!currentPlayer_ || static_cast<i32>(currentPlayer_->Index()) != index))
        return otherFrame;
    return static_cast<u16>(firstFrame + index);
}

// The caller takes ownership of the returned sprite; RebuildMarks puts it straight into a
// unique_ptr.
Sprite* CampaignMinimap::AddMark(u16 frame)
{
    Sprite* mark = GAtlasManager::Instance()->MakeSprite(MarksAtlas, frame, 0);
    // Marks remade while the minimap is hidden must start hidden too.
    mark->Shape()->SetVisible(shown_);
    GLayerManager::Instance()->AddNode(markLayer_, mark->Shape().Get());
    return mark;
}

void CampaignMinimap::RemoveMarks()
{
    for (auto* marks : {&cityMarks_, &armyMarks_})
        for (auto& mark : *marks)
            Remove(markLayer_, mark);
    cityMarks_.clear();
    armyMarks_.clear();
    // These are borrowed pointers to sprites in cityMarks_ that have just been freed, so they must
    // go in the same step.
    objectiveMarks_.clear();
    cityOwners_.clear();
    armyOwners_.clear();
}

void CampaignMinimap::RebuildMarks()
{
    // Old marks go even when there is no picture, so that case ends with empty lists.
    RemoveMarks();
    if (!picture_ || !pictureAtlas_)
        return;
    for (const City* city : CitiesManager::Instance()->AllCities()) {
        // Mark and owner are added in the same pass and in list order; that gives index i the same
        // meaning in the city list, cityMarks_ and cityOwners_.
        Sprite* mark = AddMark(MarkFrame(city->Owner(), FirstCityFrame, OtherCityFrame));
        cityMarks_.emplace_back(mark);
        cityOwners_.push_back(city->Owner());
        if (mode_ == Thumbnail && IsObjectiveCity(city))
            objectiveMarks_.push_back(mark);
    }
    for (const Army* army : ArmiesManager::Instance()->AllArmies()) {
        armyMarks_.emplace_back(AddMark(MarkFrame(army->Owner(), 0, OtherArmyFrame)));
        armyOwners_.push_back(army->Owner());
    }
    // Must be set before the call below: Update rebuilds while it is false, and the two would call
    // each other without end.
    marksPlaced_ = true;
    Update();
}

bool CampaignMinimap::MarksStale() const
{
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    // Comparing the sizes first keeps the indexed loops below inside both lists.
    if (cities.size() != cityMarks_.size() || armies.size() != armyMarks_.size())
        return true;
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i]->Owner() != cityOwners_[i])
            return true;
    // Only owners are compared. Two armies of one owner that change places in the list need no new
    // marks, because the marks look alike and PlaceMarks reads each position from the list anyway.
    for (std::size_t i = 0; i < armies.size(); ++i)
        if (armies[i]->Owner() != armyOwners_[i])
            return true;
    return false;
}

void CampaignMinimap::SetCurrentPlayer(Player* player)
{
    currentPlayer_ = player;
    // The current player decides colours in framed mode only; the thumbnail just remembers the
    // pointer.
    if (mode_ == Framed && picture_)
        RebuildMarks();
}

void CampaignMinimap::MakeBacking()
{
    // The thumbnail is drawn translucent: an opaque plate under it keeps the map's cities, names
    // and armies from showing through it.
    backing_ = std::make_unique<Sprite>(0.0f, 0.0f, 0.0f, 0.0f);
    MenuSprites::SetColour(backing_.get(), BackingColour.r, BackingColour.g, BackingColour.b, BackingColour.a);
    GLayerManager::Instance()->AddNode(pictureLayer_, backing_->Shape().Get());
    PlaceBacking();
}

void CampaignMinimap::PlaceBacking()
{
    if (!backing_ || !picture_)
        return;
    // The plate has no size of its own, so it is given the scaled size directly instead of a
    // scale.
    backing_->Shape()->SetSize(picture_->Shape()->Width() * scale_.x, picture_->Shape()->Height() * scale_.y);
    backing_->Shape()->SetPosition(position_.x, position_.y);
}

void CampaignMinimap::SetShown(bool shown)
{
    shown_ = shown;
    if (backing_)
        backing_->Shape()->SetVisible(shown);
    if (picture_)
        picture_->Shape()->SetVisible(shown);
    if (viewFrame_)
        viewFrame_->SetVisible(shown);
    // Objective marks are among the city marks; once shown, they fall back into the blink rhythm
    // at the next Update. City names under the thumbnail are also corrected there, not here.
    for (auto* marks : {&cityMarks_, &armyMarks_})
        for (const auto& mark : *marks)
            mark->Shape()->SetVisible(shown);
}

void CampaignMinimap::Update()
{
    if (!picture_ || !pictureAtlas_)
        return;
    if (!marksPlaced_ || MarksStale()) {
        // RebuildMarks places everything with a nested Update.
        RebuildMarks();
        return;
    }
    // Has to stay behind the staleness test, since framed blinking indexes the marks by list
    // position.
    Blink();
    if (mode_ == Thumbnail) {
        // Thumbnail values are restored every frame, whereas framed mode keeps those that Build
        // worked out.
        scale_ = {ThumbnailScale, ThumbnailScale};
        position_ = thumbnailPosition_;
    }
    picture_->Shape()->SetScale(scale_.x, scale_.y);
    picture_->Shape()->SetPosition(position_.x, position_.y);
    PlaceBacking();
    PlaceMarks();
    if (mode_ == Thumbnail) {
        PlaceViewFrame();
        KeepNamesOffThumbnail();
    }
}

void CampaignMinimap::Blink()
{
    // The delta is in milliseconds and the timer in seconds. At 16 ms a frame the marks switch
    // after 32 frames, at 0.512 s; the excess is dropped, not carried over.
    blinkTimer_ += UiFeedback::FrameDelta() * 0.001f;
    if (blinkTimer_ >= BlinkSeconds) {
        blinkTimer_ = 0.0f;
        blinkOn_ = !blinkOn_;
    }
    // The rhythm keeps running while hidden, but visibility is left alone, or blinking would bring
    // hidden marks back.
    if (!shown_)
        return;
    if (mode_ == Thumbnail) {
        for (Sprite* mark : objectiveMarks_)
            mark->Shape()->SetVisible(blinkOn_);
        return;
    }
    if (!currentPlayer_)
        return;
    const PlayersManager* players = PlayersManager::Instance();
    const i32 own = currentPlayer_->Index();
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (players->IndexOfNation(cities[i]->Owner()) == own)
            cityMarks_[i]->Shape()->SetVisible(blinkOn_);
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    for (std::size_t i = 0; i < armies.size(); ++i)
        if (players->IndexOfNation(armies[i]->Owner()) == own)
            armyMarks_[i]->Shape()->SetVisible(blinkOn_);
}

Vector2 CampaignMinimap::MarkPosition(u16 column, u16 row) const
{
    const GLayerManager* layers = GLayerManager::Instance();
    // Without a map size or a picture the picture's own corner is returned, which avoids dividing
    // by zero.
    if (mapColumns_ == 0 || mapRows_ == 0 || !pictureAtlas_)
        return position_;
    const f32 innerWidth = static_cast<f32>(PictureWidth() - 2 * Border);
    const f32 innerHeight = static_cast<f32>(PictureHeight() - 2 * Border);
    // The share of the map is cut to whole pixels, moved in by the border, then scaled. Column 10
    // of 40 on an inner width of 392 gives 98 pixels, 102 with the border, and 30.6 at scale 0.3.
    return {position_.x + (layers->PixelsToWorldX(static_cast<i32>(innerWidth * column / mapColumns_)) + border_.x) * scale_.x,
            position_.y + (layers->PixelsToWorldY(static_cast<i32>(innerHeight * row / mapRows_)) + border_.y) * scale_.y};
}

void CampaignMinimap::PlaceMarks()
{
    // Marks are looked up by index without a range check; Update has made sure by now that they
    // match the lists.
    const auto place = [this](Sprite& mark, HexCoord hex) {
        const Vector2 at = MarkPosition(hex.column, hex.row);
        mark.Shape()->SetScale(scale_.x, scale_.y);
        mark.Shape()->SetPosition(at.x, at.y);
    };
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    for (std::size_t i = 0; i < cities.size(); ++i)
        place(*cityMarks_[i], cities[i]->Hex());
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    for (std::size_t i = 0; i < armies.size(); ++i)
        place(*armyMarks_[i], armies[i]->Position());
}

void CampaignMinimap::PlaceViewFrame()
{
    if (!viewFrame_ || !map_ || mapPictureWidth_ == 0 || mapPictureHeight_ == 0)
        return;
    const Vector2& camera = map_->CameraOrigin();
    const f32 innerWidth = static_cast<f32>(PictureWidth() - 2 * Border);
    const f32 innerHeight = static_cast<f32>(PictureHeight() - 2 * Border);
    viewFrame_->SetLineWidth(0.5f);
    // The camera's place on the map is carried over by the same ratio as the frame's size, so only
    // the position has to follow the camera. A camera at 1024 of 4096 puts the frame 98 + 4 pixels
    // into a picture 392 wide inside, before scaling.
    viewFrame_->SetPosition(position_.x + (camera.x * innerWidth / mapPictureWidth_ + border_.x) * scale_.x,
                            position_.y + (camera.y * innerHeight / mapPictureHeight_ + border_.y) * scale_.y);
    viewFrame_->SetScale(scale_.x, scale_.y);
}

void CampaignMinimap::KeepNamesOffThumbnail() const
{
    const f32 right = position_.x + picture_->Shape()->Width() * scale_.x;
    const f32 bottom = position_.y + picture_->Shape()->Height() * scale_.y;
    for (const City* city : CitiesManager::Instance()->AllCities()) {
        const auto& name = city->NameLabel();
        if (!name)
            continue;
        const Vector2 at = name->GetPosition();
        const f32 width = name->BoxWidth() * name->GetScale().x;
        const f32 height = name->BoxHeight() * name->GetScale().y;
        // The two boxes overlap only if they do so on both axes; merely touching edges do not
        // count.
        const bool under = at.x < right && position_.x < at.x + width && at.y < bottom && position_.y < at.y + height;
        // Set for every labelled city each time, so a name returns once it has moved away or the
        // thumbnail is hidden. Visibility given to a name elsewhere lasts only until this runs.
        name->SetVisible(!(shown_ && under));
    }
}

bool CampaignMinimap::Contains(f32 x, f32 y) const
{
    if (!picture_ || !pictureAtlas_)
        return false;
    const f32 width = picture_->Shape()->Width() * scale_.x;
    const f32 height = picture_->Shape()->Height() * scale_.y;
    const bool inside = position_.x <= x && x <= position_.x + width && position_.y <= y && y <= position_.y + height;
    // Asking has a side effect: a point on the picture also changes the cursor. HandlePointer
    // therefore tests shown_ first, so a hidden minimap leaves the cursor alone.
    if (inside)
        GInputManager::Instance()->SetCursor(PointerCursor);
    return inside;
}

bool CampaignMinimap::HandlePointer(f32 x, f32 y)
{
    // Without a picture there is nothing to point at (and no size to divide by).
    if (!shown_ || !Contains(x, y) || !scroller_)
        return false;
    const f32 width = picture_->Shape()->Width() * scale_.x;
    const f32 height = picture_->Shape()->Height() * scale_.y;
    // Half the view frame is subtracted so that the point becomes the centre of the view, not its
    // corner. On a picture drawn 120 wide with a frame of 30 and a map of 4096, a point 60 from
    // the left gives (60 - 15) * 4096 / 120 = 1536; a view of 1024 is then centred on 2048, the
    // middle of the map.
    const i32 targetX = static_cast<i32>((x - position_.x - 0.5f * viewFrameSize_.x * scale_.x) * mapPictureWidth_ / width);
    const i32 targetY = static_cast<i32>((y - position_.y - 0.5f * viewFrameSize_.y * scale_.y) * mapPictureHeight_ / height);
    // Points near the left or upper edge give negative targets, which are passed on. The clamp
    // here only keeps the narrowing to 16 bits from wrapping.
    scroller_->ClampedScroll(static_cast<i16>(std::clamp(targetX, -32768, 32767)),
                             static_cast<i16>(std::clamp(targetY, -32768, 32767)));
    return true;
}

bool CampaignMinimap::IsObjectiveCity(const City* city) const
{
    if (!objectives_ || !city)
        return false;
    const CitiesManager* cities = CitiesManager::Instance();
    // Objectives name hexes, not cities, so the city standing on the hex is looked up and compared
    // by address.
    const auto names = [&](const HexCoord& hex) { return cities->FindCity(hex, GameModeSettings::NoNation) == city; };
    // Two kinds of objective count, a city to take and a list of cities to hold; other kinds are
    // passed over.
    for (const auto& objective : objectives_->Objectives()) {
        if (const auto* taken = dynamic_cast<const CityTakenObjective*>(objective.get()); taken && names(taken->city))
            return true;
        if (const auto* held = dynamic_cast<const ContinuouslyControlCitiesObjective*>(objective.get()))
            if (std::any_of(held->cities.begin(), held->cities.end(), names))
                return true;
    }
    return false;
}

void CampaignMinimap::Dismantle()
{
    // Sprites go before the atlas they were made from is unloaded: the picture before its own, the
    // marks before theirs. The shown state and the current player are kept and apply to the next
    // Build.
    marksPlaced_ = false;
    GLayerManager* layers = GLayerManager::Instance();
    Remove(pictureLayer_, backing_);
    if (picture_)
        layers->RemoveNode(pictureLayer_, picture_->Shape().Get());
    picture_.reset();
    if (pictureAtlas_)
        GAtlasManager::Instance()->UnloadAtlas(pictureAtlas_);
    for (auto& bar : bars_)
        Remove(pictureLayer_, bar);
    ReleaseViewFrame();
    RemoveMarks();
    GAtlasManager::Instance()->UnloadAtlas(MarksAtlas);
}
