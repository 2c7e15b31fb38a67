#include "import/cim_lines.h"

#include <charconv>

namespace corvane {

bool IsCimLine(std::string_view line) {
    int width = CimSectorWidth(line);
    return !line.empty() && IsDigitAt(line, width) && ColumnChar(line, width + 2) != '0';
}

bool IsCimWarpLine(std::string_view line) {
    int secondField = 2 * (CimSectorWidth(line) + 1);
    return IsCimLine(line) && IsDigitsOrBlanks(line) &&
           (ColumnChar(line, secondField) == ' ' || line.size() < static_cast<std::size_t>(secondField));
}

bool IsCimPortLine(std::string_view line) {
    return IsCimLine(line) && ColumnChar(line, CimSectorWidth(line) + 12) == '%';
}

void CimWarpLine(Universe& u, std::string_view line) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(sector)) return;
    WarpList& warps = u.WarpTable[sector];
    const int stride = width + 1;
    for (int k = 1; k <= MaxWarps && line.size() > static_cast<std::size_t>(stride * k); ++k)
        warps.Warp[k] = ParseNumber(Field(line, stride * k, stride * k + width));
}

void CimPortLine(Universe& u, std::string_view line, const ImportProgress& progress) {
    const int width = CimSectorWidth(line);
    const int sector = ParseNumber(Field(line, 1, width));
    if (!IsStorableSector(sector)) return;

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
}

}  // namespace corvane
