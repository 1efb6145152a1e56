#pragma once
// A row of the menu pages' lists (campaigns, tutorials): the size of the menu button face, which
// it draws while attached to a layer, with its text centred on it. The text lives as long as the
// row; the face exists only between attach and detach. Selecting the row runs the callback it was
// attached with.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/ListItem.h"

class Sprite;

class MenuListRow : public ListItem {
public:
    // The text (null for none) at the given scale, laid out in the row's box with the flags.
    MenuListRow(const char16_t* text, f32 textScale, u32 layoutFlags);
    ~MenuListRow() override;
    MenuListRow(const MenuListRow&) = delete;
    MenuListRow& operator=(const MenuListRow&) = delete;

    bool IsSelectable() override { return true; }
    void SetVisible(bool on) override;
    void OnSelected() override;
    void AttachToLayer(u8 layer, u32 unused, UiCallback callback) override;
    void DetachFromLayer(u8 layer) override;
    void UpdatePosition() override;

    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }
    Sprite* Face() const { return face_; }
    bool HasCallback() const { return static_cast<bool>(callback_); }

protected:
    // What a row draws beside its face: added after the face and before the text.
    virtual void AttachExtras(u8) {}
    virtual void DetachExtras(u8) {}
    virtual void PlaceExtras() {}
    virtual void ShowExtras(bool) {}

private:
    UiCallback callback_;
    Sprite* face_ = nullptr;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
};
