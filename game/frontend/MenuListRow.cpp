/*
 * Draws and places one list row made of a button face and a text. The constructor takes the row's
 * size from the face's atlas frame and lays out the text. AttachToLayer makes the face sprite and
 * stores the callback that OnSelected later runs, and DetachFromLayer takes both nodes off the
 * layer and deletes the face.
 */
#include "frontend/MenuListRow.h"

#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "ui/MenuSprites.h"

namespace {
constexpr u16 RowFace = 17; // the menu button face
} // namespace

MenuListRow::MenuListRow(const char16_t* text, f32 textScale, u32 layoutFlags)
{
    const Ostrel::Vector2 size = GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, RowFace);
    width = size.x;
    height = size.y;
    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetFont(GLayerManager::Instance()->MainFont());
    label_->SetColour({255, 255, 255, 255});
    label_->SetText(text);
    label_->SetScale(textScale, textScale);
    // The scale enlarges the box along with the text, so the size is divided by it first: a row
    // 200 wide at scale 0.5 gets a box of 400, drawn as 200. The scale must not be zero.
    label_->SetBox(width / textScale, height / textScale);
    label_->SetLayoutFlags(layoutFlags);
}

MenuListRow::~MenuListRow()
{
    MenuSprites::Delete(face_);
    label_ = nullptr;
}

void MenuListRow::SetVisible(bool on)
{
    visible = on ? 1 : 0;
    label_->SetVisible(on);
    MenuSprites::SetVisible(face_, on);
    ShowExtras(on);
}

void MenuListRow::OnSelected()
{
    if (callback_)
        callback_();
}

void MenuListRow::AttachToLayer(u8 layer, u32, UiCallback callback)
{
    callback_ = std::move(callback);
    // Drops the face of an earlier attach, which would otherwise be lost when face_ is
    // overwritten.
    MenuSprites::Delete(face_);
    face_ = GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, RowFace, 0);
    MenuSprites::AddToLayer(layer, face_);
    AttachExtras(layer);
    GLayerManager::Instance()->AddNode(layer, label_.Get());
    // The new face has no place yet, so the row's position is applied once all parts exist.
    UpdatePosition();
}

void MenuListRow::DetachFromLayer(u8 layer)
{
    MenuSprites::RemoveFromLayer(layer, face_);
    DetachExtras(layer);
    GLayerManager::Instance()->RemoveNode(layer, label_.Get());
    MenuSprites::Delete(face_);
}

void MenuListRow::UpdatePosition()
{
    label_->SetPosition(x, y);
    MenuSprites::Move(face_, x, y);
    PlaceExtras();
}
