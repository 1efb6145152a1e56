/*
 * Fills an information panel for the army or city on the hex under the pointer and finds a place
 * for it. UpdateFromPointer compares that hex with what was told last, held in lastArmy_,
 * lastCity_ and detailsShown_, and either refills the panel or merely moves it. Filling goes
 * through the Show methods, which set texts and unit slots and end in PlaceAt; PlaceAt asks Corner
 * for a free spot and lays the pieces out from there. Build has to run first and Release undoes
 * it; in between, titlePiece_ is set, and its being null means there is no panel.
 */
#include "screens/CampaignNodeInfo.h"

#include "battle/FactionSpriteCache.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "scene2d/String2D.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr u16 BarFrame = 1;
constexpr u16 UnitsFrame = 2;
constexpr u16 ValuesFrame = 3;
constexpr u16 TitleFrame = 4;
constexpr u16 QuestionMarkFrame = 33;
constexpr u16 LevelMarkFrame = 46;
constexpr u32 ArmyWordText = 35;
constexpr f32 TextScale = 0.7f;
constexpr f32 QuestionMarkScale = 0.4f;
constexpr i32 BarPixels = 33;
constexpr i32 BarHeightPixels = 6;
constexpr u8 FullStrength = 10;
// A recruit in progress joins a garrison below this size.
constexpr u8 GarrisonLimit = 6;

f32 Px(f32 pixels) { return GLayerManager::Instance()->PixelsToWorldX(pixels); }
f32 Py(f32 pixels) { return GLayerManager::Instance()->PixelsToWorldY(pixels); }
// Design pixels become screen pixels with a factor for each axis, then world units: 15 across are
// 32 screen pixels, and 16 down are 30.
f32 DesignX(f32 pixels) { return Px(pixels * 2.1333334f); }
f32 DesignY(f32 pixels) { return Py(pixels * 1.875f); }

// What the panel keeps clear of: a hex as drawn (76 x 88 pixels from its corner), with the army
// marker that bobs above it, and a few pixels between the panel and it.
constexpr i32 HexBoxWidth = 76;
constexpr i32 HexBoxHeight = 88;
constexpr i32 MarkerRoom = 12;
constexpr i32 PanelGap = 6;

// The marker's room is added at the top only: the box starts 12 pixels above the hex's corner and
// is 100 tall, so its lower edge stays 88 below the corner.
MenuSprites::Rect HexBox(const Ostrel::Vector2& corner)
{
    return {corner.x, corner.y - Py(MarkerRoom), Px(HexBoxWidth), Py(HexBoxHeight + MarkerRoom)};
}

bool Overlaps(const MenuSprites::Rect& a, const MenuSprites::Rect& b)
{
    // Strict comparisons, so boxes that share just an edge do not overlap. Corner counts on this
    // when it tries places flush against a covered area.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

f32 HeightOf(const Sprite* sprite) { return sprite ? sprite->Shape()->Height() : 0.0f; }

std::u16string Widen(const std::string& text, size_t most)
{
    // Each byte becomes one char16_t without any decoding, and the text is cut after the given
    // number of bytes.
    return std::u16string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), most)));
}

void ToLayer(u8 layer, const std::unique_ptr<Sprite>& sprite)
{
    if (sprite)
        MenuSprites::AddToLayer(layer, sprite.get());
}

void OffLayer(u8 layer, const std::unique_ptr<Sprite>& sprite)
{
    if (sprite)
        MenuSprites::RemoveFromLayer(layer, sprite.get());
}

void SetTextVisible(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text, bool on)
{
    if (text)
        text->SetVisible(on);
}

void HalfTransparent(Sprite* sprite)
{
    MenuSprites::SetModulateBlend(sprite);
    MenuSprites::SetColour(sprite, 255, 255, 255, 127);
}

} // namespace

// --- One unit -----------------------------------------------------------------------------------

void NodeInfoUnitSlot::Show(const UnitLite& unit, bool hidden)
{
    // The old sprites must leave the layer before they are deleted, because removal works through
    // them.
    RemoveFromLayer();
    DeleteSprites();
    GAtlasManager* atlases = GAtlasManager::Instance();
    // Remembered for SetPosition, which places a question mark differently from a unit's picture.
    questionMark_ = hidden;
    halfTransparent_ = false;
    if (hidden) {
        icon_.reset(atlases->MakeSprite(AtlasIds::Interface, QuestionMarkFrame, 0));
        const Ostrel::Vector2 size = atlases->FrameSize(AtlasIds::Interface, QuestionMarkFrame);
        icon_->Shape()->SetSize(size.x * QuestionMarkScale, size.y * QuestionMarkScale);
    } else if (cache_) {
        // The upper half of the unit's picture.
        icon_.reset(cache_->MakeUnitIcon(static_cast<u32>(unit.type), 1));
        if (icon_) {
            const auto rect = icon_->Shape()->GetTextureRect();
            // Texture range and height are halved together, so the picture is cut off rather than
            // squashed. With v from 0.2 to 0.6, the new lower edge is at 0.4.
            icon_->Shape()->SetTextureRect(rect.u0, rect.v0, rect.u1, (rect.v0 + rect.v1) / 2.0f);
            icon_->Shape()->SetSize(icon_->Shape()->Width(), icon_->Shape()->Height() / 2.0f);
        }
    }
    ToLayer(layer_, icon_);
    // Level marks are made for a hidden unit too but stay invisible, so its level is not given
    // away.
    for (std::unique_ptr<Sprite>& marker : markers_) {
        marker.reset(atlases->MakeSprite(AtlasIds::Interface, LevelMarkFrame, 0));
        MenuSprites::SetVisible(marker.get(), false);
        ToLayer(layer_, marker);
    }
    onLayer_ = true;
    // A hidden unit ends here and has no strength bar.
    if (hidden)
        return;
    barFrame_.reset(atlases->MakeSprite(AtlasIds::CamIcons, BarFrame, 0));
    ToLayer(layer_, barFrame_);
    // The bar's length is the strength's share of 10: a strength of 4 gives 33 * 4 / 10 = 13.2
    // pixels.
    bar_ = std::make_unique<Sprite>(0.0f, 0.0f, Px(BarPixels) * unit.strength / static_cast<f32>(FullStrength),
                                    Py(BarHeightPixels));
    MenuSprites::SetColour(bar_.get(), 255, 0, 0, 255);
    ToLayer(layer_, bar_);
    const u8 level = unit.Level();
    // Level 0 shows no mark, level 1 the first, and level 2 or more both.
    MenuSprites::SetVisible(markers_[0].get(), level >= 1);
    MenuSprites::SetVisible(markers_[1].get(), level >= 2);
    // A unit without strength is drawn faded, bar frame included; the bar itself has no length
    // then.
    if (unit.strength == 0) {
        HalfTransparent(icon_.get());
        HalfTransparent(barFrame_.get());
        halfTransparent_ = true;
    }
}

void NodeInfoUnitSlot::SetPosition(f32 x, f32 y)
{
    // The question mark is drawn smaller than its frame and is moved inwards. Its level marks are
    // invisible, so they need no place.
    if (questionMark_) {
        MenuSprites::Move(icon_.get(), x + Px(10), y + Py(5));
    } else {
        MenuSprites::Move(icon_.get(), x, y);
        MenuSprites::Move(markers_[0].get(), x, y);
        MenuSprites::Move(markers_[1].get(), x, y + Py(20));
    }
    MenuSprites::Move(barFrame_.get(), x + DesignX(7), y + DesignY(19));
    // Set 3 pixels in and 2 down from the bar frame's corner, so the red bar sits inside the
    // frame.
    MenuSprites::Move(bar_.get(), x + DesignX(7) + Px(3), y + DesignY(19) + Py(2));
}

void NodeInfoUnitSlot::RemoveFromLayer()
{
    // The flag makes a repeated call do nothing. The sprites stay alive off the layer until the
    // next Show or Release deletes them.
    if (!onLayer_)
        return;
    OffLayer(layer_, icon_);
    OffLayer(layer_, bar_);
    OffLayer(layer_, barFrame_);
    for (const std::unique_ptr<Sprite>& marker : markers_)
        OffLayer(layer_, marker);
    onLayer_ = false;
}

void NodeInfoUnitSlot::DeleteSprites()
{
    icon_.reset();
    bar_.reset();
    barFrame_.reset();
    for (std::unique_ptr<Sprite>& marker : markers_)
        marker.reset();
}

// --- The panel ----------------------------------------------------------------------------------

CampaignNodeInfo::CampaignNodeInfo() : cache_(std::make_unique<FactionSpriteCache>()) {}

CampaignNodeInfo::~CampaignNodeInfo()
{
    // Frees the slots' sprites without touching the layer; taking nodes off it is left to Release.
    for (NodeInfoUnitSlot& slot : slots_)
        slot.DeleteSprites();
}

void CampaignNodeInfo::Build(u8 layer)
{
    using namespace Ostrel::Graphics2D;
    layer_ = layer;
    GAtlasManager* atlases = GAtlasManager::Instance();
    titlePiece_.reset(atlases->MakeSprite(AtlasIds::CamIcons, TitleFrame, 0));
    valuesPiece_.reset(atlases->MakeSprite(AtlasIds::CamIcons, ValuesFrame, 0));
    unitsPiece_.reset(atlases->MakeSprite(AtlasIds::CamIcons, UnitsFrame, 0));
    // The background pieces go on the layer before the texts and units that belong on top of them.
    ToLayer(layer_, titlePiece_);
    ToLayer(layer_, valuesPiece_);
    ToLayer(layer_, unitsPiece_);
    cache_->UseNeutralFaction();
    GLayerManager* layers = GLayerManager::Instance();
    const auto makeText = [&](f32 w, f32 h) {
        Ostrel::RefPtr<String2D> text = new String2D();
        text->SetFont(layers->MainFont());
        text->SetColour({255, 255, 255, 255});
        text->SetScale(TextScale, TextScale);
        // The text's scale shrinks its box as well, so the box is enlarged beforehand: 180 pixels
        // become about 257, which are 180 again at scale 0.7.
        text->SetBox(Px(w) / TextScale, Py(h) / TextScale);
        text->SetLayoutFlags(WrapWords | CentreHorizontally | CentreVertically);
        layers->AddNode(layer_, text.Get());
        return text;
    };
    title_ = makeText(180, 50);
    for (auto& value : values_)
        value = makeText(63, 30);
    for (NodeInfoUnitSlot& slot : slots_)
        slot.Attach(cache_.get(), layer_);
    // New pieces start visible or not as their makers left them; this puts the panel into its
    // empty state until something is pointed at.
    Hide();
}

void CampaignNodeInfo::Release()
{
    // Nothing to undo before Build or after an earlier Release.
    if (!titlePiece_)
        return;
    OffLayer(layer_, titlePiece_);
    OffLayer(layer_, valuesPiece_);
    OffLayer(layer_, unitsPiece_);
    titlePiece_.reset();
    valuesPiece_.reset();
    unitsPiece_.reset();
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveNode(layer_, title_.Get());
    title_ = nullptr;
    for (auto& value : values_) {
        layers->RemoveNode(layer_, value.Get());
        value = nullptr;
    }
    for (NodeInfoUnitSlot& slot : slots_) {
        slot.RemoveFromLayer();
        slot.DeleteSprites();
    }
    // Comes after the slots have deleted their icons, which were made through this cache.
    cache_->ReleaseFirstFaction();
    kind_ = Nothing;
    // Forgotten so that a rebuilt panel does not take the same army or city for one it has already
    // filled in.
    lastArmy_ = nullptr;
    lastCity_ = nullptr;
}

void CampaignNodeInfo::SetPiecesVisible(bool title, bool values, bool units)
{
    MenuSprites::SetVisible(titlePiece_.get(), title);
    MenuSprites::SetVisible(valuesPiece_.get(), values);
    MenuSprites::SetVisible(unitsPiece_.get(), units);
    // Texts follow the piece they stand on. The unit sprites are not covered here: their slots put
    // them on the layer or take them off.
    SetTextVisible(title_, title);
    for (const auto& value : values_)
        SetTextVisible(value, values);
}

void CampaignNodeInfo::Hide()
{
    kind_ = Nothing;
    if (titlePiece_)
        SetPiecesVisible(false, false, false);
    for (NodeInfoUnitSlot& slot : slots_)
        slot.RemoveFromLayer();
    // Clearing these makes the next pointer update fill the panel again, even over the same hex.
    // The selected hex is kept, because Corner still has to avoid it.
    lastArmy_ = nullptr;
    lastCity_ = nullptr;
}

bool CampaignNodeInfo::IsOwn(const Army& army, Player* viewer) const
{
    // Without a viewer nothing counts as own, so only the spy and knowledge tests can reveal
    // details.
    return viewer && army.Owner() == viewer->NationId();
}

bool CampaignNodeInfo::IsOwn(const City& city, Player* viewer) const
{
    return viewer && city.Owner() == viewer->NationId();
}

void CampaignNodeInfo::UpdateFromPointer(Player* viewer)
{
    if (!mayShow || !titlePiece_ || !map_) {
        Hide();
        return;
    }
    const Ostrel::Vector2 p = GInputManager::Instance()->pointerPosition;
    CampaignNode* hex = map_->HexDrawnAt(p.x, p.y);
    if (!hex) {
        if (kind_ != Nothing)
            Hide();
        return;
    }
    // Has to be set before any Show or PlaceAt below, since Corner measures from it.
    hex->ScreenPosition(hexPosition_);
    City* city = CitiesManager::Instance()->FindCity(hex->coord, NoNation);
    // An army is looked at before the city: on a hex with both, the panel tells of the army.
    if (Army* army = hex->army) {
        // The viewer's own army is refilled every frame, so its figures follow every change.
        if (army != lastArmy_ || detailsShown_ != army->IsKnownBy(viewer)) {
            Hide();
            // Ownership counts here but not in the test above. For an own army that IsKnownBy
            // denies, detailsShown_ is true and the test false, and this mismatch is what causes
            // the refill on every frame.
            const bool known = army->IsKnownBy(viewer) || IsOwn(*army, viewer);
            ShowArmy(*army, p.x, p.y, false, known);
            lastArmy_ = army;
        } else {
            PlaceAt(p.x, p.y);
        }
        return;
    }
    if (city) {
        // A city told as foreign that has become the viewer's (taken under the pointer) is told
        // again, with its details.
        if (city != lastCity_ || detailsShown_ != city->IsSpiedBy(viewer) || (!detailsShown_ && IsOwn(*city, viewer))) {
            // Clears the earlier contents first, so no piece or unit of another kind of panel is
            // left over. An own city that is not spied on comes through here each frame, for the
            // same reason as an own army.
            Hide();
            if (city->IsSpiedBy(viewer) || IsOwn(*city, viewer))
                ShowKnownCity(*city, p.x, p.y);
            else
                ShowForeignCity(*city, p.x, p.y);
            lastCity_ = city;
        } else {
            PlaceAt(p.x, p.y);
        }
        return;
    }
    // Bare ground: with nothing shown there is nothing to take down.
    if (kind_ != Nothing)
        Hide();
}

void CampaignNodeInfo::Refresh(Player* viewer, CampaignNode* hex)
{
    if (!hex || !titlePiece_)
        return;
    // Placed at the hex's place on the screen: the panel's corner is in screen coordinates.
    Ostrel::Vector2 q;
    hex->ScreenPosition(q);
    hexPosition_ = q;
    // Kept for Corner, which tries not to cover this hex while it carries the selected flag.
    selectedHex_ = hex;
    if (City* city = CitiesManager::Instance()->FindCity(hex->coord, NoNation)) {
        if (city->IsSpiedBy(viewer) || IsOwn(*city, viewer))
            ShowKnownCity(*city, q.x, q.y);
        else
            ShowForeignCity(*city, q.x, q.y);
        lastCity_ = city;
    }
    // Runs after the city's part, not instead of it. With both on the hex the army fills the panel
    // last and remains, and its call hides the city's values again.
    if (Army* army = hex->army) {
        ShowArmy(*army, q.x, q.y, false, army->IsKnownBy(viewer) || IsOwn(*army, viewer));
        lastArmy_ = army;
    }
}

void CampaignNodeInfo::ShowArmy(Army& army, f32 x, f32 y, bool unitsOnly, bool known)
{
    GameTexts* texts = GameTexts::Instance();
    // For a garrison only the slots are filled: the city has already set title, pieces and kind_,
    // and these must not turn into an army's.
    if (!unitsOnly) {
        SetPiecesVisible(true, false, true);
        std::u16string title = Widen(army.Name(), 15) + texts->ButtonText(ArmyWordText);
        // The nation is named only for an army that is neither known nor the viewer's own.
        if (!known)
            title += u" (" + std::u16string(texts->NationName(army.Owner())) + u")";
        title_->SetText(title.c_str());
        kind_ = ArmyShown;
        detailsShown_ = known;
    }
    const std::vector<UnitLite*>& units = army.Units();
    // Slots beyond the last unit are taken off the layer, which clears units left from a larger
    // army; units beyond the last slot are not shown.
    for (u32 i = 0; i < SlotCount; ++i) {
        if (i < units.size())
            slots_[i].Show(*units[i], !known);
        else
            slots_[i].RemoveFromLayer();
    }
    PlaceAt(x, y);
}

void CampaignNodeInfo::ShowCityPieces(const std::u16string& title)
{
    SetPiecesVisible(true, true, true);
    title_->SetText(title.c_str());
    // Set before the garrison is shown, because the placing at the end of ShowArmy chooses the
    // city layout by it.
    kind_ = CityShown;
}

void CampaignNodeInfo::ShowKnownCity(City& city, f32 x, f32 y)
{
    ShowCityPieces(Widen(city.Name(), 49));
    values_[0]->SetText(NumberText(city.ShownNetIncome()).c_str());
    values_[1]->SetText(NumberText(city.Population()).c_str());
    const u8 slots = city.SlotCountValue();
    // Used slots over all slots: 8 slots with 3 empty read "5/8".
    const std::u16string built = NumberText(slots - city.CountEmptySlots()) + u"/" + NumberText(slots);
    values_[2]->SetText(built.c_str());
    // Must precede ShowArmy, which leaves it alone for a garrison but places the slots by it.
    detailsShown_ = true;
    ShowArmy(*city.Garrison(), x, y, true, true);
    // The unit being recruited, half transparent after the garrison.
    const u8 size = city.GarrisonSize();
    // The garrison's size is also the index of the first free slot, and the limit keeps that index
    // at 5 or less.
    if (city.HasTask() && city.Task() == RecruitmentTask && size < GarrisonLimit) {
        const UnitLite recruit(city.Owner(), city.TaskUnit(), 0, 0);
        slots_[size].Show(recruit, false);
    }
    // Placed a second time because the recruit's sprites were made after ShowArmy had already
    // positioned the slots.
    PlaceAt(x, y);
}

void CampaignNodeInfo::ShowForeignCity(City& city, f32 x, f32 y)
{
    const std::u16string owner = GameTexts::Instance()->NationName(city.Owner());
    ShowCityPieces(Widen(city.Name(), 49) + u" (" + owner + u")");
    // A foreign city shows its owner's treasury where a known one shows net income. The number of
    // units still shows, as one question mark for each.
    values_[0]->SetText(NumberText(city.TreasuryOfOwner()).c_str());
    values_[1]->SetText(NumberText(city.Population()).c_str());
    values_[2]->SetText(u"?");
    detailsShown_ = false;
    ShowArmy(*city.Garrison(), x, y, true, false);
}

void CampaignNodeInfo::PlaceAt(f32 x, f32 y)
{
    if (!titlePiece_)
        return;
    const bool city = kind_ == CityShown;
    // The height is needed before a corner can be chosen; an army's panel leaves out the values
    // piece.
    const f32 height = HeightOf(titlePiece_.get()) + (city ? HeightOf(valuesPiece_.get()) : 0.0f) +
                       HeightOf(unitsPiece_.get());
    const Ostrel::Vector2 corner = Corner(x, y, titlePiece_->Shape()->Width(), height);
    const f32 cx = corner.x;
    const f32 cy = corner.y;
    MenuSprites::Move(titlePiece_.get(), cx, cy);
    f32 below = cy + HeightOf(titlePiece_.get());
    if (city) {
        MenuSprites::Move(valuesPiece_.get(), cx, below);
        below += HeightOf(valuesPiece_.get());
    }
    MenuSprites::Move(unitsPiece_.get(), cx, below);
    title_->SetPosition(cx + Px(26), cy + Py(27));
    // Three columns 60 pixels apart, starting at 28, 88 and 148. They are moved for an army as
    // well, though hidden then.
    for (u32 i = 0; i < values_.size(); ++i)
        values_[i]->SetPosition(cx + Px(28 + 60 * static_cast<f32>(i)), cy + Py(111));
    PlaceSlots(cx, cy + (city ? Py(136) : Py(78)));
}

Ostrel::Vector2 CampaignNodeInfo::Corner(f32 x, f32 y, f32 width, f32 height) const
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 top = layers->ViewTopEdge();
    // If the panel is larger than the view, the limit falls back to the left or upper edge.
    // std::clamp below needs a lower bound that is not above the upper one.
    const f32 right = std::max(left, layers->ViewRight() - width);
    const f32 bottom = std::max(top, layers->ViewBottomEdge() - height);
    // The usual place: left of the pointer right of the screen's centre, else right of it; above
    // the hex when there is room, else at the top edge.
    const f32 usualX = hexPosition_.x > 0.0f ? x - width : x + Px(40);
    // With the top edge at -300 and a panel 200 tall, a hex at -50 leaves room because -100 lies
    // above it; a hex at -150 does not, and the panel starts at the top edge.
    const f32 usualY = top + height < hexPosition_.y ? y - height : top;
    // Other places, tried in turn: beside the hex on either side, above or below it, level with
    // the pointer or at the top edge. Every place is pulled whole onto the screen.
    const MenuSprites::Rect hex = HexBox(hexPosition_);
    // The side the panel usually opens to comes first: right of the centre, left of the hex.
    const f32 rightOfHex = hex.x + hex.w + Px(PanelGap);
    const f32 leftOfHex = hex.x - Px(PanelGap) - width;
    const bool rightHalf = hexPosition_.x > 0.0f;
    const std::vector<f32> nearXs = {usualX, rightHalf ? leftOfHex : rightOfHex, rightHalf ? rightOfHex : leftOfHex};
    const std::vector<f32> nearYs = {usualY, y - height, hex.y - Py(PanelGap) - height, hex.y + hex.h + Py(PanelGap), top};
    // Beside the panels drawn over the map, tried after every place near the hex.
    std::vector<f32> xs = nearXs;
    std::vector<f32> ys = nearYs;
    for (const MenuSprites::Rect& area : covered_) {
        xs.push_back(area.x - width);
        ys.push_back(area.y + area.h);
        ys.push_back(area.y - height);
    }
    // Places are clamped before they are judged, since pulling a panel back onto the screen can
    // push it over the hex.
    const auto onScreen = [&](f32 cx, f32 cy) {
        return MenuSprites::Rect{std::clamp(cx, left, right), std::clamp(cy, top, bottom), width, height};
    };
    MenuSprites::Rect selection;
    const bool hasSelection = SelectedHexBox(selection);
    // Never over the hovered hex; then, worst first, under a panel drawn above it (where part of
    // it could not be read) and over the selection. The first place of the least cost wins.
    const auto cost = [&](const MenuSprites::Rect& box) {
        const bool underPanel = std::any_of(covered_.begin(), covered_.end(),
                                            [&box](const MenuSprites::Rect& area) { return Overlaps(box, area); });
        // 0 is a free place, 1 covers the selection, 2 lies under a panel, 3 does both.
        return (underPanel ? 2 : 0) + (hasSelection && Overlaps(box, selection) ? 1 : 0);
    };
    std::optional<MenuSprites::Rect> best;
    i32 bestCost = 0;
    using Grid = std::pair<const std::vector<f32>*, const std::vector<f32>*>;
    // Places near the hex are searched first; the second grid repeats them and adds those beside
    // the covered areas. A free place ends the search at once, so the order of the lists is the
    // order of preference, with all columns tried before the next row.
    for (const Grid& grid : {Grid{&nearYs, &nearXs}, Grid{&ys, &xs}}) {
        const auto& [rows, columns] = grid;
        for (const f32 cy : *rows) {
            for (const f32 cx : *columns) {
                const MenuSprites::Rect box = onScreen(cx, cy);
                if (Overlaps(box, hex))
                    continue;
                const i32 boxCost = cost(box);
                if (boxCost == 0)
                    return {box.x, box.y};
                // Strictly less, so among equal costs the earlier place stays.
                if (!best || boxCost < bestCost) {
                    best = box;
                    bestCost = boxCost;
                }
            }
        }
    }
    // Nothing is stored only if every place touches the hovered hex; then the usual place is used
    // even though it covers the hex.
    const MenuSprites::Rect box = best ? *best : onScreen(usualX, usualY);
    return {box.x, box.y};
}

bool CampaignNodeInfo::SelectedHexBox(MenuSprites::Rect& out) const
{
    // Refresh's last hex counts only while it is still flagged as selected. Its position is read
    // anew each time, so it stays right when the map scrolls; on false, the output is left unset.
    if (!selectedHex_ || !selectedHex_->HasFlag(CampaignNodeFlag::Selected))
        return false;
    Ostrel::Vector2 corner;
    selectedHex_->ScreenPosition(corner);
    out = HexBox(corner);
    return true;
}

void CampaignNodeInfo::PlaceSlots(f32 cx, f32 y)
{
    const bool city = kind_ == CityShown;
    f32 x = cx + (city ? Px(34) : Px(33));
    // With details shown the row starts 6 design pixels, or 12.8 screen pixels, further left.
    if (detailsShown_)
        x -= DesignX(6);
    // Three slots to a row: slot 4 is in column 1 of row 1, so 60 pixels right and 50 down from
    // the first.
    for (u32 i = 0; i < SlotCount; ++i)
        slots_[i].SetPosition(x + Px(60) * static_cast<f32>(i % 3), y + Py(50) * static_cast<f32>(i / 3));
}

std::u16string CampaignNodeInfo::Title() const { return title_ ? std::u16string(title_->GetText()) : std::u16string(); }

std::u16string CampaignNodeInfo::Value(u32 i) const
{
    // An index out of range, or a panel that is not built, gives an empty text.
    return i < values_.size() && values_[i] ? std::u16string(values_[i]->GetText()) : std::u16string();
}
