#pragma once
// Directory lists as the IDE stores them: entries separated by ";", relative to
// the project directory or absolute, possibly holding "$(NAME)" macros. Project
// files written on Windows use "\"; every operation here accepts both
// separators, and resolved entries come out with "/" for the file system.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Both separators compare equal; letters compare on ASCII upper case.
std::string FoldPathText(std::string_view text);

// Drops leading blanks and ";", trailing blanks, ";" and separators, doubled
// ";" and a separator in front of ";". Blanks inside entries stay.
std::string NormalisePathList(std::string_view list);

// Removes every entry that starts with `text` (case-insensitive, either
// separator), together with the ";" that follows it.
std::string RemovePathEntry(std::string_view list, std::string_view text);

// Replaces every occurrence of `macro` (case-insensitive) by `value`; the
// inserted value is not searched again.
std::string ReplaceMacro(std::string_view text, std::string_view macro, std::string_view value);

// "\" to "/": a value from a project file before it touches the file system.
std::string ToFileSystemPath(std::string_view text);

// True for "X:" followed by nothing or a separator: a Windows drive path.
bool StartsWithDrive(std::string_view entry);

// Resolves "." and ".." steps against `projectDir` (kept without a trailing
// separator). The result uses "/". Nothing when a ".." step climbs above the
// start of the entry: the entry cannot be resolved.
std::optional<std::string> ResolvePathEntry(std::string_view entry, std::string_view projectDir);

// Puts `projectDir` in front of a relative entry; absolute entries (starting
// with a separator or a drive) and entries starting with a macro stay.
std::string AnchorPathEntry(std::string_view entry, std::string_view projectDir);

// Resolves and anchors every entry of the list (leading blanks of entries
// dropped). Nothing when any entry cannot be resolved; a trailing ";" stays.
std::optional<std::string> ResolvePathList(std::string_view list, std::string_view projectDir);

}  // namespace kv
