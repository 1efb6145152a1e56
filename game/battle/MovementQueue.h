#pragma once
// Walks one unit's picture from cell to cell through a list of steps, running each step's action
// when the picture arrives, and marks the path of moves of units that are not on its own side
// (the computer's). The step added last plays first: callers add a walk from its end backwards.
#include "core/Types.h"

#include <deque>
#include <functional>

class BattleCell;
class BattleUnit;

class MovementQueue {
public:
    using Action = std::function<void()>;
    // Per axis and frame: the frame time x 0.5, at most 7, thousandths of a world unit.
    static constexpr f32 MaxStepMs = 7.0f;

    explicit MovementQueue(u8 ownSide) : ownSide_(ownSide) {}
    ~MovementQueue() = default;
    MovementQueue(const MovementQueue&) = delete;
    MovementQueue& operator=(const MovementQueue&) = delete;

    // The unit to walk; a new walk marks nothing until a marked step is added.
    void SetUnit(BattleUnit* unit);
    // Forgets the unit and the steps.
    void Clear();
    // Puts the step in front. A marked step gets an arrow turned from the previous cell, and every
    // unmarked step added after a marked one a plain marker, for a unit not on the own side.
    void AddStep(BattleCell* cell, Action action, u8 mark, const BattleCell* previous);
    // Per frame: the picture moves toward the first step's cell; on arrival it is put on the
    // cell, the cell's markers go, the step is dropped and its action runs (it may queue a new
    // walk), and the next step is looked at in the same frame.
    void Update();
    void Update(f32 frameMs);

    void SetOwnSide(u8 side) { ownSide_ = side; }
    u8 OwnSide() const { return ownSide_; }
    BattleUnit* Unit() const { return unit_; }
    bool IsWalking() const { return unit_ && !steps_.empty(); }
    std::size_t StepCount() const { return steps_.size(); }
    // The cell of the step that plays first; null without steps.
    BattleCell* NextCell() const { return steps_.empty() ? nullptr : steps_.front().cell; }

private:
    struct Step {
        BattleCell* cell;
        Action action;
    };
    bool MarksPath() const;

    std::deque<Step> steps_;
    BattleUnit* unit_ = nullptr;
    u8 ownSide_;
    u8 marking_ = 0;
};
