#pragma once
// File names as the user types them and as the file system holds them. The screen shows code page
// 437, so a typed line is in its bytes; the file system wants the locale's encoding (UTF-8 in most
// locales), and "~/" is the home directory, as in a shell.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// "~" or "~/..." with the home directory (HOME, else the password entry) in front; any other name
// as it is.
std::string ExpandHome(std::string_view name);

// Typed text (code page 437 bytes) in the locale's encoding. In a locale that is not UTF-8 the
// terminal gives the bytes as they are, and so does this.
std::string ScreenToLocale(std::string_view screenText);
// The reverse, for showing a name; a character that code page 437 lacks shows as "?".
std::string LocaleToScreen(std::string_view localeText);
// True when LocaleToScreen keeps every character of the text.
bool ShowsWhole(std::string_view localeText);

// The entries of the folder that start with prefix, sorted; a folder's entry ends in "/". Names
// starting with "." only when the prefix does. Everything here in the locale's encoding.
std::vector<std::string> NamesStartingWith(const std::string& folder, std::string_view prefix);

// The names in the typed name's folder that it could be completed to, without the folder, as the
// screen shows them (code page 437; names it cannot show are left out), sorted.
std::vector<std::string> FileNamesFitting(std::string_view typed);

// Tab at a file prompt: the typed name (code page 437) completed as far as the names in its folder
// agree: one match whole (a folder with its "/"), several to their common beginning; else as typed.
std::string CompleteFileName(std::string_view typed);

}  // namespace corvane
