/*
 * Reads the line-based sources of the game's texts into groups of 16-bit strings and stops with a
 * BuildError at the first mistake. ParseLanguageSource feeds numbered lines to one SourceParser,
 * which keeps the open group's state between lines: a group line closes the group before it and
 * opens another, and a text line joins the group opened last. Finish has to follow the last line,
 * since that group's count may still be open. FormatDirectiveKinds is used while parsing to hold
 * each format against its declared arguments.
 */
#include "databuild/LanguageSource.h"

#include "core/WideString.h"
#include "databuild/BuildError.h"

#include <charconv>
#include <set>
#include <sstream>

namespace databuild {

namespace {

const char* const kBlanks = " \t";

void TrimLeft(std::string& text)
{
    // When the text holds nothing but blanks the search gives npos, which the min turns into the
    // whole length, so the text becomes empty.
    text.erase(0, std::min(text.find_first_not_of(kBlanks), text.size()));
}

class SourceParser {
public:
    explicit SourceParser(const std::string& file) { source_.file = file; }

    void Line(std::string raw, int number)
    {
        number_ = number;
        // std::getline cuts at the newline only, so a source with Windows line ends still has a
        // carriage return here, which Decode would refuse in a text.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const size_t start = raw.find_first_not_of(kBlanks);
        if (start == std::string::npos || raw[start] == '#')
            return;
        const std::string rest = raw.substr(start);
        const size_t wordEnd = std::min(rest.find_first_of(kBlanks), rest.size());
        const std::string word = rest.substr(0, wordEnd);
        // Only the exact word opens a group; any other word is taken for a text index, so "groups
        // 3" fails in Text.
        if (word == "group")
            Group(rest.substr(wordEnd));
        else
            Text(word, rest.substr(wordEnd));
    }

    LanguageSource Finish()
    {
        FinishGroup();
        return std::move(source_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw BuildError(source_.file + ":" + std::to_string(number_) + ": " + message);
    }

    u32 Number(const std::string& text, const std::string& what) const
    {
        u32 value = 0;
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, value);
        // from_chars reads an unsigned value without a sign or leading blanks and stops at the
        // first other character. Comparing ptr with end therefore refuses "12x", while ec catches
        // "-1" and numbers beyond 32 bits.
        if (text.empty() || result.ec != std::errc() || result.ptr != end)
            Fail(what + " '" + text + "' is not a whole number");
        return value;
    }

    void Group(const std::string& settings)
    {
        // Must run before hasCount_ and the group list change, because it works on the last group
        // and on whether that one had a count.
        FinishGroup();
        std::stringstream words(settings);
        std::string id, count, extra;
        words >> id >> count >> extra;
        // A third word is an error, and the second has to begin with "count=", which rfind from
        // position 0 tests.
        if (id.empty() || !extra.empty() || (!count.empty() && count.rfind("count=", 0) != 0))
            Fail("expected 'group <id> [count=<n>]'");
        SourceGroup group;
        group.id = Number(id, "group id");
        group.line = number_;
        if (!groupIds_.insert(group.id).second)
            Fail("group " + id + " comes twice");
        hasCount_ = !count.empty();
        if (hasCount_)
            group.count = Number(count.substr(6), "count");
        source_.groups.push_back(std::move(group));
        indices_.clear();
    }

    void Text(const std::string& indexWord, std::string rest)
    {
        if (source_.groups.empty())
            Fail("a text before any 'group' line");
        SourceText text;
        text.index = Number(indexWord, "text index");
        text.line = number_;
        TrimLeft(rest);
        if (rest.rfind("args=", 0) == 0) {
            const size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
            text.isFormat = true;
            text.kinds = Kinds(rest.substr(5, end - 5));
            rest.erase(0, end);
            TrimLeft(rest);
        }
        // Trimming comes before Decode, so a space written as \s at the end is still an escape
        // here and survives. For an empty rest, npos + 1 is 0 and the erase does nothing.
        rest.erase(rest.find_last_not_of(kBlanks) + 1);
        text.text = Decode(rest);
        CheckDirectives(text);
        SourceGroup& group = source_.groups.back();
        if (!indices_.insert(text.index).second)
            Fail("text " + indexWord + " of group " + std::to_string(group.id) + " comes twice");
        // Without a given count the index is not limited here; FinishGroup then takes the count
        // from the highest one.
        if (hasCount_ && text.index >= group.count)
            Fail("text " + indexWord + " is not below the group's count " + std::to_string(group.count));
        group.texts.push_back(std::move(text));
    }

    std::vector<FormatArgKind> Kinds(const std::string& list) const
    {
        std::vector<FormatArgKind> kinds;
        if (list == "none")
            return kinds;
        std::stringstream items(list);
        for (std::string item; std::getline(items, item, ',');) {
            if (item == "d")
                kinds.push_back(FormatArgKind::Integer);
            else if (item == "ls")
                kinds.push_back(FormatArgKind::WideText);
            else
                Fail("argument kind '" + item + "' is none of d, ls (or args=none)");
        }
        // getline yields no item after a final comma, so "d," would pass as "d" without the second
        // test. An empty list gives no items and fails the first.
        if (kinds.empty() || list.back() == ',')
            Fail("args= needs d, ls or none");
        return kinds;
    }

    // Escapes resolved, then UTF-8 to 16-bit.
    std::u16string Decode(const std::string& raw) const
    {
        std::string bytes;
        for (size_t i = 0; i < raw.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(raw[i]);
            // Tests the raw bytes, so a tab typed inside a text fails while its escape passes. It
            // also keeps out zero bytes, which would cut short the c_str() given to the converter
            // below.
            if (c < 0x20 || c == 0x7F)
                Fail("control character " + std::to_string(c) + " in a text (write \\n or \\t)");
            if (c != '\\') {
                bytes += raw[i];
                continue;
            }
            // A backslash at the very end has no next character; the zero stands for that and
            // falls to the default case.
            const char next = i + 1 < raw.size() ? raw[++i] : '\0';
            switch (next) {
            case 'n': bytes += '\n'; break;
            case 't': bytes += '\t'; break;
            case 's': bytes += ' '; break;
            case '\\': bytes += '\\'; break;
            default: Fail(std::string("unknown escape '\\") + (next ? std::string(1, next) : "") + "'");
            }
        }
        std::u16string text;
        if (!Ostrel::Utf8ToWideString(bytes.c_str(), text))
            Fail("the text is not valid UTF-8");
        return text;
    }

    void CheckDirectives(const SourceText& text) const
    {
        if (!text.isFormat) {
            if (text.text.find(u'%') != std::u16string::npos)
                Fail("a '%' in a text that declares no arguments (formats carry args=)");
            return;
        }
        std::vector<FormatArgKind> found;
        try {
            found = FormatDirectiveKinds(text.text);
        } catch (const BuildError& error) {
            // The message caught here has no place in it, so it is thrown again with file and line
            // in front.
            Fail(error.what());
        }
        // Order counts: "%ls: %d" takes ls,d and is refused under args=d,ls.
        if (found != text.kinds)
            Fail("the format takes (" + DescribeKinds(found) + ") but declares args=" + DescribeKinds(text.kinds));
    }

    void FinishGroup()
    {
        if (source_.groups.empty() || hasCount_)
            return;
        // Texts with indices 0 and 3 give a count of 4; a group without texts keeps 0.
        SourceGroup& group = source_.groups.back();
        for (const SourceText& text : group.texts)
            group.count = std::max(group.count, text.index + 1);
        hasCount_ = true;
    }

    LanguageSource source_;
    int number_ = 0;
    // True when the last group's count is settled, whether given or worked out, and also before
    // the first group.
    bool hasCount_ = true;
    std::set<u32> groupIds_;
    // Indices seen in the current group; Group clears them, so different groups may use the same
    // ones.
    std::set<u32> indices_;
};

} // namespace

LanguageSource ParseLanguageSource(const std::string& text, const std::string& file)
{
    SourceParser parser(file);
    std::stringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
        parser.Line(line, ++number);
    return parser.Finish();
}

std::vector<FormatArgKind> FormatDirectiveKinds(const std::u16string& format)
{
    std::vector<FormatArgKind> kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        const std::u16string_view rest = std::u16string_view(format).substr(i + 1);
        // Both percent signs are skipped as a pair, so "%%d" takes no argument.
        if (rest.starts_with(u"%")) {
            i += 1;
        } else if (rest.starts_with(u"d") || rest.starts_with(u"i")) {
            kinds.push_back(FormatArgKind::Integer);
            i += 1;
        } else if (rest.starts_with(u"ls")) {
            kinds.push_back(FormatArgKind::WideText);
            i += 2;
        } else {
            // Widths and flags end up here too, so "%5d" is refused, as is a percent sign at the
            // end of the text, where rest is empty.
            throw BuildError("directive '" + Ostrel::WideToUtf8(format.substr(i, 3)) +
                             "' is none of %d, %i, %ls, %%");
        }
    }
    return kinds;
}

std::string DescribeKinds(const std::vector<FormatArgKind>& kinds)
{
    // The result is spelled as after args=, with no blanks; %d and %i both come out as d.
    if (kinds.empty())
        return "none";
    std::string list;
    for (FormatArgKind kind : kinds)
        list += std::string(list.empty() ? "" : ",") + (kind == FormatArgKind::Integer ? "d" : "ls");
    return list;
}

} // namespace databuild
