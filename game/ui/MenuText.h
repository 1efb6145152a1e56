#pragma once
// Free texts of the menu pages (titles, rolling lines): a String2D in the main font laid out in a
// box, ready to be added to a GUI layer.
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "scene2d/String2D.h"

struct MenuTextBox {
    f32 x;
    f32 y;
    f32 width;
    f32 height;
};

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> MakeMenuText(const char16_t* text, const MenuTextBox& box, u32 layoutFlags,
                                                          Ostrel::Colour colour);
