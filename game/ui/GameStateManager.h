#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

#include <deque>

class IGameState;

// The stack of screens; it owns them. Screens are switched only by push and pop, and the
// overlays (bottom menu, turn timer, tooltips, pointer) are kept consistent around each switch.
class GameStateManager : public Ostrel::Singleton<GameStateManager> {
public:
    void Push(IGameState* screen);
    void Pop(u8 count);
    IGameState* Top() const { return stack_.back(); }
    bool Empty() const { return stack_.empty(); }
    std::size_t Size() const { return stack_.size(); }
    // The screen at that place from the bottom (0).
    IGameState* At(std::size_t index) const { return stack_.at(index); }

    ~GameStateManager();

    // While set, a push leaves the turn timer paused (battle and options screens).
    u8 keepTimerPaused = 0;

private:
    static void BeginSwitch();

    std::deque<IGameState*> stack_;
};
