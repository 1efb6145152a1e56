/*
 * Creates, fills and removes text nodes on a layer, and builds the titles and numbers to put in
 * them. The reference from AddScreenText goes back to RemoveScreenText with the same layer; the
 * setters in between accept null.
 */
#include "screens/ScreenText.h"

#include "campaign/Army.h"
#include "core/WideFormat.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddScreenText(u8 layer, const ScreenTextSpec& spec)
{
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> text = new Ostrel::Graphics2D::String2D();
    text->SetFont(spec.font);
    text->SetScale(spec.scale, spec.scale);
    text->SetColour({255, 255, 255, 255});
    text->SetOrigin(0.0f, 0.0f);
    // The box is divided by the scale, which must not be 0: a width of 140 at scale 0.7 is set as
    // 200.
    text->SetBox(spec.boxWidth / spec.scale, spec.boxHeight / spec.scale);
    text->SetLayoutFlags(spec.layoutFlags);
    text->SetPosition(spec.x, spec.y);
    text->SetText(u"");
    GLayerManager::Instance()->AddNode(layer, text.Get());
    return text;
}

void RemoveScreenText(u8 layer, Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text)
{
    if (text)
        GLayerManager::Instance()->RemoveNode(layer, text.Get());
    text = nullptr;
}

void SetScreenText(Ostrel::Graphics2D::String2D* text, const std::u16string& value)
{
    if (text)
        text->SetText(value.c_str());
}

void SetScreenTextOnce(Ostrel::Graphics2D::String2D* text, const std::u16string& value)
{
    // Unchanged text is not set again, so repeated calls with the same value cost only the
    // comparison.
    if (text && value != text->GetText())
        text->SetText(value.c_str());
}

namespace {
constexpr u32 GarrisonWord = 14;
constexpr u32 ArmyWord = 35;

std::u16string WithWord(std::string name, u32 word)
{
    // Army names are ordinals that end in a space ("2nd "): one space before the word.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Each char is widened on its own, which is right for ASCII names only.
    std::u16string title(name.begin(), name.end());
    if (word) {
        const char16_t* text = GameTexts::Instance()->ButtonText(word);
        title += u" " + std::u16string(text ? text : u"");
    }
    return title;
}
} // namespace

std::u16string ArmyTitleText(const Army& army, std::size_t maxLength, bool withWord)
{
    // The limit cuts the name alone; the word comes on top of it. Word 0 adds nothing.
    return WithWord(army.Name().substr(0, maxLength), withWord ? (army.IsGarrison() ? GarrisonWord : ArmyWord) : 0);
}

std::u16string NewArmyTitleText(u8 ordinal) { return WithWord(OrdinalText(ordinal), ArmyWord); }

std::u16string NumberText(i32 value)
{
    return Ostrel::FormatWide(u"%d", value);
}
