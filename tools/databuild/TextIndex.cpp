/*
 * Reads the English language sources and turns them into a lookup from group id to the text
 * indices present, against which Require checks one reference at a time.
 */
#include "databuild/TextIndex.h"

#include "databuild/BuildError.h"

namespace databuild {

std::vector<LanguageSource> ReadEnglishTexts(const BuildContext& context)
{
    std::vector<LanguageSource> sources;
    for (const std::string& path : context.ListSources("lang/en"))
        sources.push_back(ParseLanguageSource(context.ReadSourceText(path), path));
    return sources;
}

TextIndex::TextIndex(const std::vector<LanguageSource>& language)
{
    // Sources that share a group id add to the same set, and a repeated index is kept once.
    for (const LanguageSource& source : language)
        for (const SourceGroup& group : source.groups)
            for (const SourceText& text : group.texts)
                indices_[group.id].insert(text.index);
}

void TextIndex::Require(u32 group, u32 index, const std::string& what) const
{
    const auto found = indices_.find(group);
    if (found == indices_.end() || !found->second.count(index))
        throw BuildError(what + " has no text " + std::to_string(index) + " in group " + std::to_string(group));
}

} // namespace databuild
