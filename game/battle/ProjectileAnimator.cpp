/*
 * Turns a shot into a list of points on a curve and moves one arrow sprite along them, frame by
 * frame. Launch fills the list and puts the arrow on its layer; Update consumes the points, takes
 * the arrow off and runs the landing action once the list is empty. The sprite is reused for each
 * flight.
 */
#include "battle/ProjectileAnimator.h"

#include "battle/BattleCell.h"
#include "battle/BattleSpline.h"
#include "battle/BattleSprites.h"
#include "shell/Sprite.h"
#include "ui/UiFeedback.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr AtlasId PathAtlas = 30;
constexpr u16 ArrowFrame = 0;
constexpr f32 ArrowScale = 0.7f;
constexpr f32 ArrivedWithin = 0.01f;
constexpr f32 SpeedPerMs = 0.5f * 0.1f;
constexpr f32 ArcLiftPixels = 40.0f;
constexpr f32 ArcLiftDesign = 1.875f;
constexpr f32 Degrees = 57.29578f;

} // namespace

ProjectileAnimator::ProjectileAnimator() : arrow_(MakeBattleSprite(PathAtlas, ArrowFrame))
{
    const auto& shape = arrow_->Shape();
    shape->SetCorner(-shape->Width() / 2.0f, -shape->Height() / 2.0f);
    shape->SetScale(ArrowScale, ArrowScale);
}

ProjectileAnimator::~ProjectileAnimator()
{
    // The layer was given a plain pointer to the sprite, so it has to let go before the sprite is
    // destroyed.
    if (onLayer_)
        RemoveSpriteFromLayer(Layer, arrow_.get());
}

void ProjectileAnimator::Clear()
{
    points_.clear();
}

void ProjectileAnimator::Launch(const BattleCell& shooter, const BattleCell& target, Action landing)
{
    landing_ = std::move(landing);
    const f32 lift = PixelsY(ArcLiftPixels) * ArcLiftDesign;
    const Ostrel::Vector2 control[3] = {
        {shooter.X(), shooter.Y()},
        {(shooter.X() + target.X()) / 2.0f, std::max(shooter.Y(), target.Y()) - lift},
        {target.X(), target.Y()},
    };
    const std::vector<Ostrel::Vector2> samples = SplineCurve(2, 3, control, FlightPoints);
    // Pushed from last to first, so that the first sample ends up at the front.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it)
        points_.push_front(*it);
    arrow_->Shape()->SetPosition(points_.front().x, points_.front().y);
    // A launch while the arrow is still on the layer must not add it a second time.
    if (!onLayer_) {
        AddSpriteToLayer(Layer, arrow_.get());
        onLayer_ = true;
    }
}

void ProjectileAnimator::Update()
{
    Update(UiFeedback::FrameDelta());
}

void ProjectileAnimator::Update(f32 frameMs)
{
    if (points_.empty())
        return;
    const auto& shape = arrow_->Shape();
    while (!points_.empty()) {
        const Ostrel::Vector2 target = points_.front();
        const Ostrel::Vector2 at = shape->GetPosition();
        if (std::fabs(target.x - at.x) < ArrivedWithin && std::fabs(target.y - at.y) < ArrivedWithin) {
            points_.pop_front();
            continue;
        }
        // A 16 ms frame moves the arrow by 0.8 on each axis.
        const f32 step = frameMs * SpeedPerMs;
        const f32 x = StepToward(at.x, target.x, step);
        const f32 y = StepToward(at.y, target.y, step);
        shape->SetPosition(x, y);
        // The angle is taken from the new position back to the old one: flight toward smaller x
        // gives 0 degrees, toward larger x 180.
        shape->SetRotation(std::atan2(at.y - y, at.x - x) * Degrees);
        return;
    }
    RemoveSpriteFromLayer(Layer, arrow_.get());
    onLayer_ = false;
    // The action may launch the next arrow: the flight is over before it runs.
    const Action landing = std::move(landing_);
    // Emptied before the call, since a launch from inside the action stores its own landing here.
    landing_ = nullptr;
    if (landing)
        landing();
}
