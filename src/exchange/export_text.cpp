#include "exchange/export_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "core/known_warps.h"

namespace corvane {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// Appends value right-aligned in width columns (a longer number whole), or at its natural width.
void AppendNumber(std::string& out, int value, int width = 0) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int length = static_cast<int>(end - digits);
    if (width > length) out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(digits, end);
}

void AppendLine(std::string& out, std::string_view text = {}) {
    out += text;
    out += LineEnd;
}

// CIM warp report: the sector in W columns, then each slot up to the last used one in W + 1. W is
// the universe's sector width, 4 up to 9999 sectors and 5 from 10 000, as the game writes it. Only
// the universe's sectors fit their columns, so a damaged warp is written as none.
void AppendWarpLine(std::string& out, const Universe& u, int s, int width) {
    AppendNumber(out, s, width);
    for (int k = 1; k <= KnownWarpCount(u, s); ++k) AppendNumber(out, KnownWarp(u, s, k), width + 1);
    out += LineEnd;
}

// CIM port report. The sector in W columns; per product: " -" when the port buys, the amount's
// size in 5 columns, the percent in 4 and "%" (the percent kept to the three digits an import reads).
// A sector without a port gives its number and a 0 in 7 columns.
void AppendPortLine(std::string& out, const Universe& u, int s, int width) {
    const PortRecord& port = u.PortTable[s];
    AppendNumber(out, s, width);
    if (port.PortClass == 0) {
        AppendNumber(out, 0, 7);
    } else {
        for (int k = 1; k <= ProductCount; ++k) {
            out += port.Amount[k] < 0 ? " -" : "  ";
            AppendNumber(out, std::abs(int{port.Amount[k]}), 5);
            AppendNumber(out, std::clamp<int>(port.Percent[k], 0, LargestPercent), 4);
            out += '%';
        }
    }
    out += LineEnd;
}

void AppendPortSentences(std::string& out, const Universe& u, int s) {
    const PortRecord& port = u.PortTable[s];
    switch (port.PortClass) {
        case 0:
            out += "Sector ";
            AppendNumber(out, s);
            AppendLine(out, " does not have a port.");
            return;
        case StargateClass:
            AppendLine(out, "This is Star Gate Alpha");
            return;
        case ClassZeroClass:
            AppendLine(out, "This is a Class 0 port");
            return;
        default:
            break;
    }
    out += "The port in sector ";
    AppendNumber(out, s);
    AppendLine(out, " has the following commodoties:");
    for (int k = 1; k <= ProductCount; ++k) {
        out += port.Amount[k] < 0 ? "Buying " : "Selling ";
        AppendNumber(out, std::abs(int{port.Amount[k]}));
        out += " (";
        AppendNumber(out, port.Percent[k]);
        out += "%) ";
        out += ProductNames[k];
        AppendLine(out, ".");
    }
}

void AppendSectorReport(std::string& out, const Universe& u, int s, int width) {
    AppendLine(out);
    out += "========================================================= Sector ";
    AppendNumber(out, s, width);
    out += LineEnd;
    out += "Report for Sector ";
    AppendNumber(out, s);
    AppendLine(out, ".");
    AppendLine(out);

    const WarpList& warps = u.WarpTable[s];
    const int count = WarpCount(warps);
    if (count == 0) {
        out += "Sector ";
        AppendNumber(out, s, width);
        AppendLine(out, " has not been explored.");
        AppendLine(out);
        return;
    }
    out += "Sector ";
    AppendNumber(out, s);
    out += " has warps to sectors ";
    for (int k = 1; k <= count; ++k) {
        AppendNumber(out, warps.Warp[k]);
        out += ", ";
    }
    out += LineEnd;
    AppendLine(out);
    AppendPortSentences(out, u, s);
    AppendLine(out);
    if (count == 1) {
        out += "Sector ";
        AppendNumber(out, s);
        AppendLine(out, " is a dead end.");
    }
    if (u.SectorStatusTable[s].EnemyFlag == 1) {
        out += "Sector ";
        AppendNumber(out, s);
        AppendLine(out, " is a likely place for enemy fighters.");
    }
}

}  // namespace

std::string CimExportText(const Universe& u) {
    std::string out;
    out.reserve(static_cast<std::size_t>(u.SectorCount) * 80 + 16);
    const int width = SectorColumns(u);
    for (int s = 1; s <= u.SectorCount; ++s) AppendWarpLine(out, u, s, width);
    AppendLine(out);
    AppendLine(out, ":");
    AppendLine(out);
    for (int s = 1; s <= u.SectorCount; ++s) AppendPortLine(out, u, s, width);
    return out;
}

std::string VerboseReportText(const Universe& u, const ExportProgress& progress) {
    std::string out;
    out.reserve(static_cast<std::size_t>(u.SectorCount) * 360 + 64);
    AppendLine(out);
    AppendLine(out, "--- Sector Data and Warp Information ---");
    AppendLine(out);
    const int width = SectorColumns(u);
    for (int s = 1; s <= u.SectorCount; ++s) {
        if (progress) progress(s);
        AppendSectorReport(out, u, s, width);
    }
    AppendLine(out);
    return out;
}

}  // namespace corvane
