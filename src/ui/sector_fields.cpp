/*
 * Fits sector numbers and the separators before them to the universe's column width.
 */
#include "ui/sector_fields.h"

#include <charconv>

namespace corvane {

std::string SectorField(const Universe& u, int sector) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, sector).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const auto width = static_cast<std::size_t>(SectorColumns(u));
    // Compared before subtracting, since the unsigned difference would wrap for a longer number.
    std::string field(width > length ? width - length : 0, ' ');
    field.append(digits, length);
    return field;
}

void WriteSector(App& app, int sector) { app.con.WriteNumber(sector, SectorColumns(app.u)); }

std::string_view SeparatorBefore(const Universe& u, std::string_view separator) {
    // At five columns extra is 1, so one trailing blank goes; a separator without one stays whole.
    for (int extra = SectorColumns(u) - 4; extra > 0 && !separator.empty() && separator.back() == ' '; --extra)
        separator.remove_suffix(1);
    return separator;
}

}  // namespace corvane
