#include "screens/MapMessageCard.h"

#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

void ShowMessageCard(u32 message, u32 twoButtons, UiCallback ok)
{
    const std::u16string text = GameTexts::Instance()->MessageText(message);
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), twoButtons,
                                   std::move(ok), {});
}
