#pragma once
// Flies an arrow from the shooter's cell to the target's cell along a curve and then runs the
// landing action (the ranged exchange). It advances by the engine timer's frame time, one point
// of the flight at most per frame.
#include "core/Types.h"
#include "core/Vector2.h"

#include <deque>
#include <functional>
#include <memory>

class BattleCell;
class Sprite;

class ProjectileAnimator {
public:
    using Action = std::function<void()>;
    static constexpr u32 FlightPoints = 15;
    static constexpr u8 Layer = 7;

    // The arrow: atlas 30 frame 0, turned about its centre, scaled 0.7.
    ProjectileAnimator();
    ~ProjectileAnimator();
    ProjectileAnimator(const ProjectileAnimator&) = delete;
    ProjectileAnimator& operator=(const ProjectileAnimator&) = delete;

    // Forgets the rest of the flight.
    void Clear();
    // The flight from the shooter's cell to the target's: 15 samples of a curve that rises over
    // the middle of the two cells; the arrow starts at the first and goes on layer 7.
    void Launch(const BattleCell& shooter, const BattleCell& target, Action landing);
    // Per frame: moves the arrow toward the next point by frame time x 0.05 per axis, or drops the
    // points it has reached; when the last is dropped the arrow leaves its layer and the landing
    // action runs (it may launch the next arrow).
    void Update();
    void Update(f32 frameMs);

    bool IsFlying() const { return !points_.empty(); }
    const std::deque<Ostrel::Vector2>& Points() const { return points_; }
    const Sprite* Arrow() const { return arrow_.get(); }

private:
    std::deque<Ostrel::Vector2> points_;
    std::unique_ptr<Sprite> arrow_;
    Action landing_;
    bool onLayer_ = false;
};
