#pragma once
// A row of the diplomacy screen's relation list: another nation's name, its relation with the
// viewer as a number and as a bar that runs from red (-100, empty) to green (+100, full).
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "core/Types.h"
#include "ui/ListItem.h"

#include <memory>
#include <string>

namespace Ostrel::Graphics2D {
class String2D;
}
class Player;
class Sprite;

class Relation : public ListItem {
public:
    // The bar's full length and height on the design grid.
    static constexpr i32 BarDesignWidth = 94;
    static constexpr i32 BarDesignHeight = 6;

    Relation(Player* player, f32 value);
    ~Relation() override;
    Relation(const Relation&) = delete;
    Relation& operator=(const Relation&) = delete;

    bool IsSelectable() override { return true; }
    void SetVisible(bool on) override;
    void OnSelected() override;
    void AttachToLayer(u8 layer, u32 context, UiCallback callback) override;
    void DetachFromLayer(u8 layer) override;
    void UpdatePosition() override;

    void SetValue(f32 value);
    Player* GetPlayer() const { return player_; }
    f32 Value() const { return value_; }

    // The bar's length in design pixels and its colour for a relation value.
    static u16 BarDesignLength(f32 value);
    static Ostrel::Colour BarColour(f32 value);
    // The value as shown: rounded down (-0.5 shows -1, 33.9 shows 33).
    static std::u16string ValueText(f32 value);

    Sprite* Background() const { return background_.get(); }
    Sprite* Bar() const { return bar_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Name() const { return name_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& ValueLabel() const { return valueText_; }

private:
    void ShapeBar();

    Player* player_;
    f32 value_;
    UiCallback callback_;
    std::unique_ptr<Sprite> background_;
    std::unique_ptr<Sprite> bar_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> name_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> valueText_;
};
