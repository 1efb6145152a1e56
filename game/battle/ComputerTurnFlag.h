#pragma once
#include "core/Types.h"

// 1 while a computer player takes its turn or an animated battle action runs; the game then
// offers input only to the confirmation dialog.
extern u8 ComputerTurnFlag;
