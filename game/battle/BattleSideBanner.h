#pragma once
// A side's banner at an upper corner of the battle view: a plate with the nation's name and the
// button that cycles through that side's units. The left banner is the mirror of the right one.
#include "core/RefPtr.h"
#include "core/Types.h"

namespace Ostrel::Graphics2D {
class String2D;
}

class Sprite;

class BattleSideBanner {
public:
    static constexpr u8 NoNation = 55;

    explicit BattleSideBanner(u8 isLeft) : isLeft_(isLeft) {}
    ~BattleSideBanner();
    BattleSideBanner(const BattleSideBanner&) = delete;
    BattleSideBanner& operator=(const BattleSideBanner&) = delete;

    void SetNation(u8 nation) { nation_ = nation; }
    void Build(u8 layer);
    void Release();
    // The name, or while on, the name saying that this side deploys (a hot-seat battle). Nothing
    // before Build.
    void SetDeploying(bool on);
    // On the button, edges included; false before Build.
    bool HitTest(f32 x, f32 y) const;

    Sprite* Plate() const { return plate_; }
    Sprite* Button() const { return button_; }
    Ostrel::Graphics2D::String2D* Name() const { return name_.Get(); }

private:
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    u8 layer_ = 0;
    u8 isLeft_;
    u8 nation_ = NoNation;
    Sprite* plate_ = nullptr;
    Sprite* button_ = nullptr;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> name_;
};
