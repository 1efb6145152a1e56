/*
 * Loads language files into numbered groups and answers lookups from them. LoadFile builds the
 * path and reads the bytes, then LoadFromMemory parses them and lets a ClngReader walk the tree.
 * The reader fills a map of its own, which is merged into groups_ only after the whole file was
 * accepted, so a rejected file leaves the loaded texts alone. Failures at each stage leave their
 * reason in lastError_.
 */
#include "core/TextDictionary.h"

#include "core/WideString.h"
#include "files/CompressedFilesystemManager.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

namespace Ostrel {

namespace {

const char* const kLanguageCodes[TextDictionary::LanguageCount] = {
    "ERROR", "jp", "en", "fr", "es", "de", "it", "nl", "por", "rus", "kor", "chn_trad", "chn_simp",
};

// The one empty text every empty slot answers.
const char16_t kEmptyText[] = u"";

// Reads the groups of one file in document order. pugixml parses and walks without recursion,
// so the depth of a file does not matter.
class ClngReader : public pugi::xml_tree_walker {
public:
    using Groups = std::map<u32, TextDictionary::Group>;

    explicit ClngReader(Groups& groups) : groups_(groups) {}

    bool for_each(pugi::xml_node& node) override
    {
        // The walker reports no closing tags, so an element's end is inferred from the next node
        // at its depth or above. With a group at depth 1 and its text at 2, the characters come at
        // 3; another node at 2 ends the text, and one at 1 ends the group too. This must happen
        // before Element, or a following sibling group would look nested.
        const int level = depth();
        if (inText_ && level <= textDepth_)
            inText_ = false;
        if (inGroup_ && level <= groupDepth_)
            FinishGroup();
        if (node.type() == pugi::node_element)
            return Element(node, level);
        if (inText_ && (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata))
            return Characters(node);
        return true;
    }

    // Ends the group still open at the end of the document; false when the file was rejected.
    bool Finish()
    {
        // No node follows the last group to close it, so it is stored here. After a rejection this
        // may store a partial group, which the caller discards with the whole map.
        if (inGroup_)
            FinishGroup();
        return error_.empty();
    }

    const std::string& Error() const { return error_; }

private:
    bool Element(const pugi::xml_node& node, int level)
    {
        const std::string_view name = node.name();
        // Tested before inText_, so a group inside a text reaches StartGroup and is rejected
        // instead of being skipped as markup.
        if (name == "textgroup")
            return StartGroup(node, level);
        if (inText_)
            return true; // markup inside a text: only its character data counts
        if (name == "text" && inGroup_)
            return StartText(node, level);
        return true;
    }

    bool StartGroup(const pugi::xml_node& node, int level)
    {
        // Checked before groupId_ is read again, so the message names the enclosing group.
        if (inGroup_)
            return Fail("group inside group " + std::to_string(groupId_));
        u32 count = 0;
        if (!ReadNumber(node, "id", groupId_) || !ReadNumber(node, "count", count))
            return false;
        if (count > TextDictionary::MaxGroupSlots)
            return Fail("group " + std::to_string(groupId_) + " declares " + std::to_string(count) +
                        " slots, more than " + std::to_string(TextDictionary::MaxGroupSlots));
        group_ = TextDictionary::Group{};
        group_.count = count;
        inGroup_ = true;
        groupDepth_ = level;
        return true;
    }

    bool StartText(const pugi::xml_node& node, int level)
    {
        if (!ReadNumber(node, "id", textId_))
            return false;
        const std::string where = "text " + std::to_string(textId_) + " of group " + std::to_string(groupId_);
        // Slots count from 0: a count of 3 allows ids 0 to 2, and a count of 0 allows no text.
        if (textId_ >= group_.count)
            return Fail(where + " is not below the group's count " + std::to_string(group_.count));
        // The slot is created empty at once: this detects a repeated id even if the first text had
        // no characters, and gives Characters its place to write.
        if (!group_.texts.emplace(textId_, std::u16string()).second)
            return Fail(where + " comes twice");
        inText_ = true;
        textDepth_ = level;
        return true;
    }

    // A later piece of character data of the same text replaces the earlier one.
    bool Characters(const pugi::xml_node& node)
    {
        std::u16string& slot = group_.texts[textId_];
        if (!Utf8ToWideString(node.value(), slot))
            return Fail("text " + std::to_string(textId_) + " of group " + std::to_string(groupId_) +
                        " is not valid UTF-8");
        return true;
    }

    void FinishGroup()
    {
        // A repeated id within the file overwrites the earlier group. StartGroup assigns a fresh
        // Group before group_ is used again.
        groups_[groupId_] = std::move(group_);
        inGroup_ = false;
    }

    // The attribute as a whole number 0 .. 2^32 - 1.
    bool ReadNumber(const pugi::xml_node& node, const char* attribute, u32& value)
    {
        const pugi::xml_attribute found = node.attribute(attribute);
        if (!found)
            return Fail(std::string("\"") + node.name() + "\" without \"" + attribute + "\"");
        const char* text = found.value();
        const char* end = text + std::strlen(text);
        // from_chars skips no blanks and takes no sign for an unsigned value, so " 7", "+7" and
        // "-1" fail. "12a" parses as 12 but stops before the end, and "4294967296" is out of
        // range; both are refused too.
        const auto result = std::from_chars(text, end, value);
        if (text == end || result.ec != std::errc() || result.ptr != end)
            return Fail(std::string("\"") + node.name() + "\" " + attribute + "=\"" + text +
                        "\" is not a whole number below 2^32");
        return true;
    }

    // Returns false so that callers can return it directly, which also stops the tree walk at the
    // first error.
    bool Fail(std::string reason)
    {
        error_ = std::move(reason);
        return false;
    }

    Groups& groups_;
    TextDictionary::Group group_;
    u32 groupId_ = 0;
    u32 textId_ = 0;
    bool inGroup_ = false;
    bool inText_ = false;
    int groupDepth_ = 0;
    int textDepth_ = 0;
    std::string error_;
};

} // namespace

const char* TextDictionary::LanguageCode(u32 language)
{
    // Slot 0 doubles as the answer for an index outside the table, so SetLanguage can store any
    // number without a check.
    return kLanguageCodes[language < LanguageCount ? language : 0];
}

std::string TextDictionary::FilePath(const std::string& name, bool perLanguageFolder) const
{
    std::string path = "lang/";
    if (perLanguageFolder)
        path += std::string(LanguageCode(language_)) + "/";
    return path + name + ".clng";
}

bool TextDictionary::LoadFile(const std::string& name, bool perLanguageFolder)
{
    return LoadFile(*CompressedFilesystemManager::Instance(), name, perLanguageFolder);
}

bool TextDictionary::LoadFile(FilesystemManager& fileSystem, const std::string& name, bool perLanguageFolder)
{
    const std::string path = FilePath(name, perLanguageFolder);
    std::unique_ptr<FileHandle> handle = fileSystem.Open(path, FileMode::Read, FileKind::Package);
    std::vector<u8> bytes;
    if (!handle || handle->ReadAll(bytes) != FileResult::Ok) {
        // A missing file is no fault of the data (a language may not be installed): no message.
        lastError_ = path + ": cannot be read";
        return false;
    }
    // The bytes are already in memory, so the handle is given up before parsing starts.
    handle.reset();
    return LoadFromMemory(bytes.data(), bytes.size(), path);
}

bool TextDictionary::LoadFromMemory(const void* data, std::size_t size, const std::string& source)
{
    pugi::xml_document document;
    // Keeps blank character data when it is the element's only child: a text holding a single
    // space stays a space, while indentation between elements is still dropped.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed = document.load_buffer(data, size, options, pugi::encoding_utf8);
    if (!parsed)
        return Reject(source, std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    ClngReader::Groups content;
    ClngReader reader(content);
    document.traverse(reader);
    if (!reader.Finish())
        return Reject(source, reader.Error());
    // Whole groups are replaced, not merged slot by slot: if the old group had slot 5 and the new
    // one omits it, slot 5 now reads as empty or, past the new count, as null.
    for (auto& [id, group] : content)
        groups_[id] = std::move(group);
    lastError_.clear();
    return true;
}

const char16_t* TextDictionary::GetText(u32 group, u32 index) const
{
    const auto found = groups_.find(group);
    // The declared count decides between null and empty: in a group of 3 with only text 0 given,
    // index 2 answers the empty text and index 3 null.
    if (found == groups_.end() || index >= found->second.count)
        return nullptr;
    const auto text = found->second.texts.find(index);
    return text == found->second.texts.end() ? kEmptyText : text->second.c_str();
}

u32 TextDictionary::GroupSize(u32 group) const
{
    const auto found = groups_.find(group);
    return found == groups_.end() ? 0 : found->second.count;
}

void TextDictionary::UnloadGroup(u32 group)
{
    groups_.erase(group);
}

void TextDictionary::Clear()
{
    groups_.clear();
}

// Covers files that were read but are faulty; unlike an unreadable file, these are also reported
// on standard error.
bool TextDictionary::Reject(const std::string& source, const std::string& reason)
{
    lastError_ = source + ": " + reason;
    std::fprintf(stderr, "Language file rejected: %s\n", lastError_.c_str());
    return false;
}

} // namespace Ostrel
