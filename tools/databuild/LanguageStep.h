#pragma once
#include "databuild/BuildStep.h"
#include "databuild/LanguageSource.h"

namespace databuild {

// Writes every source data/lang/<code>/<file>.txt (see LanguageSource.h) as the language file
// "lang/<code>/<file>.clng" in the "lang" package, after checking that:
//  - the file is one the game reads (buttons, buildings, units, nations, campaigns, tutorials,
//    msgs, other, credits, menu, other_texts, objectives) and no group comes in two files of one
//    language;
//  - every character of every text is one the fonts carry (data/font/fonts.txt), besides new
//    line and tab;
//  - the written file reads back through the engine's reader with exactly the source's texts;
//  - English defines every group the game reads: 0 to 16, 19 and 20 to 44.
void BuildLanguages(const BuildContext& context, OutputSet& output);

// The ".clng" XML of one source.
std::string WriteClngFile(const LanguageSource& source);

// Throws BuildError naming the text's place for a character outside characters (sorted),
// new line and tab excepted.
void CheckFontCoverage(const LanguageSource& source, const std::vector<u32>& characters);

} // namespace databuild
