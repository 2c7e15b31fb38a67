#include "import/cim_lines.h"

#include <algorithm>
#include <charconv>

namespace corvane {

namespace {

// Columns first..last: blanks, then digits that end in the last column or, where the line ends
// inside the field, at the end of the line. A field of blanks alone is allowed too (an empty warp
// slot reads as 0).
bool IsNumberField(std::string_view line, int first, int last) {
    if (static_cast<std::size_t>(first) > line.size()) return false;
    last = std::min(last, static_cast<int>(line.size()));
    int c = first;
    while (c <= last && ColumnChar(line, c) == ' ') ++c;
    while (c <= last && IsDigitAt(line, c)) ++c;
    return c > last;
}

bool IsBlankFrom(std::string_view line, int first) {
    for (int c = first; static_cast<std::size_t>(c) <= line.size(); ++c)
        if (ColumnChar(line, c) != ' ') return false;
    return true;
}

// The sector: blanks, then digits ending in its last column.
bool HasSectorField(std::string_view line, int width) { return IsNumberField(line, 1, width) && IsDigitAt(line, width); }

}  // namespace

bool IsCimLine(std::string_view line) {
    int width = CimSectorWidth(line);
    return !line.empty() && IsDigitAt(line, width) && ColumnChar(line, width + 2) != '0';
}

bool IsCimWarpLine(std::string_view line) {
    const int width = CimSectorWidth(line);
    const int stride = width + 1;
    const int secondField = 2 * stride;
    if (!IsCimLine(line) || !IsDigitsOrBlanks(line) ||
        !(ColumnChar(line, secondField) == ' ' || line.size() < static_cast<std::size_t>(secondField)))
        return false;
    // Every warp field whole, right-aligned in its columns; only blanks may follow the last one.
    if (!HasSectorField(line, width)) return false;
    int end = width;
    while (IsNumberField(line, end + 1, end + stride)) end += stride;
    return IsBlankFrom(line, end + 1);
}

bool IsCimPortLine(std::string_view line) {
    const int width = CimSectorWidth(line);
    if (!IsCimLine(line) || ColumnChar(line, width + 12) != '%' || !HasSectorField(line, width)) return false;
    // Per product: a blank, the sign, the amount, a blank, the percent, "%". The line may end
    // after any whole product.
    int end = width;
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = ColumnChar(line, end + 2);
        const bool whole = ColumnChar(line, end + 1) == ' ' && (sign == ' ' || sign == '-') &&
                           IsNumberField(line, end + 3, end + 7) && IsDigitAt(line, end + 7) &&
                           ColumnChar(line, end + 8) == ' ' && IsNumberField(line, end + 9, end + 11) &&
                           IsDigitAt(line, end + 11) && ColumnChar(line, end + 12) == '%';
        if (!whole) break;
        end += 12;
    }
    return end > width && IsBlankFrom(line, end + 1);
}

bool CimWarpLine(Universe& u, std::string_view line) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(sector)) return false;
    const int stride = width + 1;
    int16_t fields[MaxWarps + 1] = {};
    int read = 0;
    bool namesAWarp = false;
    for (int k = 1; k <= MaxWarps && line.size() > static_cast<std::size_t>(stride * k); ++k) {
        fields[k] = ParseNumber(Field(line, stride * k, stride * k + width));
        namesAWarp = namesAWarp || fields[k] != 0;
        read = k;
    }
    // The game never reports a sector without warps. A line naming none has only the shape of a
    // warp line, such as a port report's line for a sector without a port ("   5      0").
    if (!namesAWarp) return false;
    WarpList& warps = u.WarpTable[sector];
    for (int k = 1; k <= read; ++k) warps.Warp[k] = fields[k];
    return true;
}

bool CimPortLine(Universe& u, std::string_view line, const ImportProgress& progress) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(sector)) return false;

    char message[48] = "New information for Port ";
    char* end = message + std::char_traits<char>::length(message);
    end = std::to_chars(end, message + sizeof message, sector).ptr;
    if (progress) progress(std::string_view(message, static_cast<std::size_t>(end - message)));

    PortRecord& port = u.PortTable[sector];
    const int shift = width - 4;
    for (int k = 1; k <= ProductCount; ++k) {
        const int sign = 6 + shift + 12 * (k - 1);
        int amount = ParseNumber(Field(line, sign + 1, sign + 5));
        if (ColumnChar(line, sign) == '-') amount = -amount;
        port.Amount[k] = static_cast<int16_t>(amount);
        port.Percent[k] = ParseNumber(Field(line, sign + 7, sign + 9));
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    return true;
}

}  // namespace corvane
