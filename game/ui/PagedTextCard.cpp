/*
 * Shows one of several texts with a title, a counter and two arrow buttons, as the content of a
 * RUSureDialog. The constructor sets all boxes around the origin, AttachToScene gives the arrows
 * their sprites and Layout then places them. Keys and pointer both end in NextPage or
 * PreviousPage, which change current_ and let ShowCurrent rewrite the page and the counter.
 */
#include "ui/PagedTextCard.h"

#include "core/WideFormat.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

#include <utility>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 ArrowFrame = 32;
constexpr u8 KeyLeft = 3;
constexpr u8 KeyRight = 4;
constexpr u32 WrapCentred = 1 + 16 + 128;
constexpr u32 Centred = 16 + 128;

RefPtr<String2D> WhiteText(const char16_t* text)
{
    RefPtr<String2D> string(new String2D());
    string->SetColour({255, 255, 255, 255});
    string->SetFont(GLayerManager::Instance()->MainFont());
    string->SetText(text);
    return string;
}

void AttachArrow(TexButton& button, const RefPtr<Scene2D>& scene, bool mirrored)
{
    Sprite* sprite = GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, ArrowFrame, 0);
    if (mirrored) {
        // One atlas frame serves both arrows; exchanging the horizontal texture coordinates turns
        // it round.
        const auto rect = sprite->Shape()->GetTextureRect();
        sprite->Shape()->SetTextureRect(rect.u1, rect.v0, rect.u0, rect.v1);
    }
    button.AttachToScene(scene, sprite, GLayerManager::Instance()->MainFont(), 0.7f, 0.7f);
}
} // namespace

// page_ is built from the parameter because pages_ is declared after it and is not filled yet at
// that point.
PagedTextCard::PagedTextCard(const char16_t* title, const std::vector<const char16_t*>& pages)
    : title_(WhiteText(title)), page_(WhiteText(pages.empty() ? u"" : pages.front())),
      counter_(WhiteText(u"")), pages_(pages)
{
    ShowCurrent();
    previous_ = new TexButton(0.0f, 0.0f, u"", {});
    next_ = new TexButton(0.0f, 0.0f, u"", {});

    title_->SetLayoutFlags(Centred);
    page_->SetScale(1.0f, 1.0f);
    page_->SetBox(Px(600), Py(150));
    // In the units of Px and Py the page spans −300 to 300 across and −75 to 75 down. The title
    // box then starts at −75 − 30 − 30 = −135, and the counter at 250, 75, flush with the page's
    // right edge.
    page_->SetPosition(-page_->BoxWidth() / 2.0f, -page_->BoxHeight() / 2.0f);
    title_->SetScale(1.0f, 1.0f);
    title_->SetBox(Px(600), Py(30));
    title_->SetPosition(-title_->BoxWidth() / 2.0f, -page_->BoxHeight() / 2.0f - Py(30) - title_->BoxHeight());
    counter_->SetBox(Px(50), Py(30));
    const Ostrel::Vector2 pageAt = page_->GetPosition();
    counter_->SetPosition(pageAt.x + page_->BoxWidth() - counter_->BoxWidth(), pageAt.y + page_->BoxHeight());
    title_->SetLayoutFlags(WrapCentred);
    page_->SetLayoutFlags(WrapCentred);
}

PagedTextCard::~PagedTextCard()
{
    delete next_;
    delete previous_;
}

void PagedTextCard::AttachToScene(RefPtr<Scene2D> scene)
{
    scene->Add(title_.Get());
    scene->Add(page_.Get());
    scene->Add(counter_.Get());
    AttachArrow(*previous_, scene, false);
    AttachArrow(*next_, scene, true);
}

void PagedTextCard::DetachFromScene(RefPtr<Scene2D> scene)
{
    scene->Remove(title_.Get());
    scene->Remove(page_.Get());
    scene->Remove(counter_.Get());
    // The buttons themselves stay; a later AttachToScene makes new sprites for them.
    previous_->ReleaseGraphics();
    next_->ReleaseGraphics();
}

// The offered area is ignored: the arrows go to the page's left and right edges, level with the
// title. The dialog calls this after AttachToScene, when the arrows have their sprites.
void PagedTextCard::Layout(f32, f32, f32, f32)
{
    const Ostrel::Vector2 pageAt = page_->GetPosition();
    const f32 titleY = title_->GetPosition().y;
    previous_->SetPosition(pageAt.x, titleY);
    next_->SetPosition(pageAt.x + page_->BoxWidth() - next_->GetWidth(), titleY);
}

CardSize& PagedTextCard::GetSize(CardSize& size)
{
    // The title reaches 60 above the page and the counter 30 below it, which the extra 100 covers.
    size = {page_->BoxWidth(), page_->BoxHeight() + Py(100)};
    return size;
}

bool PagedTextCard::HandleKeys()
{
    // With fewer than two pages the keys are left to the dialog.
    if (pages_.size() < 2)
        return false;
    GInputManager* input = GInputManager::Instance();
    if (input->KeyPressed(KeyRight)) {
        NextPage();
        return true;
    }
    if (input->KeyPressed(KeyLeft)) {
        PreviousPage();
        return true;
    }
    return false;
}

bool PagedTextCard::OnPointer(f32 x, f32 y, bool held)
{
    // The dialog passes held as false for the release as well as for the press. Asking for the
    // press itself makes one click turn one page, not two.
    if (held || !GInputManager::Instance()->PrimaryPressed())
        return false;
    if (next_->Contains(x, y)) {
        NextPage();
        return true;
    }
    if (previous_->Contains(x, y)) {
        PreviousPage();
        return true;
    }
    return false;
}

void PagedTextCard::NextPage()
{
    UiFeedback::PlayEffect(SoundButton1);
    // Adding on the left keeps this right without pages, where size() − 1 would wrap. With three
    // pages, index 2 stays.
    if (current_ + 1u < pages_.size())
        ++current_;
    ShowCurrent();
}

void PagedTextCard::PreviousPage()
{
    UiFeedback::PlayEffect(SoundButton1);
    if (current_ != 0)
        --current_;
    ShowCurrent();
}

void PagedTextCard::ShowCurrent()
{
    // Without pages the card shows an empty page and "0/0".
    page_->SetText(pages_.empty() ? u"" : pages_[current_]);
    char16_t counter[16];
    Ostrel::FormatWideString(counter, 16, u"%d/%d", pages_.empty() ? 0 : current_ + 1,
                             static_cast<int>(pages_.size()));
    counter_->SetText(counter);
}
