/*
 * Hands the game's creation function and the first picture files to RunMain and returns its result
 * as the exit status.
 */
#include "core/Engine.h"

int main()
{
    return Ostrel::RunMain(&Ostrel::CreateGame, Ostrel::FirstPictureFiles());
}
