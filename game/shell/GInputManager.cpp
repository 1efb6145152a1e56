#include "shell/GInputManager.h"

#include "core/CameraOrtho.h"
#include "core/Engine.h"
#include "input/InputManagerWin.h"
#include "platform/Cursor.h"
#include "platform/VirtualKeys.h"
#include "render/Renderer.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

using Ostrel::PointerState;
using Ostrel::Vector2;

namespace {
// The game's mapping, in the order it is built: raw key (virtual-key number, mouse button or wheel
// direction) to game input code.
struct KeyMapping {
    u32 rawKey;
    u8 code;
};
constexpr KeyMapping GameKeys[] = {
    {'W', InputCode::Up},
    {'S', InputCode::Down},
    {'A', InputCode::Left},
    {'D', InputCode::Right},
    {Ostrel::VirtualKey::Up, InputCode::Up},
    {Ostrel::VirtualKey::Down, InputCode::Down},
    {Ostrel::VirtualKey::Left, InputCode::Left},
    {Ostrel::VirtualKey::Right, InputCode::Right},
    {Ostrel::VirtualKey::Home, InputCode::Home},
    {Ostrel::VirtualKey::End, InputCode::End},
    {Ostrel::VirtualKey::Prior, InputCode::PageUp},
    {Ostrel::VirtualKey::Next, InputCode::PageDown},
    {Ostrel::InputManagerWin::WheelUpKey, InputCode::WheelUp},
    {Ostrel::InputManagerWin::WheelDownKey, InputCode::WheelDown},
    {Ostrel::VirtualKey::Return, InputCode::Enter},
    {Ostrel::VirtualKey::Escape, InputCode::Escape},
    {Ostrel::InputManagerWin::FirstButtonKey, InputCode::Primary},
    {Ostrel::InputManagerWin::FirstButtonKey + 1, InputCode::Secondary},
};
// Key codes listened to, in registration order.
constexpr u8 ListenedCodes[] = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, InputCode::Primary, InputCode::Secondary};
constexpr f32 LabelScale = 0.75f;
// The label sits 10 pixels right of the pointer and 15 pixels up.
constexpr i32 LabelOffsetX = 10;
constexpr i32 LabelOffsetY = -15;

// Pixels from the client centre, truncated toward zero, in world units.
Vector2 ToWorld(const PointerState& state)
{
    const GLayerManager* layers = GLayerManager::Instance();
    return {layers->PixelsToWorldX(static_cast<i32>(state.x)), layers->PixelsToWorldY(static_cast<i32>(state.y))};
}

void ShowSystemCursor(bool visible)
{
    Ostrel::Cursor::Instance()->SetVisible(visible);
}
} // namespace

GInputManager::~GInputManager()
{
    StopListening();
    DestroyOwnedSprite(&cursorSprite_);
}

void GInputManager::Init()
{
    BuildMapping();
    Listen();
    cursorScene_ = new Ostrel::Graphics2D::Scene2D();
    DestroyOwnedSprite(&cursorSprite_);
    cursorSprite_ = GAtlasManager::Instance()->MakeSprite(AtlasIds::Cursors, CursorFrames::Pointer, 0);
    cursorScene_->Add(cursorSprite_->Shape().Get());
    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetFont(GLayerManager::Instance()->SecondFont());
    label_->SetColour({255, 255, 255, 255});
    label_->SetText(u" ");
    label_->SetScale(LabelScale, LabelScale);
    label_->SetOrigin(0.0f, 0.0f);
    cursorScene_->Add(label_.Get());
}

void GInputManager::BuildMapping()
{
    for (const KeyMapping& key : GameKeys)
        mapping_.MapKey(key.rawKey, key.code);
}

void GInputManager::Listen()
{
    Ostrel::InputManager* input = Ostrel::Engine::Instance().inputManager;
    if (!input || listenedTo_)
        return;
    input->mapping = &mapping_;
    for (u8 code : ListenedCodes)
        input->AddKeyListener(0, code, this);
    input->AddPointerListener(0, this);
    listenedTo_ = input;
}

void GInputManager::StopListening()
{
    // Only while the engine still has the input manager this object registered with.
    Ostrel::InputManager* input = Ostrel::Engine::Instance().inputManager;
    if (!listenedTo_ || input != listenedTo_)
        return;
    for (u8 code : ListenedCodes)
        input->RemoveKeyListener(0, code, this);
    input->RemovePointerListener(0, this);
    if (input->mapping == &mapping_)
        input->mapping = nullptr;
    listenedTo_ = nullptr;
}

void GInputManager::Shutdown()
{
    DestroyOwnedSprite(&cursorSprite_);
    label_ = nullptr;
    cursorScene_ = nullptr;
}

void GInputManager::ResetFrame()
{
    pressed_ = 0;
    held_ = 0;
    buttons_ = 0;
}

void GInputManager::QueueCursor() const
{
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer; renderer && cursorScene_)
        renderer->Queue2D(cursorScene_.Get());
}

void GInputManager::SetCursor(u8 frame)
{
    // Before Init (and after Shutdown) there is nothing to show: only the choice is kept.
    if (!cursorScene_) {
        cursorFrame_ = frame;
        return;
    }
    if (cursorSprite_) {
        if (frame == cursorFrame_)
            return;
        cursorFrame_ = frame;
        cursorScene_->Remove(cursorSprite_->Shape().Get());
        DestroyOwnedSprite(&cursorSprite_);
    }
    cursorSprite_ = GAtlasManager::Instance()->MakeSprite(AtlasIds::Cursors, frame, 0);
    cursorSprite_->Shape()->SetPosition(pointerPosition);
    cursorScene_->Add(cursorSprite_->Shape().Get());
    // Added again so that the label stays above the new sprite.
    cursorScene_->Remove(label_.Get());
    cursorScene_->Add(label_.Get());
}

void GInputManager::SetCursorLabel(const char16_t* text)
{
    if (!label_)
        return;
    label_->SetText(text);
    KeepLabelOnScreen();
}

void GInputManager::SetMaskBit(u16& mask, u8 code)
{
    if (code < 16)
        mask = static_cast<u16>(mask | (1u << code));
}

void GInputManager::OnKey(u8 code, const PointerState* state, u8 primaryFlag, u8 secondaryFlag, u16* mask)
{
    if (code == InputCode::Primary || code == InputCode::Secondary) {
        buttons_ |= code == InputCode::Primary ? primaryFlag : secondaryFlag;
        pressPosition = ToWorld(*state);
    } else if (mask) {
        SetMaskBit(*mask, code);
    }
}

void GInputManager::OnKeyPressed(u8 code, PointerState* state)
{
    OnKey(code, state, PrimaryPressedFlag, SecondaryPressedFlag, &pressed_);
}

void GInputManager::OnKeyHeld(u8 code, PointerState* state)
{
    OnKey(code, state, PrimaryHeldFlag, SecondaryHeldFlag, &held_);
}

void GInputManager::OnKeyReleased(u8 code, PointerState* state)
{
    OnKey(code, state, PrimaryReleasedFlag, SecondaryReleasedFlag, nullptr);
}

void GInputManager::OnPointerMoved(PointerState* state)
{
    ShowSystemCursor(false);
    pointerPosition = ToWorld(*state);
    if (cursorSprite_)
        cursorSprite_->Shape()->SetPosition(pointerPosition);
    PlaceLabel();
    KeepLabelOnScreen();
}

void GInputManager::OnPointerLeft()
{
    ShowSystemCursor(true);
}

void GInputManager::PlaceLabel()
{
    if (!label_)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    label_->SetPosition(pointerPosition.x + layers->PixelsToWorldX(LabelOffsetX),
                        pointerPosition.y + layers->PixelsToWorldY(LabelOffsetY));
}

// A label that would run off the right edge is pulled left until its scaled width ends at the
// edge; one that would start above the top edge is pushed down to it. Left and bottom edges are
// left alone.
void GInputManager::KeepLabelOnScreen()
{
    Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer;
    if (!label_ || !renderer || !renderer->camera2D)
        return;
    if (label_->IsLayoutDirty())
        label_->UpdateLayout();
    const f32 width = label_->TextWidth() * LabelScale;
    Vector2 at = label_->GetPosition();
    const Ostrel::CameraOrtho& view = *renderer->camera2D;
    if (at.x + width > view.Right())
        at.x = view.Right() - width;
    if (at.y < view.Top())
        at.y = view.Top();
    label_->SetPosition(at);
}
