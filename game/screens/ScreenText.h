#pragma once
// A white text of the army screens on a GUI layer: font, scale, layout box (world units, before
// the scale), position and layout flags.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/Font.h"
#include "scene2d/String2D.h"

#include <string>

class Army;

struct ScreenTextSpec {
    Ostrel::RefPtr<Ostrel::Font> font;
    f32 scale = 1.0f;
    // The box as it measures after scaling.
    f32 boxWidth = 0.0f;
    f32 boxHeight = 0.0f;
    f32 x = 0.0f;
    f32 y = 0.0f;
    u32 layoutFlags = 0;
};

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddScreenText(u8 layer, const ScreenTextSpec& spec);
// Off the layer and released.
void RemoveScreenText(u8 layer, Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text);
// An empty text clears the string.
void SetScreenText(Ostrel::Graphics2D::String2D* text, const std::u16string& value);
// The same, leaving a text that already reads so untouched (no new layout).
void SetScreenTextOnce(Ostrel::Graphics2D::String2D* text, const std::u16string& value);
// A whole number in digits.
std::u16string NumberText(i32 value);
// The army's name (at most maxLength characters, without trailing spaces), then, when asked, a
// space and the word for what it is: button text 14 for a garrison, 35 for an army.
std::u16string ArmyTitleText(const Army& army, std::size_t maxLength, bool withWord);
// A new army's title: its ordinal among its nation's armies and the word for an army.
std::u16string NewArmyTitleText(u8 ordinal);
