#pragma once
// The message with which reading an atlas recipe stops, for the recipe tests.
#include "databuild/AtlasRecipe.h"
#include "databuild/BuildError.h"

#include <string>

namespace databuildtest {

// The BuildError of reading the recipe as "atlas/T.txt", or "(no error)".
inline std::string RecipeErrorOf(const std::string& recipe)
{
    try {
        databuild::ReadAtlasRecipe(recipe, "atlas/T.txt");
    } catch (const databuild::BuildError& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace databuildtest
