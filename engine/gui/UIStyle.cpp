/*
 * Fills in the looks of a style on demand, so asking for an appearance or text style can create
 * state 0's entry. A state above 5 makes the array's at() throw.
 */
#include "gui/UIStyle.h"

namespace Ostrel::Gui {

Material& UIStyle::EnsureMaterial(u32 state)
{
    RefPtr<Material>& material = states_.at(state).material;
    if (!material) {
        material = new Material();
        material->diffuse = {0, 0, 0, 255};
        material->background = {255, 255, 255, 255};
        material->blend = 1;
    }
    return *material;
}

const RefPtr<Appearance>& UIStyle::AppearanceFor(u32 state)
{
    const u32 source = AppearanceState(state);
    StateLook& look = states_.at(source);
    Material& material = EnsureMaterial(source);
    // Compares material identity, so a replaced material yields a new appearance, while the same
    // material keeps the cached one.
    if (!look.appearance || look.appearance->material.Get() != &material) {
        look.appearance = new Appearance();
        look.appearance->material = &material;
    }
    return look.appearance;
}

UITextStyle& UIStyle::EnsureTextStyle(u32 state)
{
    std::unique_ptr<UITextStyle>& text = states_.at(state).text;
    if (!text)
        text = std::make_unique<UITextStyle>();
    return *text;
}

UITextStyle& UIStyle::TextStyleFor(u32 state)
{
    if (UITextStyle* own = TextStyleAt(state))
        return *own;
    return EnsureTextStyle(Normal);
}

} // namespace Ostrel::Gui
