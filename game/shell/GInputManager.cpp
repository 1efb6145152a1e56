/*
 * Turns engine input callbacks into state that callers poll, and draws the game's own cursor with
 * a tooltip beside it. After Init registers this object, key and button events set bits that pile
 * up until ResetFrame clears them, so polling belongs between the callbacks and that call. Pointer
 * moves store the world position, shift the cursor sprite and lay the tooltip out again. Layout
 * runs as PlaceLabel, KeepLabelOnScreen, then FitPlate, because the later steps measure the label
 * where the earlier ones left it. Sprite, plate and label share one scene, and the order of adding
 * them decides which is on top.
 */
#include "shell/GInputManager.h"

#include "core/CameraOrtho.h"
#include "core/Engine.h"
#include "input/InputManagerWin.h"
#include "platform/Cursor.h"
#include "platform/VirtualKeys.h"
#include "render/Appearance.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <algorithm>

using Ostrel::PointerState;
using Ostrel::Vector2;

namespace {
// The game's mapping, in the order it is built: raw key (virtual-key number, mouse button or wheel
// direction) to game input code.
struct KeyMapping {
    u32 rawKey;
    u8 code;
};
// Two raw keys may share a code: 'W' and the Up arrow both give Up, so pollers cannot tell them
// apart. Letters are written in upper case because Windows virtual-key numbers for letters equal
// the upper-case ASCII codes.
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
// TextInkArea multiplies by the label's scale, so the measured glyph area already includes this
// factor.
constexpr f32 LabelScale = 0.75f;
// The label sits 10 pixels right of the pointer and 15 pixels up.
constexpr i32 LabelOffsetX = 10;
// Used only while the label follows the pointer. On a view one unit high and 768 pixels tall, -15
// becomes about -0.0195; a tooltip with an explained area takes its height from that area instead.
constexpr i32 LabelOffsetY = -15;
// The plate reaches this far around the label's glyphs, and stands this far from what it explains.
constexpr i32 PlatePadding = 4;
// PlaceLabel adds this to the padding: 6 + 4 = 10 pixels between the area and the glyphs leave 6
// between the area and the plate.
constexpr i32 PlateGap = 6;
constexpr Ostrel::Colour PlateColour{18, 16, 24, 225};

// Pixels from the client centre, truncated toward zero, in world units.
Vector2 ToWorld(const PointerState& state)
{
    // The conversions yield lengths, and these serve as positions because the view is centred on
    // 0. With a 1024 x 768 screen and a view 1.333 wide, x = -200.7 becomes -200 pixels and then
    // about -0.26.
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
    // Must come before the members go: the input manager holds this object as a listener and the
    // address of mapping_.
    StopListening();
    DestroyOwnedSprite(&cursorSprite_);
}

void GInputManager::Init()
{
    BuildMapping();
    Listen();
    cursorScene_ = new Ostrel::Graphics2D::Scene2D();
    // Frees the sprite of an earlier Init, since cursorSprite_ is a plain owning pointer that the
    // next line overwrites.
    DestroyOwnedSprite(&cursorSprite_);
    cursorSprite_ = GAtlasManager::Instance()->MakeSprite(AtlasIds::Cursors, CursorFrames::Pointer, 0);
    cursorScene_->Add(cursorSprite_->Shape().Get());
    plate_ = new Ostrel::Graphics2D::Rectangle2D();
    Ostrel::RefPtr<Ostrel::Material> material(new Ostrel::Material());
    material->blend = 1;
    material->blendMode = 2;
    material->background = PlateColour;
    Ostrel::RefPtr<Ostrel::Appearance> appearance(new Ostrel::Appearance());
    appearance->material = material;
    plate_->SetAppearance(appearance);
    // FitPlate and CursorLabelPlate both treat the plate's position as its top-left corner.
    plate_->SetCorner(0.0f, 0.0f);
    plate_->SetVisible(false);
    cursorScene_->Add(plate_.Get());
    // Created after the plate, so a label that exists implies a plate that exists. FitPlate relies
    // on this and does not test either pointer.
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
    // A second call while registered does nothing, so the listeners are not added twice. Without
    // an input manager nothing is recorded, and a later call can still register.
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
    // The mapping is taken back only if it is still this one; a mapping installed by someone else
    // in the meantime stays.
    if (input->mapping == &mapping_)
        input->mapping = nullptr;
    listenedTo_ = nullptr;
}

void GInputManager::Shutdown()
{
    // Listening goes on until the destructor, so callbacks can still arrive after this. PlaceLabel
    // and KeepLabelOnScreen return early once label_ is null.
    DestroyOwnedSprite(&cursorSprite_);
    label_ = nullptr;
    plate_ = nullptr;
    cursorScene_ = nullptr;
}

void GInputManager::ResetFrame()
{
    // The callbacks only add bits, so without this a key pressed once would read as pressed for
    // good. A held key shows again only when OnKeyHeld reports it again. The pointer and press
    // positions are kept.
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
    // The shortcut for an unchanged frame applies only while a sprite exists; without one the
    // sprite is built whatever the frame.
    if (cursorSprite_) {
        if (frame == cursorFrame_)
            return;
        cursorFrame_ = frame;
        // The old quad leaves the scene before its sprite is destroyed, otherwise the scene would
        // go on drawing the previous cursor.
        cursorScene_->Remove(cursorSprite_->Shape().Get());
        DestroyOwnedSprite(&cursorSprite_);
    }
    cursorSprite_ = GAtlasManager::Instance()->MakeSprite(AtlasIds::Cursors, frame, 0);
    // A new sprite knows nothing of the pointer; without this it would stand elsewhere until the
    // next move.
    cursorSprite_->Shape()->SetPosition(pointerPosition);
    cursorScene_->Add(cursorSprite_->Shape().Get());
    // Added again so that the plate and the label stay above the new sprite.
    cursorScene_->Remove(plate_.Get());
    cursorScene_->Remove(label_.Get());
    cursorScene_->Add(plate_.Get());
    cursorScene_->Add(label_.Get());
}

void GInputManager::SetCursorLabel(const char16_t* text)
{
    if (!label_)
        return;
    // A label that stood by an area has to return to the pointer. One that already followed the
    // pointer keeps its place, and the new text is only fitted to the screen.
    const bool moved = explained_.has_value();
    explained_.reset();
    label_->SetText(text);
    if (moved)
        PlaceLabel();
    KeepLabelOnScreen();
}

void GInputManager::SetCursorLabel(const char16_t* text, const Area& explained)
{
    if (!label_)
        return;
    explained_ = explained;
    // Clears what an earlier SetCursorLabelAbove left behind, so that this tooltip starts under
    // its area.
    labelAbove_ = false;
    label_->SetText(text);
    PlaceLabel();
    KeepLabelOnScreen();
}

void GInputManager::SetCursorLabelAbove(const char16_t* text, const Area& explained)
{
    SetCursorLabel(text, explained);
    // Set after the call above, which resets it. The second PlaceLabel works from the area and the
    // pointer, so the first placement leaves no trace in the height.
    labelAbove_ = true;
    PlaceLabel();
    KeepLabelOnScreen();
}

GInputManager::Area GInputManager::CursorLabelPlate() const
{
    if (!plate_ || !plate_->IsVisible())
        return {};
    const Vector2 at = plate_->GetPosition();
    return {at.x, at.y, plate_->Width(), plate_->Height()};
}

void GInputManager::SetMaskBit(u16& mask, u8 code)
{
    // The mask has 16 bits, and larger codes are dropped. Enter, code 11, sets bit 11, which is
    // 2048.
    if (code < 16)
        mask = static_cast<u16>(mask | (1u << code));
}

void GInputManager::OnKey(u8 code, const PointerState* state, u8 primaryFlag, u8 secondaryFlag, u16* mask)
{
    // The state is read for the two mouse buttons only, so it must not be null for them. Flags are
    // combined rather than replaced: a press and a release of the primary button within one frame
    // give 1 | 4 = 5, and both can be polled.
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
    // With no mask given, the release of a keyboard key or wheel code leaves no trace; only button
    // releases are kept.
    OnKey(code, state, PrimaryReleasedFlag, SecondaryReleasedFlag, nullptr);
}

void GInputManager::OnPointerMoved(PointerState* state)
{
    // Hidden again on every move, because OnPointerLeft shows the system cursor and there is no
    // separate callback here for the pointer coming back.
    ShowSystemCursor(false);
    pointerPosition = ToWorld(*state);
    if (cursorSprite_)
        cursorSprite_->Shape()->SetPosition(pointerPosition);
    // Needs the new pointerPosition. Placing afresh also drops the shift KeepLabelOnScreen made
    // last time, so shifts do not add up.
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
    // The horizontal place follows the pointer in both modes; an explained area fixes only the
    // height.
    const f32 x = pointerPosition.x + layers->PixelsToWorldX(LabelOffsetX);
    if (!explained_) {
        label_->SetPosition(x, pointerPosition.y + layers->PixelsToWorldY(LabelOffsetY));
        return;
    }
    // Under the area: the plate's top edge one gap below it (KeepLabelOnScreen moves it over the
    // area where the screen ends first).
    const Area ink = LabelInk();
    const Vector2 at = label_->GetPosition();
    const f32 gap = layers->PixelsToWorldY(PlateGap + PlatePadding);
    const f32 top = labelAbove_ ? explained_->y - gap - ink.height : explained_->y + explained_->height + gap;
    // The glyphs need not begin at the label's own position, so their offset is subtracted to make
    // the ink, not the position, start at top. If the ink starts 0.01 below the position, the
    // label goes to top - 0.01. Without ink there is no offset to correct.
    label_->SetPosition(x, top - (ink.height > 0.0f ? ink.y - at.y : 0.0f));
}

GInputManager::Area TextInkArea(Ostrel::Graphics2D::String2D& text)
{
    // The mesh may still describe the previous text, so the layout is brought up to date before
    // its vertices are read.
    if (text.IsLayoutDirty())
        text.UpdateLayout();
    const u32 vertices = text.GlyphVertexCount();
    const f32* p = text.Mesh().Positions();
    if (vertices == 0 || !p)
        return {};
    // Seeding from the first vertex is why an empty mesh returns earlier. Each vertex takes three
    // floats, of which x and y are used.
    f32 left = p[0], right = p[0], top = p[1], bottom = p[1];
    for (u32 v = 1; v < vertices; ++v) {
        left = std::min(left, p[v * 3]);
        right = std::max(right, p[v * 3]);
        top = std::min(top, p[v * 3 + 1]);
        bottom = std::max(bottom, p[v * 3 + 1]);
    }
    const Vector2 at = text.GetPosition();
    const Vector2 scale = text.GetScale();
    // Vertices are local to the text, so scale comes first and position after. With left 2, right
    // 6, scale 0.75 and position 1, the area starts at 2.5 and is 3 wide.
    return {at.x + left * scale.x, at.y + top * scale.y, (right - left) * scale.x, (bottom - top) * scale.y};
}

GInputManager::Area GInputManager::LabelInk() { return TextInkArea(*label_); }

// The plate under the label's glyphs, with its padding; hidden while the label shows nothing.
void GInputManager::FitPlate()
{
    const Area ink = LabelInk();
    // Length alone is not enough: a text can have characters and still cover no area.
    const bool shown = label_->Length() > 0 && ink.width > 0.0f && ink.height > 0.0f;
    plate_->SetVisible(shown);
    if (!shown)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 padX = layers->PixelsToWorldX(PlatePadding);
    const f32 padY = layers->PixelsToWorldY(PlatePadding);
    plate_->SetSize(ink.width + 2.0f * padX, ink.height + 2.0f * padY);
    plate_->SetPosition(ink.x - padX, ink.y - padY);
}

// The label and its plate are kept whole on screen: pulled left from the right edge, pushed right
// from the left one, and kept between the top and bottom edges; a tooltip of an area that has no
// room under it goes over it.
void GInputManager::KeepLabelOnScreen()
{
    Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer;
    // Without a camera there are no edges to test against, and the plate stays as it was.
    if (!label_ || !renderer || !renderer->camera2D)
        return;
    const Area ink = LabelInk();
    if (ink.width > 0.0f && ink.height > 0.0f) {
        const GLayerManager* layers = GLayerManager::Instance();
        const f32 padX = layers->PixelsToWorldX(PlatePadding);
        const f32 padY = layers->PixelsToWorldY(PlatePadding);
        const Ostrel::CameraOrtho& view = *renderer->camera2D;
        f32 dx = 0.0f;
        f32 dy = 0.0f;
        if (ink.x + ink.width + padX > view.Right())
            dx = view.Right() - (ink.x + ink.width + padX);
        // Tested with dx included and assigned last, so the left edge wins for a plate wider than
        // the view and the start of the text stays readable.
        if (ink.x + dx - padX < view.Left())
            dx = view.Left() - (ink.x - padX);
        if (ink.y + ink.height + padY > view.Bottom()) {
            dy = view.Bottom() - (ink.y + ink.height + padY);
            // Puts the plate's bottom edge 6 pixels above the area. On a 768-pixel screen with the
            // view's bottom at 0.5, an area at y 0.40 and a plate ending at 0.528 give dy = 0.40 -
            // 0.008 - 0.528 = -0.136, so the plate ends at 0.392.
            if (explained_)
                dy = explained_->y - layers->PixelsToWorldY(PlateGap) - (ink.y + ink.height + padY);
        }
        // Comes last so that the top edge wins when the plate does not fit both ways.
        if (ink.y + dy - padY < view.Top())
            dy = view.Top() - (ink.y - padY);
        const Vector2 at = label_->GetPosition();
        label_->SetPosition(at.x + dx, at.y + dy);
    }
    // Measures again after the shift, so the plate lands under the label's final place; with no
    // ink it is hidden here.
    FitPlate();
}
