/*
 * Runs the busy notice as a small state machine over one scene that is kept between notices. Show
 * and ShowDimmed both go through Begin, which refuses while a notice is up, then build a
 * background and add background, text and icon to the scene. Update and Draw act in the states
 * Drawn accepts. Hide tears the notice down, except during a suspension, when it just changes the
 * state so that Resume can restore the same sprites.
 */
#include "ui/BusyStateNotifier.h"

#include "core/WideFormat.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/QueueScene.h"
#include "ui/UiFeedback.h"

using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 BusyIconFrame = 16;
constexpr u8 SplashBackground = 7;
constexpr u8 NoVariant = 255;
constexpr u32 RightBottom = 32 + 256;
// A full turn takes about 1257 ms (6.283 / 0.005).
constexpr f32 RadiansPerMillisecond = 0.005f;
constexpr f32 DegreesPerRadian = 57.29578f;
} // namespace

// Counts up as turns run out: with 4 living computers, turnsLeft 4 gives 1/4 and turnsLeft 1 gives
// 4/4.
std::u16string FormatAIProgress(u32 livingComputers, u32 turnsLeft)
{
    char16_t buffer[50];
    Ostrel::FormatWideString(buffer, 50, u"Processing AI (%d/%d)...",
                             static_cast<int>(livingComputers - turnsLeft + 1), static_cast<int>(livingComputers));
    return buffer;
}

void BusyStateNotifier::Init()
{
    GLayerManager* layers = GLayerManager::Instance();
    scene_ = new Scene2D();
    text_ = new String2D();
    text_->SetPosition(layers->ViewLeft(), layers->ViewTopEdge());
    text_->SetFont(layers->MainFont());
    text_->SetColour({255, 255, 255, 255});
    // The box ends 100 design units short of the right and bottom edges, which keeps the text left
    // of the icon that PlaceIcon starts 90 from the right.
    text_->SetBox(layers->ViewWidth() - DesignX(100), layers->ViewHeight() - DesignY(100));
    text_->SetLayoutFlags(RightBottom);
}

// Each pointer is nulled, so the destructor can call this again after an explicit Shutdown without
// deleting twice.
void BusyStateNotifier::Shutdown()
{
    text_ = nullptr;
    delete background_;
    background_ = nullptr;
    delete icon_;
    icon_ = nullptr;
    scene_ = nullptr;
}

bool BusyStateNotifier::Begin(BusyState state, const char16_t* text, Sprite* icon)
{
    if (state_ != BusyHidden && state_ != BusyHiddenWhileSuspended) {
        delete icon;
        return false;
    }
    if (!scene_)
        Init();
    // A notice left in the scene by a suspension that never resumed makes way for the new one.
    TakeNoticeOffScene();
    state_ = state;
    text_->SetText(text);
    // Stored after the old notice is gone, since TakeNoticeOffScene deletes whatever icon_ holds.
    icon_ = icon;
    return true;
}

void BusyStateNotifier::PlaceIcon()
{
    if (!icon_)
        return;
    GLayerManager* layers = GLayerManager::Instance();
    auto& quad = *icon_->Shape();
    const f32 width = quad.Width();
    const f32 height = quad.Height();
    // Centres the quad on its position so that it spins about its middle; the half width added
    // below then puts its left edge 90 design units from the right.
    quad.SetCorner(-width / 2.0f, -height / 2.0f);
    quad.SetPosition(layers->ViewRight() - DesignX(90) + width / 2.0f, layers->ViewBottomEdge() - DesignY(60));
}

void BusyStateNotifier::Show(const char16_t* text, Sprite* icon)
{
    if (!Begin(BusyShown, text, icon))
        return;
    GLayerManager* layers = GLayerManager::Instance();
    background_ = GAtlasManager::Instance()->LoadBackground(SplashBackground, NoVariant);
    background_->SetPosition(layers->ViewLeft(), layers->ViewTopEdge());
    background_->AddToScene(scene_);
    PlaceIcon();
    if (icon_)
        scene_->Add(icon_->Shape().Get());
    scene_->Add(text_.Get());
}

void BusyStateNotifier::ShowDimmed(const char16_t* text, Sprite* icon)
{
    if (!Begin(BusyShownDimmed, text, icon))
        return;
    GLayerManager* layers = GLayerManager::Instance();
    background_ = new SpriteGroup(layers->ViewLeft(), layers->ViewTopEdge());
    auto* veil = new Sprite(0.0f, 0.0f, layers->ViewWidth(), layers->ViewHeight());
    veil->GetMaterial()->blend = 1;
    veil->GetMaterial()->blendMode = 2;
    veil->GetMaterial()->background = {100, 100, 100, 150};
    background_->AddBelow(veil);
    // Hide takes two sprites off the scene; the second lies just below the visible area.
    background_->AddBelow(new Sprite(0.0f, 0.0f, 1.0f, 1.0f));
    background_->AddToScene(scene_);
    scene_->Add(text_.Get());
    PlaceIcon();
    if (icon_)
        scene_->Add(icon_->Shape().Get());
}

void BusyStateNotifier::ShowAIProgress(u32 livingComputers, u32 turnsLeft)
{
    const std::u16string text = FormatAIProgress(livingComputers, turnsLeft);
    ShowDimmed(text.c_str(), GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, BusyIconFrame, 0));
    aiProgress_ = 1;
}

void BusyStateNotifier::UpdateAIProgress(u32 livingComputers, u32 turnsLeft)
{
    if (!text_)
        return;
    text_->SetText(FormatAIProgress(livingComputers, turnsLeft).c_str());
}

void BusyStateNotifier::Hide()
{
    if (state_ == BusyHiddenWhileSuspended || state_ == BusySuspended) {
        // Icon and background stay in the scene and savedState_ is left alone, ready for Resume.
        state_ = BusyHiddenWhileSuspended;
        return;
    }
    state_ = BusyHidden;
    aiProgress_ = 0;
    TakeNoticeOffScene();
}

void BusyStateNotifier::TakeNoticeOffScene()
{
    if (!scene_)
        return;
    // The text object itself is kept for the next notice.
    scene_->Remove(text_.Get());
    if (icon_) {
        scene_->Remove(icon_->Shape().Get());
        delete icon_;
        icon_ = nullptr;
    }
    if (background_) {
        // The quads leave the scene before the group deletes their sprites. SpriteAt returns null
        // past the end, so a background of one sprite works too.
        for (u8 i = 0; i < 2; ++i)
            if (Sprite* sprite = background_->SpriteAt(i))
                scene_->Remove(sprite->Shape().Get());
        delete background_;
        background_ = nullptr;
    }
}

void BusyStateNotifier::Suspend()
{
    savedState_ = state_;
    state_ = BusySuspended;
}

// Brings back a notice that was hidden during its suspension: ShowDimmed (state 2), Suspend (4,
// saving 2), Hide (3), Resume (2 again). From BusySuspended itself it does nothing.
void BusyStateNotifier::Resume()
{
    if (state_ != BusyHiddenWhileSuspended)
        return;
    state_ = savedState_;
    savedState_ = BusyHidden;
}

bool BusyStateNotifier::Drawn() const
{
    // A suspended notice is still drawn until Hide is called.
    return state_ == BusyShown || state_ == BusyShownDimmed || state_ == BusySuspended;
}

void BusyStateNotifier::Update()
{
    if (!Drawn() || !icon_)
        return;
    iconAngle_ += RadiansPerMillisecond * UiFeedback::FrameDelta();
    icon_->Shape()->SetRotation(iconAngle_ * DegreesPerRadian);
}

void BusyStateNotifier::Draw()
{
    if (Drawn() && scene_)
        QueueScene(scene_);
}
