#pragma once
// Which texts the English language sources hold, for the steps that check their data names
// every text they need.
#include "databuild/BuildStep.h"
#include "databuild/LanguageSource.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace databuild {

// Every English language source of data/lang/en.
std::vector<LanguageSource> ReadEnglishTexts(const BuildContext& context);

class TextIndex {
public:
    explicit TextIndex(const std::vector<LanguageSource>& language);
    // Throws BuildError naming what needs the text when the group has no text at the index.
    void Require(u32 group, u32 index, const std::string& what) const;

private:
    std::map<u32, std::set<u32>> indices_;
};

} // namespace databuild
