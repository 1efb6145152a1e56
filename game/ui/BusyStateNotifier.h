#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// The "Loading..." and computer-turn notices. States 1, 2 and 4 block input to the screens.
class BusyStateNotifier : public Ostrel::Singleton<BusyStateNotifier> {
public:
    enum State : u8 { Hidden = 0, Loading = 1, Dimmed = 2, Fading = 3, ComputerTurn = 4 };

    virtual ~BusyStateNotifier() = default;
    void Init() {}
    void Update() {}
    void Draw() {}
    void Shutdown() {}

    u8 GetState() const { return state_; }
    void SetState(u8 state) { state_ = state; }
    // True while the notice lets input through to menus and screens.
    bool LetsInputThrough() const { return state_ == Hidden || state_ == Fading; }

private:
    u8 state_ = Hidden;
};
