#pragma once
// The list-row part of the campaign objects (players, cities, armies): a row the size of interface
// frame 17, the list row face, when the atlases are loaded; rows that show themselves draw that
// face with one line of white text centred on it.
#include "core/RefPtr.h"
#include "ui/ListItem.h"

#include <memory>

namespace Ostrel::Graphics2D {
class String2D;
}
class Sprite;

class CampaignRow : public ListItem {
public:
    CampaignRow();
    ~CampaignRow() override;

    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }
    Sprite* RowSprite() const { return rowSprite_.get(); }

protected:
    // Makes the face and the text (in the main font) and places them at the row's position.
    void MakeRowGraphics(const char16_t* text);
    void AddRowTo(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene);
    void AddRowToLayer(u8 layer);
    // Takes the face and text away and releases them.
    void RemoveRowFrom(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene);
    void RemoveRowFromLayer(u8 layer);
    // Moves the face and text to the row's position.
    void PlaceRow();
    void ShowRow(bool on);

private:
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    std::unique_ptr<Sprite> rowSprite_;
};

// A row that lives in list scenes only: taking it off a layer does nothing, so a list detaching
// its rows never touches the object's map pictures (see MapPicture).
class SceneListRow : public CampaignRow {
public:
    void DetachFromLayer(u8) final {}
};
