/*
 * Parses configuration XML into typed sections and replaces the store's content only after every
 * check has passed. Both Load overloads end in LoadFromMemory, which copies the present state into
 * a ConfigContent, lets a ConfigReader apply the elements in document order and then checks the PC
 * section of the merged result. Order matters because the reader remembers the current platform
 * from one element to the next. A failed load goes through Reject, which changes nothing but the
 * last error.
 */
#include "core/ConfigStore.h"

#include "files/CompressedFilesystemManager.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <pugixml.hpp>

namespace Ostrel {

namespace {

ConfigStore* instance = nullptr;

const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    return text;
}

// Leading digits as an integer (clamped to i32, also beyond the 64-bit range); 0 when there are
// none.
i32 ParseInt(const char* text)
{
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    text = SkipBlanks(text);
    if (*text == '+')
        ++text;
    long long value = 0;
    // On overflow from_chars leaves value untouched, so the sign picks the extreme, which the
    // clamp below then brings into i32 range. Smaller excesses need the clamp alone: 3000000000
    // becomes 2147483647.
    if (std::from_chars(text, text + std::char_traits<char>::length(text), value).ec == std::errc::result_out_of_range)
        value = *text == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    value = std::max<long long>(value, std::numeric_limits<i32>::min());
    return static_cast<i32>(std::min<long long>(value, std::numeric_limits<i32>::max()));
}

// A leading decimal number; 0 when there is none.
f32 ParseFloat(const char* text)
{
    text = SkipBlanks(text);
    if (*text == '+')
        ++text;
    // Stays 0 when from_chars finds no number or one outside the range of f32.
    f32 value = 0.0f;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

// What one file adds, built apart so that a rejected file changes nothing.
struct ConfigContent {
    std::map<i32, ConfigSection> sections;
    std::string gameName, company, webAddress;
};

// Carries the parse state between elements: the current section, and the reason for a refusal. It
// writes straight into the content it was given, so the caller must discard that content when
// Apply returns false.
class ConfigReader {
public:
    explicit ConfigReader(ConfigContent& content) : content_(content) {}

    // Applies one element; false with error set when it breaks the grammar.
    bool Apply(const pugi::xml_node& element)
    {
        const std::string_view tag = element.name();
        if (tag == "game")
            return ApplyGame(element);
        if (tag == "platform") {
            // Creates the section on first sight and reopens it later. All unrecognised names
            // share the PlatformUnknown section. The pointer stays valid as more platforms are
            // added, since map nodes do not move.
            current_ = &content_.sections[ConfigStore::PlatformIdOf(element.attribute("name").value())];
            return true;
        }
        if (tag == "int" || tag == "bool" || tag == "float" || tag == "cfloat" || tag == "string")
            return ApplyEntry(tag, element);
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    bool ApplyGame(const pugi::xml_node& element)
    {
        // Only presence is tested, so an attribute with an empty value passes.
        for (const char* name : {"name", "company", "www"})
            if (!element.attribute(name))
                return Fail(std::string("\"game\" has no \"") + name + "\" attribute");
        content_.gameName = element.attribute("name").value();
        content_.company = element.attribute("company").value();
        content_.webAddress = element.attribute("www").value();
        return true;
    }

    bool ApplyEntry(std::string_view tag, const pugi::xml_node& element)
    {
        const pugi::xml_attribute name = element.attribute("name");
        // Taken by position. An element without attributes yields a null handle here rather than
        // an error, and the test below catches it.
        const pugi::xml_attribute value = element.first_attribute().next_attribute();
        if (!name || !value)
            return Fail("\"" + std::string(tag) + "\" needs a \"name\" and a value as its second attribute");
        if (!current_)
            return Fail("entry \"" + std::string(name.value()) + "\" comes before any \"platform\"");
        // The result is ignored on purpose: a repeated name is no error and leaves the first value
        // standing.
        current_->Add(name.value(), ValueOf(tag, value.value()));
        return true;
    }

    static ConfigValue ValueOf(std::string_view tag, const char* text)
    {
        if (tag == "int")
            return ConfigValue::FromInt(ParseInt(text));
        if (tag == "bool")
            return ConfigValue::FromBool(std::string_view(text) == "true");
        if (tag == "string")
            return ConfigValue::FromString(text);
        // Handles both "float" and "cfloat", the tags left over from the tests above.
        return ConfigValue::FromFloat(ParseFloat(text));
    }

    bool Fail(std::string reason)
    {
        error_ = std::move(reason);
        return false;
    }

    ConfigContent& content_;
    ConfigSection* current_ = nullptr;
    std::string error_;
};

// Visits every element in document order without recursion (the depth of a file is not
// trusted); stops at the first element the visitor refuses.
template <class Visit>
bool ForEachElement(const pugi::xml_node& root, Visit visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && !visit(node))
            return false;
        // Children come before siblings, which gives document order.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor that has a next sibling. Reaching
        // the root clears node and ends the outer loop; without that test the walk would climb
        // past the root.
        while (node && !node.next_sibling())
            node = node.parent() == root ? pugi::xml_node() : node.parent();
        if (node)
            node = node.next_sibling();
    }
    return true;
}

} // namespace

ConfigStore* ConfigStore::Instance()
{
    if (!instance)
        instance = new ConfigStore();
    return instance;
}

bool ConfigStore::Exists() { return instance != nullptr; }

void ConfigStore::DeleteInstance()
{
    delete instance;
    // Cleared so that Exists turns false and the next Instance call makes a fresh, empty store.
    instance = nullptr;
}

i32 ConfigStore::PlatformIdOf(std::string_view name)
{
    static const std::pair<std::string_view, i32> ids[] = {
        {"PC", PlatformPC},
        {"ConsoleA", PlatformConsoleA},
        {"HandheldA", PlatformHandheldA},
        {"PhoneA", PlatformPhoneA},
        {"PhoneB", PlatformPhoneB},
        {"PlayerA", PlatformPlayerA},
        {"HandheldB", PlatformHandheldB},
        {"HandheldC", PlatformHandheldC},
    };
    for (const auto& [known, id] : ids)
        if (name == known)
            return id;
    return PlatformUnknown;
}

bool ConfigStore::Load(const std::string& path)
{
    return Load(*CompressedFilesystemManager::Instance(), path);
}

bool ConfigStore::Load(FilesystemManager& fileSystem, const std::string& path)
{
    std::unique_ptr<FileHandle> handle = fileSystem.Open(path, FileMode::Read, FileKind::Package);
    std::vector<u8> bytes;
    if (!handle || handle->ReadAll(bytes) != FileResult::Ok)
        return Reject(path, "cannot be read");
    // The bytes are already copied out, so the file is released before parsing starts.
    handle.reset();
    return LoadFromMemory(bytes.data(), bytes.size(), path);
}

bool ConfigStore::LoadFromMemory(const void* data, std::size_t size, const std::string& source)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(data, size);
    if (!parsed)
        return Reject(source, std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    // Starting from a copy makes loads cumulative: a second file that sets "width" again keeps the
    // earlier value, while its "game" element replaces the three texts.
    ConfigContent content{sections_, gameName_, company_, webAddress_};
    ConfigReader reader(content);
    if (!ForEachElement(document, [&reader](const pugi::xml_node& element) { return reader.Apply(element); }))
        return Reject(source, reader.Error());
    // Checks the merged sections, so a later file may omit entries that an earlier load supplied.
    // Presence is enough here; the entry's type is not examined.
    const auto pc = content.sections.find(PlatformPC);
    for (const char* name : {"width", "height", "fullscreen"})
        if (pc == content.sections.end() || !pc->second.Find(name))
            return Reject(source, std::string("the \"PC\" platform has no \"") + name + "\" entry");
    // Nothing below can refuse the file any more. Replacing the map invalidates section pointers
    // that FindSection returned earlier.
    sections_ = std::move(content.sections);
    gameName_ = std::move(content.gameName);
    company_ = std::move(content.company);
    webAddress_ = std::move(content.webAddress);
    lastError_.clear();
    return true;
}

const ConfigSection* ConfigStore::FindSection(i32 platformId) const
{
    const auto found = sections_.find(platformId);
    return found == sections_.end() ? nullptr : &found->second;
}

bool ConfigStore::Reject(const std::string& source, const std::string& reason)
{
    lastError_ = source + ": " + reason;
    std::fprintf(stderr, "Configuration rejected: %s\n", lastError_.c_str());
    return false;
}

} // namespace Ostrel
