/*
 * Wraps a text in a new card and hands it to the shared confirmation dialog; the message form
 * looks its text up first and then takes the same path.
 */
#include "screens/MapMessageCard.h"

#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

void ShowTextCard(const std::u16string& text, u32 twoButtons, UiCallback ok, UiCallback cancel)
{
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), twoButtons,
                                   std::move(ok), std::move(cancel));
}

void ShowMessageCard(u32 message, u32 twoButtons, UiCallback ok, UiCallback cancel)
{
    ShowTextCard(GameTexts::Instance()->MessageText(message), twoButtons, std::move(ok), std::move(cancel));
}
