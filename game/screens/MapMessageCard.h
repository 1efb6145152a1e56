#pragma once
// The campaign map screens' message cards: a formatted message (text group 11) on a
// BasicTextCard in the main font, shown through the confirmation dialog.
#include "core/Types.h"
#include "ui/UiCallback.h"

#include <string>

// One button (OK) when twoButtons is 0; OK then runs ok, Cancel runs cancel.
void ShowMessageCard(u32 message, u32 twoButtons, UiCallback ok = {}, UiCallback cancel = {});
// The same with a text already formatted.
void ShowTextCard(const std::u16string& text, u32 twoButtons, UiCallback ok = {}, UiCallback cancel = {});
