/*
 * Keeps a value between two limits and shows it as the position of a knob along a track. Presses,
 * keys and the setters store value_ first and then call PlaceKnob, which moves knob and focus
 * frame together. AttachToLayer must supply the sprites before that has anything to move. Keys
 * also run the callback, whereas OnPress and the setters only change the value.
 */
#include "ui/MenuSoundSlider.h"

#include "ui/MenuSprites.h"

MenuSoundSlider::MenuSoundSlider(f32 markX, f32 markY, f32 trackX, f32 trackY, f32 trackWidth, f32 trackHeight,
                                 f32 min, f32 max, f32 step, f32 value, UiCallback callback)
    : markX_(markX)
    , markY_(markY)
    , trackX_(trackX)
    , trackY_(trackY)
    , trackWidth_(trackWidth)
    , trackHeight_(trackHeight)
    , callback_(std::move(callback))
    , min_(min)
    , max_(max)
    , step_(step)
    , value_(value)
{
}

MenuSoundSlider::~MenuSoundSlider() = default;

// How far the knob can move: a track 215 units wide, with 15 design pixels equal to 15 units,
// leaves 200.
f32 MenuSoundSlider::Travel() const { return trackWidth_ - MenuSprites::Dx(15); }

void MenuSoundSlider::AttachToLayer(u8 layer, Sprite* mark, Sprite* knob, Sprite* focus)
{
    markSprite_ = mark;
    knobSprite_ = knob;
    focusSprite_ = focus;
    MenuSprites::Move(markSprite_, markX_, markY_);
    MenuSprites::SetVisible(markSprite_, focused_ != 0);
    MenuSprites::Move(knobSprite_, trackX_, trackY_);
    MenuSprites::Move(focusSprite_, trackX_, trackY_);
    MenuSprites::SetUpFocusFrame(focusSprite_);
    MenuSprites::SetVisible(focusSprite_, focused_ != 0);
    MenuSprites::AddToLayer(layer, markSprite_);
    MenuSprites::AddToLayer(layer, knobSprite_);
    MenuSprites::AddToLayer(layer, focusSprite_);
    // Replaces the start positions given above with the one that belongs to the current value.
    PlaceKnob();
}

void MenuSoundSlider::ReleaseGraphics()
{
    MenuSprites::Delete(markSprite_);
    MenuSprites::Delete(knobSprite_);
    MenuSprites::Delete(focusSprite_);
}

void MenuSoundSlider::SetVisible(u8 on)
{
    MenuSprites::SetVisible(markSprite_, on != 0);
    MenuSprites::SetVisible(knobSprite_, on != 0);
    MenuSprites::SetVisible(focusSprite_, on != 0);
}

// The value is stored as given, without the clamping of SetValue, so the caller should pass one
// inside the new limits.
void MenuSoundSlider::SetRange(f32 min, f32 max, f32 value)
{
    min_ = min;
    max_ = max;
    value_ = value;
    PlaceKnob();
}

void MenuSoundSlider::SetValue(f32 v)
{
    value_ = v > max_ ? max_ : (v < min_ ? min_ : v);
    PlaceKnob();
}

void MenuSoundSlider::PlaceKnob()
{
    // An empty range (max = min) has one place: the start of the track.
    const f32 range = max_ - min_;
    // For limits 0 and 100 and a travel of 200, the value 25 puts the knob 50 units along.
    const f32 k = range != 0.0f ? Travel() * value_ / range : 0.0f;
    const f32 y = trackY_ - MenuSprites::Dy(7);
    MenuSprites::Move(knobSprite_, trackX_ + k, y);
    MenuSprites::Move(focusSprite_, trackX_ + k, y);
}

void MenuSoundSlider::SetFocused(u8 on)
{
    focused_ = on;
    MenuSprites::SetVisible(markSprite_, on != 0);
    MenuSprites::SetVisible(focusSprite_, on != 0);
}

void MenuSoundSlider::Activate()
{
    if (callback_)
        callback_();
}

u8 MenuSoundSlider::Contains(f32 x, f32 y)
{
    return trackX_ <= x && x <= trackX_ + trackWidth_ && trackY_ <= y && y <= trackY_ + trackHeight_;
}

void MenuSoundSlider::OnPress(f32 x, f32, u8)
{
    const f32 travel = Travel();
    f32 value = min_;
    // A track no wider than the inset has no travel to divide by, so the value stays at the
    // minimum.
    if (travel > 0.0f) {
        f32 t = (x - trackX_) - MenuSprites::Dx(15);
        // Presses beyond either end count as the end itself. With a travel of 200, an inset of 15
        // and limits 0 and 100, a press 115 units into the track gives t = 100 and the value 50.
        t = t > travel ? travel : (t < 0.0f ? 0.0f : t);
        value = (max_ - min_) * t / travel;
    }
    value_ = value < min_ ? min_ : (value > max_ ? max_ : value);
    PlaceKnob();
}

void MenuSoundSlider::OnKey(u32 code)
{
    if (code == 1 || code == 2) {
        if (code == 1) {
            // A step past the limit stops on it: 95 plus 10 with a maximum of 100 becomes 100. The
            // callback runs even when the value was already at its limit.
            value_ = static_cast<f32>(value_ + step_);
            if (max_ < value_)
                value_ = max_;
        } else {
            value_ = static_cast<f32>(value_ - step_);
            if (min_ > value_)
                value_ = min_;
        }
        PlaceKnob();
        Activate();
    } else if (code == 4) {
        RequestNextControl();
    } else if (code == 3) {
        RequestPreviousControl();
    }
}
