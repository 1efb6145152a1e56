/*
 * Builds a text shape from the box, flags and colour given and returns a counted reference; adding
 * it to a layer is left to the caller.
 */
#include "ui/MenuText.h"

#include "shell/GLayerManager.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

RefPtr<String2D> MakeMenuText(const char16_t* text, const MenuTextBox& box, u32 layoutFlags, Ostrel::Colour colour)
{
    RefPtr<String2D> shape(new String2D());
    shape->SetPosition(box.x, box.y);
    shape->SetFont(GLayerManager::Instance()->MainFont());
    shape->SetColour(colour);
    shape->SetText(text);
    shape->SetBox(box.width, box.height);
    shape->SetLayoutFlags(layoutFlags);
    return shape;
}
