#pragma once
// The full-screen notice shown while the game is busy ("Loading...", the computer-turn
// progress): a background (the splash picture or a grey veil), a spinning icon near the
// bottom-right corner and a text. While it is up, input reaches neither menus nor screens. It can
// be suspended while a battle interrupts a computer turn and brought back unchanged afterwards.
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "scene2d/Scene2D.h"
#include "scene2d/String2D.h"

#include <string>

class Sprite;
class SpriteGroup;

enum BusyState : u32 {
    BusyHidden = 0,
    BusyShown = 1,
    BusyShownDimmed = 2,
    BusyHiddenWhileSuspended = 3,
    BusySuspended = 4,
};

class BusyStateNotifier : public Ostrel::Singleton<BusyStateNotifier> {
public:
    BusyStateNotifier() = default;
    virtual ~BusyStateNotifier() { Shutdown(); }
    BusyStateNotifier(const BusyStateNotifier&) = delete;
    BusyStateNotifier& operator=(const BusyStateNotifier&) = delete;

    // Game start-up: the scene and the text, laid out at the bottom right.
    void Init();
    // Game shutdown, before the singleton is deleted.
    void Shutdown();

    // Show the notice over the splash picture, or dimmed over a grey veil. Both take the icon
    // (may be null) in every case; while a notice is up they only delete it.
    void Show(const char16_t* text, Sprite* icon);
    void ShowDimmed(const char16_t* text, Sprite* icon);
    // The computer-turn progress "Processing AI (n/count)...", for the living computer players
    // (count) of whom turnsLeft, the one starting included, still play in this round.
    void ShowAIProgress(u32 livingComputers, u32 turnsLeft);
    void UpdateAIProgress(u32 livingComputers, u32 turnsLeft);
    bool IsShowingAIProgress() const { return aiProgress_ != 0; }

    void Hide();
    void Suspend();
    void Resume();
    bool IsHiddenWhileSuspended() const { return state_ == BusyHiddenWhileSuspended; }

    // Turns the icon while the notice is drawn.
    void Update();
    void Draw();

    BusyState GetState() const { return state_; }
    // True while the notice lets input through to menus and screens.
    bool LetsInputThrough() const { return state_ == BusyHidden || state_ == BusyHiddenWhileSuspended; }

    // For tests and the drawing checks.
    f32 IconAngle() const { return iconAngle_; }
    Sprite* Icon() const { return icon_; }
    SpriteGroup* Background() const { return background_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Text() const { return text_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& Scene() const { return scene_; }

private:
    bool Drawn() const;
    // The common part of Show and ShowDimmed; false when a notice is already up.
    bool Begin(BusyState state, const char16_t* text, Sprite* icon);
    void PlaceIcon();
    // Takes text, icon and background off the scene and deletes icon and background.
    void TakeNoticeOffScene();

    BusyState state_ = BusyHidden;
    BusyState savedState_ = BusyHidden;
    f32 iconAngle_ = 0.0f;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    Sprite* icon_ = nullptr;
    SpriteGroup* background_ = nullptr;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> text_;
    u8 aiProgress_ = 0;
};

// "Processing AI (%d/%d)..." for the player who has turnsLeft turns left (its own included) out of
// livingComputers.
std::u16string FormatAIProgress(u32 livingComputers, u32 turnsLeft);
