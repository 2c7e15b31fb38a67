/*
 * Turns file names between the screen's code page 437 bytes and the locale's encoding, and
 * completes a half-typed name from what its folder holds. A completion splits the typed name at
 * its last "/", converts both parts to the locale's encoding, lists the folder there and brings
 * the fitting names back to screen bytes. Outside a UTF-8 locale the conversions pass the bytes
 * through unchanged. Nothing is kept between calls, but results depend on the process's locale and
 * on HOME.
 */
#include "platform/file_names.h"

#include <dirent.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"

namespace corvane {

namespace {

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

// Decodes the locale's text one character at a time; a byte that starts no character is given
// alone, as -1.
template <typename Each>
void ForEachCharacter(std::string_view text, Each each) {
    std::mbstate_t state{};
    while (!text.empty()) {
        wchar_t c = 0;
        std::size_t n = std::mbrtowc(&c, text.data(), text.size(), &state);
        if (n == 0) n = 1;   // an embedded NUL
        // An invalid byte (-1) or a character cut off by the end of the text (-2) leaves the state
        // unusable, so it is reset and only one byte is skipped: the next byte gets a fresh try.
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            each(-1L);
            state = {};
            n = 1;
        } else {
            each(static_cast<long>(c));
        }
        text.remove_prefix(n);
    }
}

}  // namespace

std::string ExpandHome(std::string_view name) {
    // "~name/..." stays as typed: only a "~" alone or directly before "/" is expanded.
    if (name.empty() || name[0] != '~' || (name.size() > 1 && name[1] != '/')) return std::string(name);
    std::string home = HomeDirectory();
    if (home.empty()) return std::string(name);
    return home + std::string(name.substr(1));
}

std::string ScreenToLocale(std::string_view screenText) {
    if (!LocaleIsUtf8()) return std::string(screenText);
    std::string out;
    for (char b : screenText) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80) out += b;
        else AppendCp437AsUtf8(out, byte);
    }
    return out;
}

std::string LocaleToScreen(std::string_view localeText) {
    if (!LocaleIsUtf8()) return std::string(localeText);
    std::string out;
    ForEachCharacter(localeText, [&out](long c) {
        const int b = c < 0 ? -1 : c < 0x80 ? static_cast<int>(c) : UnicodeToCp437(static_cast<char32_t>(c));
        out += b < 0 ? '?' : static_cast<char>(b);
    });
    return out;
}

bool ShowsWhole(std::string_view localeText) {
    if (!LocaleIsUtf8()) return true;
    bool whole = true;
    ForEachCharacter(localeText, [&whole](long c) {
        if (c < 0 || (c >= 0x80 && UnicodeToCp437(static_cast<char32_t>(c)) < 0)) whole = false;
    });
    return whole;
}

std::vector<std::string> NamesStartingWith(const std::string& folder, std::string_view prefix) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || !name.starts_with(prefix)) continue;
        if (name[0] == '.' && !prefix.starts_with('.')) continue;
        struct stat st;
        const std::string path = (folder.empty() ? std::string() : folder + "/") + name;
        // stat follows symbolic links, so a link to a folder gets its "/" too; where stat fails,
        // as on a dangling link, the name is still listed, bare.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) name += '/';
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The folder part of a typed name, up to and with its last "/".
std::string_view FolderPart(std::string_view typed) {
    const std::size_t slash = typed.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : typed.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> FileNamesFitting(std::string_view typed) {
    const std::string_view head = FolderPart(typed);
    const std::string_view tail = typed.substr(head.size());
    const std::string folder = head.empty() ? std::string() : ExpandHome(ScreenToLocale(head));
    std::vector<std::string> shown;
    // Tested before converting: a "?" put in for a lost character would make the completed name
    // point at another file or none.
    for (const std::string& name : NamesStartingWith(folder, ScreenToLocale(tail)))
        if (ShowsWhole(name)) shown.push_back(LocaleToScreen(name));
    return shown;
}

std::string CompleteFileName(std::string_view typed) {
    const std::vector<std::string> shown = FileNamesFitting(typed);
    if (shown.empty()) return std::string(typed);
    // Starts from the first name and cuts it back to what each other name shares: "game1.crv" and
    // "game2.crv" leave "game", while a single match stays whole.
    std::string common = shown.front();
    for (const std::string& name : shown) {
        std::size_t n = 0;
        while (n < common.size() && n < name.size() && common[n] == name[n]) ++n;
        common.resize(n);
    }
    // The folder part goes back as it was typed, so "~/ga" becomes "~/game", with the home
    // directory not spelled out.
    return std::string(FolderPart(typed)) + common;
}

}  // namespace corvane
