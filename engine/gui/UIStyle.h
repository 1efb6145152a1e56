#pragma once
// A named look for GUI components, per state: a material (the quad's colours and blending), a
// cached appearance built from it with a texture rectangle, and a text style. States: 0 normal,
// 1 checked, 2 focused, 3 checked and focused, 4 pressed, 5 checked and pressed. A state without
// its own material or text style falls back to state 0's.
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "render/Appearance.h"
#include "scene2d/Font.h"
#include "scene2d/IShape2D.h"

#include <array>
#include <memory>
#include <string>

namespace Ostrel::Gui {

struct UITextStyle {
    RefPtr<Font> font;
    Colour colour{255, 255, 255, 255};
    Colour secondColour{0, 0, 0, 255}; // copied to the text's second colour, which is not drawn
    f32 scaleX = 1.0f;
    f32 scaleY = 1.0f;
};

class UIStyle {
public:
    static constexpr u32 StateCount = 6;
    enum State : u32 { Normal = 0, Checked = 1, Focused = 2, CheckedFocused = 3, Pressed = 4, CheckedPressed = 5 };

    explicit UIStyle(std::string name) : name_(std::move(name)) {}
    UIStyle(const UIStyle&) = delete;
    UIStyle& operator=(const UIStyle&) = delete;

    const std::string& Name() const { return name_; }

    // The state's own material, or empty.
    const RefPtr<Material>& MaterialAt(u32 state) const { return states_.at(state).material; }
    void SetMaterial(u32 state, RefPtr<Material> material) { states_.at(state).material = std::move(material); }
    // The state's material, created when missing: white, with a black diffuse colour and
    // blending on.
    Material& EnsureMaterial(u32 state);

    // The texture rectangle the state's appearance gives to quads.
    Graphics2D::TextureRect& TexCoords(u32 state) { return states_.at(state).texCoords; }
    const Graphics2D::TextureRect& TexCoords(u32 state) const { return states_.at(state).texCoords; }
    // The cached appearance of the state when it has a material, else state 0's (whose material
    // is created when missing). Rebuilt when the state's material was replaced.
    const RefPtr<Appearance>& AppearanceFor(u32 state);
    // The state whose appearance AppearanceFor hands out.
    u32 AppearanceState(u32 state) const { return MaterialAt(state) ? state : Normal; }

    // The state's own text style, or null.
    UITextStyle* TextStyleAt(u32 state) { return states_.at(state).text.get(); }
    // The state's text style, created with the defaults when missing.
    UITextStyle& EnsureTextStyle(u32 state);
    // The state's own text style when it has one, else state 0's (created when missing).
    UITextStyle& TextStyleFor(u32 state);

private:
    struct StateLook {
        RefPtr<Material> material;
        RefPtr<Appearance> appearance;
        Graphics2D::TextureRect texCoords;
        std::unique_ptr<UITextStyle> text;
    };

    std::string name_;
    std::array<StateLook, StateCount> states_;
};

} // namespace Ostrel::Gui
