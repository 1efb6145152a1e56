/*
 * Turns requests for a view position into a clamped target for the scroll mode, and passes the
 * resulting corner to the hex map. ScrollTo and ScrollBy both end in ClampedScroll, which sets
 * only the target. Update then steps the mode and converts the corner from pixels to world units
 * for the map.
 */
#include "screens/MapScroller.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "screens/CampaignMapScreen.h"
#include "screens/ScrollMode.h"
#include "shell/GLayerManager.h"

#include <algorithm>

namespace {
// Computer-moves settings: never follow, follow only a computer at war with every human.
constexpr u32 NeverFollow = 1;
constexpr u32 FollowAtWarOnly = 2;
constexpr u8 AtWar = 1;

// How far the corner can travel. A picture smaller than the view gives 0 instead of wrapping
// round: 3000 in a view of 1024 gives 1976, 800 gives 0.
u16 Span(u32 picture, u16 view)
{
    return static_cast<u16>(picture > view ? picture - view : 0);
}
} // namespace

MapScroller::MapScroller(HexMap* map, const MapBackground* background, CampaignMapScreen* screen)
    : map_(map), screen_(screen), mode_(std::make_unique<SmoothScrollMode>(this))
{
    const GLayerManager* layers = GLayerManager::Instance();
    viewWidth_ = static_cast<u16>(layers->WorldToPixelsX(layers->ViewWidth()));
    viewHeight_ = static_cast<u16>(layers->WorldToPixelsY(layers->ViewHeight()));
    if (background) {
        maxX_ = Span(background->WindowWidth(), viewWidth_);
        maxY_ = Span(background->WindowHeight(), viewHeight_);
    } else if (map) {
        maxX_ = Span(MapBackground::HexesWidth(map->Width()), viewWidth_);
        maxY_ = Span(MapBackground::HexesHeight(map->Height()), viewHeight_);
    }
    if (map_)
        map_->SetScroller(this);
}

// Defined here, where ScrollMode is a complete type, as the unique_ptr needs to delete it.
MapScroller::~MapScroller() = default;

u16 MapScroller::TargetX() const { return mode_->TargetX(); }
u16 MapScroller::TargetY() const { return mode_->TargetY(); }
bool MapScroller::IsMoving() const { return mode_->IsMoving(); }

// Neither clamps nor touches the map; the camera follows at the next Update that passes the corner
// on.
void MapScroller::MoveOrigin(u16 x, u16 y)
{
    originX_ = x;
    originY_ = y;
}

bool MapScroller::FollowsCurrentMoves() const
{
    const Player* current = screen_ ? screen_->CurrentPlayer() : nullptr;
    PlayersManager* players = PlayersManager::Instance();
    GameModeSettings* settings = GameModeSettings::Instance();
    if (!current || !players->IsComputerIndex(current->Index()) || settings->SpecialRules())
        return true;
    const u32 display = settings->ComputerMovesDisplay();
    if (display == NeverFollow)
        return false;
    if (display != FollowAtWarOnly)
        return true;
    const std::vector<Player*>& humans = players->HumanPlayers();
    // One human not at war with the computer is enough to keep the view still. With no human
    // players all_of is true and the view follows.
    return std::all_of(humans.begin(), humans.end(), [current](const Player* human) {
        return AIManager::Instance()->GetDiplomaticState(current->Index(), human->Index()) == AtWar;
    });
}

void MapScroller::ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force)
{
    // Watchers hear of the request before it is decided whether the view follows, so they also get
    // those turned down below.
    CampaignMapWatcher::Notify([&](CampaignMapWatcher& watcher) { watcher.ScrollRequested({point, follow, force}); });
    mode_ = std::make_unique<SmoothScrollMode>(this);
    if (!force && !FollowsCurrentMoves())
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    // Half a view is taken off to centre the point: pixel 1500 in a view of 1024 gives corner 988.
    // Pixel 200 gives -312, which the clamp brings to 0.
    ClampedScroll(static_cast<i16>(layers->WorldToPixelsX(point.x) - viewWidth_ / 2),
                  static_cast<i16>(layers->WorldToPixelsY(point.y) - viewHeight_ / 2));
}

void MapScroller::ClampedScroll(i16 x, i16 y)
{
    if (!scrollingAllowed_)
        return;
    // The clamp needs an upper bound of at least 0, so maxX_ and maxY_ must fit an i16.
    const i16 clampedX = std::clamp<i16>(x, 0, static_cast<i16>(maxX_));
    const i16 clampedY = std::clamp<i16>(y, 0, static_cast<i16>(maxY_));
    mode_->SetTarget(static_cast<u16>(clampedX), static_cast<u16>(clampedY));
}

void MapScroller::ScrollBy(i16 dx, i16 dy, bool fromTarget)
{
    // During a glide from 100 to 300, a step of 50 aims at 350 with fromTarget and at 150 without
    // it when the corner stands at 100.
    const bool fromGlide = mode_->IsMoving() && fromTarget;
    const u16 x = fromGlide ? mode_->TargetX() : originX_;
    const u16 y = fromGlide ? mode_->TargetY() : originY_;
    ClampedScroll(static_cast<i16>(x + dx), static_cast<i16>(y + dy));
}

void MapScroller::JumpToTarget()
{
    // The target is read from the old mode, so this must come before the mode is replaced.
    MoveOrigin(mode_->TargetX(), mode_->TargetY());
    mode_ = std::make_unique<SmoothScrollMode>(this);
    Update(true);
}

void MapScroller::Update(bool force)
{
    mode_->Step();
    if (!mode_->TakeChanged() && !force)
        return;
    if (!map_)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    map_->SetCameraOrigin({layers->PixelsToWorldX(originX_), layers->PixelsToWorldY(originY_)});
}
