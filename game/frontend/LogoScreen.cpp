/*
 * Plays a row of logo pictures as a small state machine that Update advances once per call.
 * Activate builds one transparent sprite per picture and puts the current one into a private
 * scene, which Draw queues on the cleared renderer. Step adds up the time and works out the alpha,
 * and Update writes that alpha into the current sprite's material. A key press only changes the
 * state, so the swap to the next logo, or the push of the main menu, happens in the following
 * Step.
 */
#include "frontend/LogoScreen.h"

#include "render/AssetLoader.h"
#include "campaign/SaveGameManager.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "frontend/MainMenuScreen.h"
#include "render/BitmapTextureData.h"
#include "render/Renderer.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/Sprite.h"
#include "ui/BottomMenu.h"

const LogoScreen::LogoPicture LogoScreen::Logos[LogoScreen::LogoCount] = {
    {"logo_quorvane.tex", 128, 256},
    {"logo_veltrum.tex", 128, 128},
    {"logo_kestrow.tex", 256, 128},
};

namespace {
constexpr f32 FadeSeconds = 1.0f;
constexpr f32 HoldSeconds = 2.0f;
constexpr f32 PauseSeconds = 1.0f;

void SetAlpha(Sprite* sprite, u8 alpha)
{
    // Without a material there is nothing to fade, and the call does nothing.
    if (Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
        material->background = {255, 255, 255, alpha};
}
} // namespace

LogoScreen::LogoScreen(Ostrel::IGame* game) : game_(game) {}

LogoScreen::~LogoScreen()
{
    for (Sprite* sprite : logos_)
        delete sprite;
}

void LogoScreen::Load()
{
    scene_ = new Ostrel::Graphics2D::Scene2D();
}

void LogoScreen::Unload()
{
    scene_ = nullptr;
}

void LogoScreen::Activate()
{
    const GLayerManager* layers = GLayerManager::Instance();
    for (const LogoPicture& logo : Logos) {
        Ostrel::RefPtr<Ostrel::ITexture> texture =
            Ostrel::AssetLoader::Instance()->Load<Ostrel::BitmapTextureData>(logo.texture);
        logos_.push_back(new Sprite(texture, 0.0f, 0.0f, 1.0f, 1.0f, layers->PixelsToWorldX(logo.width),
                                    layers->PixelsToWorldY(logo.height)));
    }
    for (Sprite* sprite : logos_) {
        Ostrel::Graphics2D::Rectangle2D& shape = *sprite->Shape();
        // With the corner at minus half the size and the position at the origin, the picture's
        // middle lies on the origin: a shape 4 units wide runs from -2 to 2.
        shape.SetCorner(-0.5f * shape.Width(), -0.5f * shape.Height());
        shape.SetPosition(0.0f, 0.0f);
        if (Ostrel::RefPtr<Ostrel::TextureMaterial> texture = sprite->GetTextureMaterial())
            texture->envMode = 1; // modulate: the material alpha fades the picture
        if (Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
            material->blend = 1;
        // Each logo starts fully transparent, so one that Advance has just added stays unseen
        // until its own fade-in writes an alpha.
        SetAlpha(sprite, 0);
    }
    // current_ is changed only by Advance, so a second activation goes on with the logo that was
    // reached, not with the first.
    if (scene_ && current_ < logos_.size())
        ShowLogo(current_, true);
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void LogoScreen::Deactivate()
{
    for (Sprite* sprite : logos_)
        delete sprite;
    logos_.clear();
}

bool LogoScreen::HandleInput()
{
    if (!GInputManager::Instance()->AnyKeyPressed())
        return false;
    // elapsed_ needs no reset here, because the Next step clears it before it moves on.
    state_ = Next;
    return true;
}

void LogoScreen::Draw()
{
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer) {
        renderer->Clear();
        if (scene_)
            renderer->Queue2D(scene_.Get());
    }
}

void LogoScreen::Update()
{
    // While a save is being worked on, Step isn't called and no time is added, so the logo stands
    // still and loses none of its display time.
    if (SaveGameManager::Exists() && SaveGameManager::Instance()->IsBusy())
        return;
    const f32 alpha = Step();
    // The state is tested after Step may have changed it. Only a frame that ends in a fade writes
    // the alpha: 0.5 s into FadeIn gives 0.5 and so 127, and the frame on which Hold turns into
    // FadeOut writes 1.0 as 255.
    if ((state_ == FadeIn || state_ == FadeOut) && current_ < logos_.size())
        SetAlpha(logos_[current_], static_cast<u8>(alpha * 255.0f));
}

f32 LogoScreen::Step()
{
    // The delta is scaled by 0.001 to match the limits in seconds: a delta of 16 adds 0.016.
    // Without a timer the states that wait for time don't end by themselves.
    if (const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer)
        elapsed_ += timer->GetDelta() * 0.001f;
    f32 alpha = 0.0f;
    switch (state_) {
    case Start:
        if (BottomMenu::Exists())
            BottomMenu::Instance()->Hide();
        elapsed_ = 0.0f;
        state_ = FadeIn;
        break;
    case FadeIn:
        if (elapsed_ > FadeSeconds) {
            elapsed_ = 0.0f;
            state_ = Hold;
        } else {
            // The fade lasts exactly one second, so the elapsed time serves as the alpha without a
            // division; another FadeSeconds would need one here and in FadeOut.
            alpha = elapsed_;
        }
        break;
    case Hold:
        if (elapsed_ > HoldSeconds) {
            elapsed_ = 0.0f;
            state_ = FadeOut;
        }
        alpha = 1.0f;
        break;
    case FadeOut:
        if (elapsed_ > FadeSeconds) {
            elapsed_ = 0.0f;
            state_ = Pause;
        } else {
            alpha = 1.0f - elapsed_;
        }
        break;
    case Pause:
        if (elapsed_ > PauseSeconds) {
            elapsed_ = 0.0f;
            state_ = Next;
        }
        break;
    case Next:
        elapsed_ = 0.0f;
        Advance();
        break;
    default:
        break;
    }
    return alpha;
}

void LogoScreen::Advance()
{
    // With three logos, indices 0 and 1 move on to the next, while index 2 fails the test (2 + 1 <
    // 3) and leads to the menu.
    if (current_ + 1 < LogoCount) {
        ShowLogo(current_, false);
        ++current_;
        ShowLogo(current_, true);
        state_ = Start;
        return;
    }
    // Done has no case in Step, so later updates change nothing and push no second menu.
    state_ = Done;
    auto* menu = new MainMenuScreen();
    menu->game = game_;
    GameStateManager::Instance()->Push(menu);
}

void LogoScreen::ShowLogo(u32 index, bool on)
{
    if (!scene_ || index >= logos_.size())
        return;
    Ostrel::Graphics2D::Rectangle2D* shape = logos_[index]->Shape().Get();
    if (on)
        scene_->Add(shape);
    else
        scene_->Remove(shape);
}
