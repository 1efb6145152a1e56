#pragma once
// Pieces the list pages of the front end (the set-ups, the tutorials) build alike: their rows,
// the list's half-transparent focus frame, the page title and the free texts on the page layer.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/ListItem.h"
#include "ui/MenuText.h"

#include <span>

class Sprite;

namespace MenuPageParts {

constexpr u8 Layer = 0;

// One campaign row per id, in order, appended to rows.
void AddCampaignRows(std::vector<ListItem*>& rows, std::span<const u32> ids);
// Deletes every row and empties the vector.
void DeleteRows(std::vector<ListItem*>& rows);
// Interface frame 18 tinted (255, 255, 255, 127), the frame a menu list puts on its chosen row.
Sprite* MakeListFocusFrame();
// A white text in the font, laid out in the box with the flags, on the page layer.
Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddText(const char16_t* text, const MenuTextBox& box, u32 layoutFlags,
                                                     const Ostrel::RefPtr<Ostrel::Font>& font);
// The page title (menu title text) centred across the view, 20 design pixels high, at y.
Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddTitle(u32 menuText, f32 y);
// Takes the text off the page layer and drops it.
void RemoveText(Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text);

} // namespace MenuPageParts
