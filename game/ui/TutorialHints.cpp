/*
 * Tracks which numbered hints have been shown and hands a hint's texts to the opener, or to the
 * modal dialog when no opener is set. ShowOnce only filters; Show does the marking.
 */
#include "ui/TutorialHints.h"

#include "shell/GameTexts.h"
#include "ui/PagedTextCard.h"
#include "ui/RUSureDialog.h"

void TutorialHints::ShowOnce(u8 n, u8 framed)
{
    if (WillShow(n))
        Show(n, framed);
}

void TutorialHints::Show(u8 n, u8 framed)
{
    if (n >= HintCount)
        return;
    // Marked before opening, so a ShowOnce for the same hint made from inside the opener does
    // nothing.
    shown_[n] = true;
    const GameTexts* texts = GameTexts::Instance();
    TutorialHintContent content;
    content.hint = n;
    content.title = texts->TutorialTitle(n);
    content.pages = texts->TutorialPages(n);
    content.framed = framed;
    if (opener_)
        opener_(content);
    else
        OpenInDialog(content);
}

void TutorialHints::SetShownFlags(const std::vector<bool>& flags)
{
    shown_.assign(HintCount, false);
    for (u32 i = 0; i < HintCount && i < flags.size(); ++i)
        shown_[i] = flags[i];
}

void TutorialHints::OpenInDialog(const TutorialHintContent& content)
{
    // One button, no OK or Cancel callbacks.
    RUSureDialog::Instance()->Show(new PagedTextCard(content.title, content.pages), 0, {}, {}, 0, content.framed);
}
