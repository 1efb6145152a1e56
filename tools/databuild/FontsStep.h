#pragma once
#include "databuild/BuildStep.h"

namespace databuild {

// Rasterises the fonts listed in data/font/fonts.txt: for each, the BMFont XML description and its
// one page texture (PNG), in the "font" package.
void BuildFonts(const BuildContext& context, OutputSet& output);

// The characters every font carries: Latin-1 and the recipe's "chars" lines.
std::vector<u32> BaseCharacters(const std::string& recipeText, const std::string& file);

// Every character (code 32 and up) of the UTF-8 texts under data/lang/, in order; none when the
// folder does not exist.
std::vector<u32> LanguageCharacters(const BuildContext& context);

} // namespace databuild
