#pragma once
// The first screen of the game: three logo pictures, one after the other, in the centre of a
// cleared screen. Each fades in for a second, holds for two, fades out for one and is followed by a
// second of pause; any game key skips the current logo. After the last logo the main menu is pushed
// on top, and this screen stays below it.
#include "core/RefPtr.h"
#include "scene2d/Scene2D.h"
#include "ui/IGameState.h"

#include <vector>

namespace Ostrel {
class IGame;
}

class Sprite;

class LogoScreen : public IGameState {
public:
    enum State : u32 {
        Start = 0,
        FadeIn = 1,
        Hold = 2,
        FadeOut = 3,
        Pause = 4,
        Next = 5,
        Done = 6,
    };

    struct LogoPicture {
        const char* texture;
        i32 width;  // screen pixels
        i32 height; // screen pixels
    };
    static constexpr u32 LogoCount = 3;
    static const LogoPicture Logos[LogoCount];

    explicit LogoScreen(Ostrel::IGame* game);
    ~LogoScreen() override;
    LogoScreen(const LogoScreen&) = delete;
    LogoScreen& operator=(const LogoScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    // A game key that went down this frame skips the current logo.
    bool HandleInput() override;
    void Draw() override;
    void Update() override;

    u32 GetState() const { return state_; }
    u32 Current() const { return current_; }
    f32 Elapsed() const { return elapsed_; }
    const std::vector<Sprite*>& LogoSprites() const { return logos_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& Scene() const { return scene_; }

private:
    // The alpha of this frame's step of the state machine (0..1).
    f32 Step();
    // The next logo, or the main menu after the last one.
    void Advance();
    void ShowLogo(u32 index, bool on);

    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    f32 elapsed_ = 0.0f;
    std::vector<Sprite*> logos_;
    u32 state_ = Start;
    u32 current_ = 0;
    Ostrel::IGame* game_;
};
