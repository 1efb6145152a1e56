/*
 * Defines the flag once for the whole program, cleared at start.
 */
#include "battle/ComputerTurnFlag.h"

u8 ComputerTurnFlag = 0;
