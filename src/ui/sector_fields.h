#pragma once
// Sector numbers in the fixed-width fields of the screens. The game writes a sector in as many
// columns as the universe's sector count has digits (SectorColumns: 4 up to 9999 sectors, 5 from
// 10 000), and so does every screen: a universe of up to 9999 sectors looks as it always did,
// and in a larger one the five-digit sectors never run into the text beside them.

#include <string>
#include <string_view>

#include "ui/app.h"

namespace corvane {

// The sector right-aligned in the universe's sector columns (a longer number whole).
std::string SectorField(const Universe& u, int sector);
void WriteSector(App& app, int sector);

// A separator that stands before a sector field on a line already full at 4 columns (a dead-end
// chain, the route header): in a wider universe the field takes the separator's last blank, so
// the line keeps its length and stays within 80 columns.
std::string_view SeparatorBefore(const Universe& u, std::string_view separator);

}  // namespace corvane
