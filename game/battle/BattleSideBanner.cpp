/*
 * Builds a side's banner from a plate, a button and a text, and puts all three on one GUI layer.
 * The nation has to be set before Build, which writes the name through SetDeploying; Release
 * undoes Build.
 */
#include "battle/BattleSideBanner.h"

#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

namespace {
constexpr u16 PlateFrame = 50;
constexpr u16 ButtonFrame = 56;
constexpr u32 DeployingCaption = 93;
} // namespace

// Deletes the sprites without taking them off the layer, so a banner that was built needs Release
// first.
BattleSideBanner::~BattleSideBanner()
{
    MenuSprites::Delete(plate_);
    MenuSprites::Delete(button_);
}

void BattleSideBanner::Build(u8 layer)
{
    GLayerManager* layers = GLayerManager::Instance();
    layer_ = layer;
    name_ = new Ostrel::Graphics2D::String2D();
    name_->SetFont(layers->MainFont());
    name_->SetColour({255, 255, 255, 255});
    name_->SetScale(0.7f, 0.7f);
    plate_ = MenuSprites::MakeInterfaceSprite(PlateFrame);
    button_ = MenuSprites::MakeInterfaceSprite(ButtonFrame);
    y_ = layers->ViewTopEdge();
    // The left banner sits flush with the left edge and flips the plate; the right one flips the
    // button instead.
    if (isLeft_) {
        x_ = layers->ViewLeft();
        MenuSprites::FlipHorizontally(plate_);
        MenuSprites::Move(plate_, x_, y_);
        MenuSprites::Move(button_, x_, y_);
        name_->SetPosition(x_ + DesignX(70), y_ + DesignY(4));
    } else {
        MenuSprites::FlipHorizontally(button_);
        // Sprites are placed by their left edge, so the plate's width is subtracted to make it end
        // at the view's right edge.
        x_ = layers->ViewRight() - MenuSprites::QuadRect(plate_).w;
        MenuSprites::Move(plate_, x_, y_);
        MenuSprites::Move(button_, x_ + DesignX(183), y_);
        name_->SetPosition(x_ + DesignX(60), y_ + DesignY(4));
    }
    // Fills in the plain name; this works only once name_ exists, as SetDeploying returns early
    // without it.
    SetDeploying(false);
    MenuSprites::AddToLayer(layer_, plate_);
    MenuSprites::AddToLayer(layer_, button_);
    layers->AddNode(layer_, name_.Get());
}

void BattleSideBanner::Release()
{
    // The layer is given the bare pointer, so the node comes off before the reference is dropped.
    if (name_)
        GLayerManager::Instance()->RemoveNode(layer_, name_.Get());
    name_ = nullptr;
    for (Sprite** sprite : {&plate_, &button_}) {
        MenuSprites::RemoveFromLayer(layer_, *sprite);
        MenuSprites::Delete(*sprite);
    }
}

void BattleSideBanner::SetDeploying(bool on)
{
    if (!name_)
        return;
    const GameTexts* texts = GameTexts::Instance();
    const char16_t* name = texts->NationName(nation_);
    // The message is used within this one expression, so a temporary string lives until SetText
    // returns. A nation without a name gives an empty text. SetNation alone leaves the old text
    // standing until the next call here.
    name_->SetText(on ? texts->MessageText(DeployingCaption, name).c_str() : (name ? name : u""));
}

bool BattleSideBanner::HitTest(f32 x, f32 y) const { return MenuSprites::Contains(button_, x, y); }
