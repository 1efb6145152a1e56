#pragma once
// The autosave that runs before every human turn, on the largest built campaign: the slot image
// built and the slot and settings.sav written safely, beside writing the same two byte images
// (built beforehand) with the engine's safe whole-file writer alone. Prints "name value" lines:
// medians in microseconds and their ratio. Run in the data folder, with the save folder set up.
int RunSaveBench(unsigned repeats);
