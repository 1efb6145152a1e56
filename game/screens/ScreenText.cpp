#include "screens/ScreenText.h"

#include "shell/GLayerManager.h"

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddScreenText(u8 layer, const ScreenTextSpec& spec)
{
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> text = new Ostrel::Graphics2D::String2D();
    text->SetFont(spec.font);
    text->SetScale(spec.scale, spec.scale);
    text->SetColour({255, 255, 255, 255});
    text->SetOrigin(0.0f, 0.0f);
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
