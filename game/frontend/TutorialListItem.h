#pragma once
// A row of the tutorials page: the hint's title on the row face, and left of the row a box with
// a tick that shows while the hint counts as seen.
#include "frontend/MenuListRow.h"

class TutorialListItem : public MenuListRow {
public:
    explicit TutorialListItem(u8 index);
    ~TutorialListItem() override;

    u8 Index() const { return index_; }
    // While the row shows: the tick follows the hint's seen flag.
    void RefreshMark();

    Sprite* Mark() const { return mark_; }
    Sprite* Box() const { return box_; }

protected:
    void AttachExtras(u8 layer) override;
    void DetachExtras(u8 layer) override;
    void PlaceExtras() override;
    void ShowExtras(bool on) override;

private:
    u8 index_;
    Sprite* box_ = nullptr;
    Sprite* mark_ = nullptr;
};
