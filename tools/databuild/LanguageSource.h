#pragma once
// The readable sources of the language texts: data/lang/<language code>/<file>.txt, one per
// language file the game reads ("lang/<code>/<file>.clng").
//
// Line grammar ('#' as the first non-blank character starts a comment line; blank lines are
// skipped):
//   group <id> [count=<n>]         starts a text group; count defaults to the highest index + 1
//   <index> [args=<kinds>] <text>  a text of the current group; the rest of the line is the text
// A text that carries "args=" is a printf-style format: <kinds> lists the arguments the program
// passes, in order, separated by commas: "d" for an integer (%d or %i), "ls" for a 16-bit text
// (%ls), or "none" for a format without arguments. Its directives must be exactly those, and a
// percent sign is written "%%". A text without "args=" is shown as it stands and may not contain
// a percent sign at all (so no format can pass for a plain text).
// Escapes in a text: \n new line, \t tab, \s a space (for spaces at either end, which are
// otherwise trimmed), \\ a backslash.
// Every mistake (syntax, an index repeated or not below the count, a format whose directives
// do not match its kinds, a control character, bytes that are not UTF-8) throws BuildError
// naming the file and line.
#include "core/Types.h"

#include <string>
#include <vector>

namespace databuild {

enum class FormatArgKind : u8 { Integer, WideText };

struct SourceText {
    u32 index = 0;
    std::u16string text;
    bool isFormat = false;
    std::vector<FormatArgKind> kinds;  // the declared arguments of a format
    int line = 0;
};

struct SourceGroup {
    u32 id = 0;
    u32 count = 0;
    int line = 0;
    std::vector<SourceText> texts;  // in source order
};

struct LanguageSource {
    std::string file;  // the source's path, for messages
    std::vector<SourceGroup> groups;
};

LanguageSource ParseLanguageSource(const std::string& text, const std::string& file);

// The argument kinds a format's directives take, in order; throws BuildError (message without
// a place) for a directive other than %d, %i, %ls and %%.
std::vector<FormatArgKind> FormatDirectiveKinds(const std::u16string& format);

// "d, ls" style list of kinds ("none" when empty), for messages.
std::string DescribeKinds(const std::vector<FormatArgKind>& kinds);

} // namespace databuild
