#pragma once
// A title, one page of text out of several, a page counter ("2/3") and arrow buttons to turn the
// pages (also the left and right keys). The page texts are not copied: they must outlive the card.
#include "core/Types.h"
#include "scene2d/String2D.h"
#include "ui/RUSureDialogCard.h"

#include <vector>

class TexButton;

class PagedTextCard : public RUSureDialogCard {
public:
    PagedTextCard(const char16_t* title, const std::vector<const char16_t*>& pages);
    ~PagedTextCard() override;

    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    bool OnPointer(f32 x, f32 y, bool held) override;
    bool HandleKeys() override;
    void Layout(f32 x, f32 y, f32 width, f32 height) override;
    CardSize& GetSize(CardSize& size) override;

    // Both play the turn sound, also when there is no page further in that direction.
    void NextPage();
    void PreviousPage();

    u8 Current() const { return current_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Page() const { return page_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Counter() const { return counter_; }
    TexButton* NextButton() const { return next_; }
    TexButton* PreviousButton() const { return previous_; }

private:
    void ShowCurrent();

    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> page_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> counter_;
    std::vector<const char16_t*> pages_;
    u8 current_ = 0;
    TexButton* next_ = nullptr;
    TexButton* previous_ = nullptr;
};
